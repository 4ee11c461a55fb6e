#pragma once

// What the game and its sound player program say to each other. The player
// is a process of its own (see platform/qt/Sound.cpp for why); the game
// starts it on the first sound with one end of a socket pair as its standard
// input and sends it requests, one datagram each. Nothing comes back: the
// game never waits for an answer from the sound side.
//
// A request is one byte for its kind, the effect's number (4 bytes, in the
// machine's order: both ends are the same build on the same machine), and,
// for Create only, the sound file's path.
//
// Plain C++ only, no Qt: both the framework and the player include it.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace SoundPlayerProtocol {

// The player program, in the application folder's lib/ beside the player
// library it loads.
inline constexpr const char* kProgram = "tavrine_sound_player";

// How the player ends: the game closed its end, or the library would not
// load or bind (the player then says why on its standard error).
inline constexpr int kExitDone = 0;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitNoLibrary = 3;

enum class Kind : char {
    // Makes effect N for the sound file at the path.
    Create = 'C',
    // Starts effect N and returns.
    Play = 'P',
    // Effect N is no longer needed.
    Destroy = 'D',
};

struct Request {
    Kind kind = Kind::Play;
    uint32_t effect = 0;
    std::string path;
};

inline std::string Encode(Kind kind, uint32_t effect, std::string_view path = {})
{
    std::string bytes(1 + sizeof effect, '\0');
    bytes[0] = char(kind);
    std::memcpy(bytes.data() + 1, &effect, sizeof effect);
    if (kind == Kind::Create)
        bytes.append(path);
    return bytes;
}

// False for anything that is not a whole request of a known kind; the player
// drops it.
inline bool Decode(const char* data, size_t size, Request& out)
{
    if (size < 1 + sizeof out.effect)
        return false;
    const Kind kind = Kind(data[0]);
    if (kind != Kind::Create && kind != Kind::Play && kind != Kind::Destroy)
        return false;
    if (kind != Kind::Create && size != 1 + sizeof out.effect)
        return false;
    out.kind = kind;
    std::memcpy(&out.effect, data + 1, sizeof out.effect);
    out.path.assign(data + 1 + sizeof out.effect, size - 1 - sizeof out.effect);
    return kind != Kind::Create || !out.path.empty();
}

} // namespace SoundPlayerProtocol
