// A sound player library that plays nothing and keeps a list of what it was
// asked to do, for tests of what reaches the player when the game plays a
// sound. It has the real player's functions and one more through which the
// test reads the list.
#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/plugins/SoundFunctions.h"

namespace {

std::mutex g_mutex;
std::string g_received;

struct Effect {
    std::string path;
};

// Any thread may call the player.
void Note(const std::string& line)
{
    std::lock_guard lock(g_mutex);
    g_received += line;
    g_received += '\n';
}

void* Create(const char* path)
{
    auto* effect = new Effect { path };
    Note("create " + effect->path);
    return effect;
}

void Play(void* effect)
{
    Note("play " + static_cast<Effect*>(effect)->path);
}

void Destroy(void* effect)
{
    auto* sound = static_cast<Effect*>(effect);
    Note("destroy " + sound->path);
    delete sound;
}

// Copies up to `capacity` bytes of the list ("create <path>", "play <path>",
// "destroy <path>", one a line, in the order received) and gives its length.
size_t Received(char* out, size_t capacity)
{
    std::lock_guard lock(g_mutex);
    if (out)
        std::memcpy(out, g_received.data(), std::min(capacity, g_received.size()));
    return g_received.size();
}

} // namespace

TAVRINE_EXPORT const PluginEntry* TavrinePluginEntries()
{
    static const std::vector<PluginEntry> entries = [] {
        const auto player = PluginEntriesOf(SoundFunctions { .Create = &Create, .Play = &Play, .Destroy = &Destroy });
        std::vector<PluginEntry> all(player.begin(), player.end() - 1);
        all.push_back({ "Test.Received(out as ptr, capacity as integer) as integer", reinterpret_cast<void*>(&Received) });
        all.push_back({ nullptr, nullptr });
        return all;
    }();
    return entries.data();
}
