#include "platform/System.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>

#include "platform/Files.h"
#include "platform/Plugins.h"
#include "platform/Seams.h"
#include "platform/plugins/SoundFunctions.h"
#include "platform/qt/RuntimeInternal.h"
#include "platform/sounds/PlayerProtocol.h"

extern char** environ;

namespace fw {

namespace {

uint32_t Le32(const char* p)
{
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

uint16_t Le16(const char* p)
{
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return uint16_t(b[0] | b[1] << 8);
}

// Whether the file is a RIFF/WAVE file whose format Qt's sound effect can
// play: PCM or float samples, a sane channel count and rate, and a data
// chunk. Only the chunk headers are read, whatever the file's size.
bool IsPlayableWave(QFile& file)
{
    char header[12];
    if (file.read(header, 12) != 12)
        return false;
    if (std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0)
        return false;
    bool haveFormat = false;
    // A real file has a handful of chunks; a bound keeps a crafted one from
    // making us walk forever.
    for (int chunks = 0; chunks < 64; ++chunks) {
        char chunk[8];
        if (file.read(chunk, 8) != 8)
            return false;
        const uint32_t size = Le32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16)
                return false;
            char format[16];
            if (file.read(format, 16) != 16)
                return false;
            const uint16_t tag = Le16(format);
            const uint16_t channels = Le16(format + 2);
            const uint32_t rate = Le32(format + 4);
            const uint16_t bits = Le16(format + 14);
            const bool knownTag = tag == 1 || tag == 3 || tag == 0xFFFE;
            const bool knownBits = bits == 8 || bits == 16 || bits == 24 || bits == 32;
            if (!knownTag || !knownBits || channels < 1 || channels > 8 || rate < 1000 || rate > 384000)
                return false;
            haveFormat = true;
            if (!file.seek(file.pos() + (qint64(size) - 16) + (size & 1)))
                return false;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The data chunk must follow the format and hold something.
            return haveFormat && size > 0 && file.bytesAvailable() > 0;
        } else {
            // Chunks are padded to an even length.
            if (!file.seek(file.pos() + qint64(size) + (size & 1)))
                return false;
        }
    }
    return false;
}

namespace Protocol = SoundPlayerProtocol;

// Sounds play in a process of their own, the player program in lib/, which
// loads the player library on the first sound. Qt Multimedia opens the
// sound server when the first sound plays and waits for its answer, under a
// lock that its own exit code takes again: a server that accepts the
// connection and never answers (PulseAudio and PipeWire do wedge) freezes
// the thread that asked, and a thread of ours stuck there would also hang
// the game's exit, since no thread can be stopped from outside. A process
// can: the game only ever hands it requests without waiting, and when the
// game ends the player gets a moment to finish and is then killed and
// reaped, before main returns. So a missing, stuck or slow server, and a
// player library that does not load or does not match, cost the sounds and
// nothing else. Everything here runs on the main thread.

// How long the player has to end on its own at the game's end; a healthy
// one needs a few milliseconds. Then it is killed, and a killed process is
// gone at once unless the kernel holds it in a device wait.
constexpr int PlayerEndMilliseconds = 500;
constexpr int KilledEndMilliseconds = 1000;

class PlayerProcess {
public:
    // Hands one request to the player, starting it on the first. Never
    // waits: a request the player is too busy to take is dropped. False when
    // the request did not go.
    bool Send(const std::string& request);
    // Ends the player: it has a moment (`grace`) to finish on its own once
    // its input is closed, then it is killed; either way it is reaped.
    // Bounded in time, safe to call again, and after it the player does not
    // start again. How the player ended: "exit N", "killed", "signal N" or
    // "not started".
    std::string Stop(int graceMilliseconds = PlayerEndMilliseconds);
    // Stops the player; the next sound starts a new one with this library.
    void UseLibrary(const std::string& name);
    // Changes whenever a new player may start, so effects made by the old
    // one are made again.
    uint64_t Generation() const { return m_generation; }
    uint32_t NewEffectNumber() { return ++m_lastEffect; }

private:
    void Start();

    enum class State { NotStarted, Running, Gone };
    State m_state = State::NotStarted;
    std::string m_library = SoundFunctions::kLibrary;
    pid_t m_pid = -1;
    // The player's process descriptor: it turns readable when the player
    // ends, and a signal sent through it can never reach another process
    // that took the player's number. -1 where the kernel has none.
    int m_handle = -1;
    int m_socket = -1;
    uint64_t m_generation = 0;
    uint32_t m_lastEffect = 0;
};

// Never freed: the exit hooks below may use it while static objects are
// being destroyed.
PlayerProcess& Player()
{
    static auto* player = new PlayerProcess;
    return *player;
}

void StopPlayerAtExit()
{
    Player().Stop();
}

// Whether the descriptor turned readable within the time (a process's
// descriptor does when the process ends).
bool WaitReadable(int fd, int milliseconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd ready { fd, POLLIN, 0 };
        const int result = ::poll(&ready, 1, int(std::max<int64_t>(left.count(), 0)));
        if (result > 0)
            return true;
        if (result == 0 || errno != EINTR)
            return false;
    }
}

void PlayerProcess::Start()
{
    // Whatever happens below, a player is tried once per library: a broken
    // installation is not retried at every sound.
    m_state = State::Gone;
    const auto folders = PluginFolders();
    if (folders.empty())
        return;
    std::string program = folders.front() + "/" + Protocol::kProgram;
    std::string library = folders.front() + "/lib" + m_library + ".so";
    std::string game = std::to_string(::getpid());

    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO);
    // The player gets nothing else of the game's: not the X connection, not
    // an open file.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // The game may block or catch signals it handles itself; the player
    // starts with the defaults, so a Ctrl+C in the terminal ends it too.
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signal : { SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGCHLD })
        sigaddset(&defaults, signal);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    char* argv[] = { program.data(), library.data(), game.data(), nullptr };
    const int error = ::posix_spawn(&m_pid, program.c_str(), &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    if (error != 0) {
        m_pid = -1;
        ::close(ends[0]);
        std::fprintf(stderr, "Sounds are off: the sound player %s could not be started: %s.\n", program.c_str(),
            std::strerror(error));
        return;
    }
    m_socket = ends[0];
    m_handle = int(::syscall(SYS_pidfd_open, m_pid, 0));
    m_state = State::Running;

    // The player ends with the application object, before main returns, and
    // on any other way out through exit() (Qt's own, when the display is
    // lost). Should the game die without either, the player's parent-death
    // signal ends it.
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        qAddPostRoutine(&StopPlayerAtExit);
        std::atexit(&StopPlayerAtExit);
    }
}

bool PlayerProcess::Send(const std::string& request)
{
    if (m_state == State::NotStarted)
        Start();
    if (m_state != State::Running)
        return false;
    const ssize_t sent = ::send(m_socket, request.data(), request.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    if (sent == ssize_t(request.size()))
        return true;
    // A full socket is a player that is busy or stuck: this request is lost,
    // later ones may go.
    if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR || errno == ENOBUFS))
        return false;
    // The player has ended (its library did not load, it crashed): silence
    // for the rest of the run. It is reaped when the game ends.
    ::close(m_socket);
    m_socket = -1;
    m_state = State::Gone;
    return false;
}

std::string PlayerProcess::Stop(int graceMilliseconds)
{
    m_state = State::Gone;
    // Closing its input tells the player to finish.
    if (m_socket >= 0) {
        ::close(m_socket);
        m_socket = -1;
    }
    if (m_pid <= 0)
        return "not started";
    const pid_t pid = std::exchange(m_pid, -1);
    const int handle = std::exchange(m_handle, -1);
    const bool ended = handle >= 0 && WaitReadable(handle, graceMilliseconds);
    if (!ended) {
        if (handle >= 0) {
            ::syscall(SYS_pidfd_send_signal, handle, SIGKILL, nullptr, 0);
            WaitReadable(handle, KilledEndMilliseconds);
        } else {
            // No process descriptor: the number is still the player's, as
            // nobody else reaps it, and the wait below is the kill's.
            ::kill(pid, SIGKILL);
        }
    }
    int status = 0;
    pid_t reaped;
    do
        reaped = ::waitpid(pid, &status, handle >= 0 ? WNOHANG : 0);
    while (reaped < 0 && errno == EINTR);
    if (handle >= 0)
        ::close(handle);
    if (!ended)
        return "killed";
    if (reaped == pid && WIFEXITED(status))
        return "exit " + std::to_string(WEXITSTATUS(status));
    if (reaped == pid && WIFSIGNALED(status))
        return "signal " + std::to_string(WTERMSIG(status));
    return "ended";
}

void PlayerProcess::UseLibrary(const std::string& name)
{
    Stop();
    m_library = name;
    m_state = State::NotStarted;
    ++m_generation;
}

} // namespace

// The sound's file and the number of the player's effect for it, made on
// its first play. Each Sound has its own effect, so two sounds overlap.
class SoundImpl {
public:
    explicit SoundImpl(std::string path)
        : m_path(std::move(path))
    {
    }
    ~SoundImpl()
    {
        if (m_effect && m_generation == Player().Generation())
            Player().Send(Protocol::Encode(Protocol::Kind::Destroy, m_effect));
    }
    SoundImpl(const SoundImpl&) = delete;
    SoundImpl& operator=(const SoundImpl&) = delete;

    const std::string& Path() const { return m_path; }

    void Play()
    {
        auto& player = Player();
        if (!m_effect || m_generation != player.Generation()) {
            const uint32_t effect = player.NewEffectNumber();
            if (!player.Send(Protocol::Encode(Protocol::Kind::Create, effect, m_path)))
                return;
            m_effect = effect;
            m_generation = player.Generation();
        }
        player.Send(Protocol::Encode(Protocol::Kind::Play, m_effect));
    }

private:
    std::string m_path;
    uint32_t m_effect = 0;
    uint64_t m_generation = 0;
};

void UseSoundLibraryForTests(const std::string& name)
{
    Player().UseLibrary(name);
}

std::string StopSoundPlayerForTests(int graceMilliseconds)
{
    return Player().Stop(graceMilliseconds < 0 ? PlayerEndMilliseconds : graceMilliseconds);
}

Sound::Sound(std::unique_ptr<SoundImpl> impl)
    : m_impl(std::move(impl))
{
}

Sound::~Sound() = default;

void Sound::Play()
{
    if (!m_impl)
        return;
    if (auto recorder = Seams::GetSoundRecorder()) {
        recorder(m_impl->Path());
        return;
    }
    if (auto observer = Seams::GetSoundObserver())
        observer(m_impl->Path());
    m_impl->Play();
}

const std::string& Sound::Path() const
{
    static const std::string none;
    return m_impl ? m_impl->Path() : none;
}

std::shared_ptr<Sound> FolderItem::OpenAsSound() const
{
    QFile file(QString::fromStdString(NativePath()));
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    if (!IsPlayableWave(file))
        return nullptr;
    return std::make_shared<Sound>(std::make_unique<SoundImpl>(NativePath()));
}

} // namespace fw
