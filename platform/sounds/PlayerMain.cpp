// The game's sound player: a small program the game starts on its first
// sound. It loads the player library (libtavrine_sound.so, Qt Multimedia
// behind it), reads the game's requests from its standard input and plays
// them. Whatever the sound server does to it, only this process waits: the
// game never reads from it and ends it when the game ends.
//
// Usage (by the game only): tavrine_sound_player LIBRARY-PATH GAME-PID
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <tuple>
#include <type_traits>

#include <QCoreApplication>
#include <QSocketNotifier>

#include "platform/plugins/SoundFunctions.h"
#include "platform/sounds/PlayerProtocol.h"

namespace {

namespace Protocol = SoundPlayerProtocol;

// Binds the library's functions by their declaration texts; "" when every
// one is there, else what is wrong, for the game's log.
std::string Bind(const std::string& path, SoundFunctions& table)
{
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        return "the sound library " + path + " could not be loaded: " + (why ? why : "unknown error");
    }
    auto entriesOf = reinterpret_cast<PluginEntriesFunction>(dlsym(handle, TAVRINE_PLUGIN_ENTRIES));
    const PluginEntry* entries = entriesOf ? entriesOf() : nullptr;
    if (!entries)
        return "the file " + path + " is not a plug-in library of this game: it lists no functions";
    std::string missing;
    std::apply(
        [&](const auto&... slot) {
            (
                [&] {
                    for (const PluginEntry* entry = entries; entry->declaration; ++entry) {
                        if (entry->function && slot.declaration == std::string(entry->declaration)) {
                            table.*(slot.member)
                                = reinterpret_cast<std::remove_reference_t<decltype(table.*(slot.member))>>(
                                    entry->function);
                            return;
                        }
                    }
                    missing += (missing.empty() ? "\"" : ", \"") + std::string(slot.declaration) + "\"";
                }(),
                ...);
        },
        SoundFunctions::Slots());
    if (!missing.empty())
        return "the sound library " + path + " does not belong to this version of the game: it lacks " + missing;
    return "";
}

class Player {
public:
    explicit Player(const SoundFunctions& functions)
        : m_functions(functions)
    {
    }
    ~Player()
    {
        for (const auto& [number, effect] : m_effects)
            m_functions.Destroy(effect);
    }
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Carries out every request waiting on standard input; false once the
    // game has closed its end (or is gone).
    bool ReadRequests()
    {
        char buffer[8192];
        for (;;) {
            const ssize_t size = ::recv(STDIN_FILENO, buffer, sizeof buffer, MSG_DONTWAIT);
            if (size > 0) {
                Protocol::Request request;
                if (Protocol::Decode(buffer, size_t(size), request))
                    Carry(request);
                continue;
            }
            if (size < 0 && errno == EINTR)
                continue;
            return size < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        }
    }

private:
    void Carry(const Protocol::Request& request)
    {
        const auto found = m_effects.find(request.effect);
        switch (request.kind) {
        case Protocol::Kind::Create:
            if (found == m_effects.end()) {
                if (void* effect = m_functions.Create(request.path.c_str()))
                    m_effects.emplace(request.effect, effect);
            }
            break;
        case Protocol::Kind::Play:
            if (found != m_effects.end())
                m_functions.Play(found->second);
            break;
        case Protocol::Kind::Destroy:
            if (found != m_effects.end()) {
                m_functions.Destroy(found->second);
                m_effects.erase(found);
            }
            break;
        }
    }

    SoundFunctions m_functions;
    std::map<uint32_t, void*> m_effects;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return Protocol::kExitUsage;
    // Ends with the game, however the game ends (a crash or SIGKILL too). A
    // game already gone before this took effect is caught by the check.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != pid_t(std::atol(argv[2])))
        return Protocol::kExitDone;
    // Its standard error is the game's, which may lead nowhere by now (a
    // closed terminal); a warning written there must not end the player.
    ::signal(SIGPIPE, SIG_IGN);

    SoundFunctions functions;
    if (const std::string why = Bind(argv[1], functions); !why.empty()) {
        std::fprintf(stderr, "Sounds are off: %s.\n", why.c_str());
        return Protocol::kExitNoLibrary;
    }

    // Qt needs no arguments of ours.
    int qtArgc = 1;
    QCoreApplication application(qtArgc, argv);
    Player player(functions);
    QSocketNotifier requests(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&requests, &QSocketNotifier::activated, &application, [&] {
        if (!player.ReadRequests()) {
            requests.setEnabled(false);
            QCoreApplication::quit();
        }
    });
    QCoreApplication::exec();
    return Protocol::kExitDone;
}
