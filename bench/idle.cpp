// What an open game costs while the player thinks, and what a drag costs, on
// a real X server, beside Qt programs that do only the least of the same:
//
//   Idle: a scrambled game and a solved game, both untouched, and the
//   two-timer program (minimal/two_timers.cpp: a window with the game's 50
//   and 100 millisecond timers and empty handlers) run side by side. Each
//   round measures all three over the same 30 seconds, so a machine that
//   gets busier part-way through weighs on them alike. Reported: CPU time in
//   milliseconds a minute (all threads, from /proc/PID/task/*/schedstat) and
//   wake-ups a second (the threads' voluntary context switches). Target: the
//   game within 1.1 times the two-timer program, scrambled and solved.
//
//   Drag: in each round 500 mouse moves of 2 pixels with the button held,
//   about a hundred a second (xdotool), on a piece of the scrambled game and
//   on the one picture of minimal/one_picture.cpp, in turns of 100 moves.
//   Reported: CPU time a move. Target: the game within 1.1 times the
//   one-picture program.
//
// Medians of at least five rounds are judged; the least and the most are
// given as the spread. It runs its own Xvfb (with Xvfb's framebuffer file,
// from which it reads where the pieces lie) and needs xdotool. A run takes
// about four minutes; --rounds=N and --seconds=S change the rounds and the
// length of an idle round.
//
//   build/bin/bench_idle
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/Picture.h"
#include "platform/testsupport/JpegWriter.h"
#include "platform/testsupport/PrivateXServer.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int Pieces = 25;
constexpr auto SetUpDeadline = std::chrono::seconds(30);

fs::path BinDir()
{
    return fs::canonical("/proc/self/exe").parent_path();
}

// ---------------------------------------------------------------------------
// Processes

pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& environment, const fs::path& log)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char*> argv;
    for (const auto& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const auto& entry : environment)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, args[0].c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed)
        throw std::runtime_error("cannot start " + args[0]);
    return pid;
}

// Ends a process this benchmark started: asked first, killed at a deadline.
void Stop(pid_t pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// What a process has used so far, summed over its threads.
struct Usage {
    double CpuNs = 0;
    double Wakeups = 0;
};

Usage UsageOf(pid_t pid)
{
    Usage usage;
    const fs::path tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code error;
    for (const auto& task : fs::directory_iterator(tasks, error)) {
        std::ifstream schedstat(task.path() / "schedstat");
        double ns = 0;
        if (schedstat >> ns)
            usage.CpuNs += ns;
        std::ifstream status(task.path() / "status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
                usage.Wakeups += std::strtod(line.c_str() + std::strlen("voluntary_ctxt_switches:"), nullptr);
        }
    }
    if (error)
        throw std::runtime_error("process " + std::to_string(pid) + " is gone");
    return usage;
}

// ---------------------------------------------------------------------------
// The X server and its screen

class XServer {
public:
    // Xvfb keeps its screen in a file in `folder`, read back by Screen.
    explicit XServer(const fs::path& folder)
        : m_folder(folder)
        , m_server("1920x1200x24", { "-fbdir", folder.string() })
    {
        if (m_server.Display().empty())
            throw std::runtime_error("Xvfb did not start");
    }

    const std::string& Display() const { return m_server.Display(); }
    fs::path FramebufferFile() const { return m_folder / "Xvfb_screen0"; }

private:
    fs::path m_folder;
    fw::PrivateXServer m_server;
};

struct Rgb {
    int R = 0, G = 0, B = 0;
};

// The screen's pixels as Xvfb keeps them: an XWD file, read where asked.
class Screen {
public:
    explicit Screen(const fs::path& file)
    {
        m_fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (m_fd < 0)
            throw std::runtime_error("no framebuffer file " + file.string());
        std::array<unsigned char, 100> header {};
        if (pread(m_fd, header.data(), header.size(), 0) != ssize_t(header.size()))
            throw std::runtime_error("framebuffer file too short");
        auto field = [&](int i) {
            const unsigned char* p = header.data() + 4 * i;
            return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
        };
        const uint32_t headerSize = field(0);
        m_width = int(field(4));
        m_height = int(field(5));
        m_littleEndian = field(7) == 0;
        m_bytesPerLine = field(12);
        m_redMask = field(14);
        m_greenMask = field(15);
        m_blueMask = field(16);
        m_pixels = off_t(headerSize) + off_t(field(19)) * 12;
        if (field(11) != 32)
            throw std::runtime_error("the benchmark reads 32-bit screens only");
    }
    ~Screen()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    Rgb At(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height)
            return {};
        unsigned char b[4] = {};
        if (pread(m_fd, b, 4, m_pixels + off_t(y) * m_bytesPerLine + off_t(x) * 4) != 4)
            return {};
        const uint32_t v = m_littleEndian ? (uint32_t(b[3]) << 24 | uint32_t(b[2]) << 16 | uint32_t(b[1]) << 8 | b[0])
                                          : (uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3]);
        return { Channel(v, m_redMask), Channel(v, m_greenMask), Channel(v, m_blueMask) };
    }

private:
    static int Channel(uint32_t value, uint32_t mask)
    {
        if (!mask)
            return 0;
        int shift = 0;
        while (!((mask >> shift) & 1))
            ++shift;
        return int((value & mask) >> shift);
    }

    int m_fd = -1;
    int m_width = 0;
    int m_height = 0;
    bool m_littleEndian = true;
    uint32_t m_bytesPerLine = 0;
    uint32_t m_redMask = 0, m_greenMask = 0, m_blueMask = 0;
    off_t m_pixels = 0;
};

// ---------------------------------------------------------------------------
// The session: a private server, the pictures folder and the programs

// The colour of tile i of the test picture; every tile differs from every
// other by at least 50 in red or green, so a tile is known by its middle.
Rgb TileColour(int i)
{
    return { 30 + 50 * (i % 5), 30 + 50 * (i / 5), (i * 97) % 200 + 30 };
}

void WriteTilesPicture(const fs::path& path)
{
    std::vector<uint32_t> pixels(500 * 500);
    for (int y = 0; y < 500; ++y) {
        for (int x = 0; x < 500; ++x) {
            const Rgb c = TileColour(5 * (y / 100) + x / 100);
            pixels[size_t(y) * 500 + size_t(x)] = 0xFF000000u | uint32_t(c.R) << 16 | uint32_t(c.G) << 8 | uint32_t(c.B);
        }
    }
    fw::JpegWriteOptions options;
    options.Quality = 95;
    auto picture = fw::PictureFromPixels(500, 500, pixels);
    if (!picture || !fw::SavePictureJPEG(*picture, path.string(), options))
        throw std::runtime_error("cannot write " + path.string());
}

template <class Predicate>
bool WaitUntil(Predicate done, std::chrono::seconds limit = SetUpDeadline)
{
    const auto deadline = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

class Session {
public:
    Session()
        : m_root(fs::temp_directory_path() / ("tavrine-bench-idle-" + std::to_string(getpid())))
    {
        fs::remove_all(m_root);
        fs::create_directories(m_root / "framebuffer");
        m_server = std::make_unique<XServer>(m_root / "framebuffer");
        if (!WaitUntil([&] { return fs::exists(m_server->FramebufferFile()); }))
            throw std::runtime_error("Xvfb wrote no framebuffer file");
        m_screen = std::make_unique<Screen>(m_server->FramebufferFile());
        WriteTilesPicture(m_root / "tiles.jpg");
    }
    ~Session()
    {
        for (pid_t pid : m_started)
            Stop(pid);
        m_screen.reset();
        m_server.reset();
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    const Screen& Pixels() const { return *m_screen; }

    // A program on the server with its own settings folder and log.
    pid_t Start(const std::string& name, const std::vector<std::string>& args, const std::vector<std::string>& extra)
    {
        const fs::path config = m_root / name;
        fs::create_directories(config);
        std::vector<std::string> environment;
        for (char** entry = environ; *entry; ++entry) {
            const std::string text = *entry;
            if (text.rfind("QT_QPA_PLATFORM=", 0) == 0 || text.rfind("TAVRINE_", 0) == 0
                || text.rfind("XDG_CONFIG_HOME=", 0) == 0 || text.rfind("DISPLAY=", 0) == 0)
                continue;
            environment.push_back(text);
        }
        environment.push_back("DISPLAY=" + m_server->Display());
        environment.push_back("QT_QPA_PLATFORM=xcb");
        environment.push_back("XDG_CONFIG_HOME=" + config.string());
        environment.insert(environment.end(), extra.begin(), extra.end());
        pid_t pid = Spawn(args, environment, m_root / (name + ".log"));
        m_started.push_back(pid);
        return pid;
    }

    fs::path Root() const { return m_root; }

    // Runs xdotool on the server and waits for it, within a deadline.
    void Xdotool(const std::string& commands)
    {
        std::vector<std::string> args { "timeout", "120", "xdotool" };
        std::istringstream words(commands);
        for (std::string word; words >> word;)
            args.push_back(word);
        const char* path = std::getenv("PATH");
        pid_t pid = Spawn(args, { "DISPLAY=" + m_server->Display(), "PATH=" + std::string(path ? path : "/usr/bin:/bin") },
            m_root / "xdotool.log");
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            throw std::runtime_error("xdotool failed: " + commands);
    }

private:
    fs::path m_root;
    std::unique_ptr<XServer> m_server;
    std::unique_ptr<Screen> m_screen;
    std::vector<pid_t> m_started;
};

// Where nothing of ours lies: the mouse waits there, so the software cursor
// never covers a pixel that is read.
constexpr const char* ParkMouse = "mousemove 1910 1190";

// ---------------------------------------------------------------------------
// The game, driven as a player drives it

class Game {
public:
    // The game's content area (window coordinates 0, 0) at (left, top) on
    // the screen.
    Game(Session& session, const std::string& name, int left, int top)
        : m_session(session)
        , m_left(left)
        , m_top(top)
    {
        const fs::path config = session.Root() / name;
        fs::create_directories(config);
        std::ofstream settings(config / "tavrine2.txt");
        settings << "#Window1Position " << top << "," << left << "\n#UseRotation False\n#ScaleFactor 1\n";
        settings.close();
        Pid = session.Start(name, { (BinDir() / "tavrine").string() },
            { "TAVRINE_TEST_OPEN_DIALOG=" + (session.Root() / "tiles.jpg").string() });
        if (!WaitUntil([&] { return Solved(); }))
            throw std::runtime_error(name + ": the picture did not show on the board");
    }

    pid_t Pid = -1;

    // The tile each slot shows (-1 where none can be told).
    std::array<int, Pieces> Board() const
    {
        std::array<int, Pieces> shown {};
        for (int slot = 0; slot < Pieces; ++slot) {
            const Rgb c = m_session.Pixels().At(m_left + 70 + 100 * (slot % 5), m_top + 70 + 100 * (slot / 5));
            shown[size_t(slot)] = -1;
            for (int tile = 0; tile < Pieces; ++tile) {
                const Rgb t = TileColour(tile);
                if (std::abs(c.R - t.R) + std::abs(c.G - t.G) + std::abs(c.B - t.B) < 45)
                    shown[size_t(slot)] = tile;
            }
        }
        return shown;
    }

    bool Solved() const
    {
        const auto shown = Board();
        for (int slot = 0; slot < Pieces; ++slot) {
            if (shown[size_t(slot)] != slot)
                return false;
        }
        return true;
    }

    // Presses "Scramble" and waits for the dealt board.
    std::array<int, Pieces> Scramble()
    {
        Click(694 + 50, 287 + 10);
        std::array<int, Pieces> shown {};
        // A deal that leaves every piece home is possible but never seen;
        // after the deadline the board is taken as it is.
        WaitUntil(
            [&] {
                shown = Board();
                return !Solved() && std::find(shown.begin(), shown.end(), -1) == shown.end();
            },
            std::chrono::seconds(10));
        shown = Board();
        if (std::find(shown.begin(), shown.end(), -1) != shown.end())
            throw std::runtime_error("the dealt board cannot be read");
        return shown;
    }

    // Drags every piece home, one at a time, through a parking place in the
    // scratch area, then waits until the board shows them all home.
    void Solve(std::array<int, Pieces> shown)
    {
        // Where each piece lies: slot index, or Pieces for the parking place.
        std::array<int, Pieces> at {};
        for (int slot = 0; slot < Pieces; ++slot)
            at[size_t(shown[size_t(slot)])] = slot;
        auto place = [](int where) {
            return where == Pieces ? std::pair { 520, 20 } : std::pair { 20 + 100 * (where % 5), 20 + 100 * (where / 5) };
        };
        auto move = [&](int piece, int where) {
            auto [fromX, fromY] = place(at[size_t(piece)]);
            auto [toX, toY] = place(where);
            Drag(fromX + 50, fromY + 50, toX + 50, toY + 50);
            at[size_t(piece)] = where;
        };
        for (int start = 0; start < Pieces; ++start) {
            if (at[size_t(start)] == start)
                continue;
            // The piece on slot `start` goes to the parking place; then each
            // slot is filled with its own piece from where that lies, until
            // the parked piece's own slot is the one left empty.
            int empty = start;
            int parked = -1;
            for (int piece = 0; piece < Pieces; ++piece) {
                if (at[size_t(piece)] == start)
                    parked = piece;
            }
            move(parked, Pieces);
            while (empty != parked) {
                const int from = at[size_t(empty)];
                move(empty, empty);
                empty = from;
            }
            move(parked, parked);
        }
        m_session.Xdotool(ParkMouse);
        if (!WaitUntil([&] { return Solved(); }))
            throw std::runtime_error("the pieces did not all reach home");
    }

    void Click(int x, int y)
    {
        m_session.Xdotool("mousemove " + std::to_string(m_left + x) + " " + std::to_string(m_top + y)
            + " click 1 " + ParkMouse);
    }

    void Drag(int fromX, int fromY, int toX, int toY)
    {
        auto at = [&](int x, int y) { return std::to_string(m_left + x) + " " + std::to_string(m_top + y); };
        m_session.Xdotool("mousemove " + at(fromX, fromY) + " mousedown 1 sleep 0.05 mousemove " + at(toX, toY)
            + " sleep 0.05 mouseup 1 sleep 0.05");
    }

    int Left() const { return m_left; }
    int Top() const { return m_top; }

private:
    Session& m_session;
    int m_left;
    int m_top;
};

// One drag of 100 moves of 2 pixels with the button held, 50 right and 50
// back, about a hundred a second, starting from (x, y) on the screen.
constexpr int MovesPerDrag = 100;
constexpr int DragsPerRound = 5;

std::string DragMoves(int x, int y)
{
    std::string commands = "mousemove " + std::to_string(x) + " " + std::to_string(y) + " mousedown 1 sleep 0.1";
    for (int move = 0; move < MovesPerDrag; ++move)
        commands += move < MovesPerDrag / 2 ? " mousemove_relative -- 2 0 sleep 0.01" : " mousemove_relative -- -2 0 sleep 0.01";
    commands += " sleep 0.1 mouseup 1 ";
    commands += ParkMouse;
    return commands;
}

// ---------------------------------------------------------------------------
// Figures

struct Spread {
    double Median = 0, Min = 0, Max = 0;
};

Spread SpreadOf(std::vector<double> values)
{
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return { median, values.front(), values.back() };
}

std::string Show(const Spread& s, const char* unit)
{
    char text[128];
    std::snprintf(text, sizeof text, "%.1f %s [%.1f-%.1f]", s.Median, unit, s.Min, s.Max);
    return text;
}

int Option(int argc, char** argv, const std::string& name, int fallback)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind(name + "=", 0) == 0)
            return std::max(1, std::atoi(arg.c_str() + name.size() + 1));
    }
    return fallback;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = Option(argc, argv, "--rounds", 5);
    const int seconds = Option(argc, argv, "--seconds", 30);
    try {
        Session session;
        Game scrambled(session, "scrambled", 20, 60);
        Game solved(session, "solved", 1000, 60);
        const pid_t timers = session.Start("two_timers", { (BinDir() / "two_timers").string(), "20", "640" }, {});
        const auto deal = scrambled.Scramble();
        solved.Solve(solved.Scramble());
        // The next counting pass finds every piece home and stops counting.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        std::printf("set up: a scrambled game, a solved game and the two-timer program on one Xvfb\n");

        struct Measured {
            const char* Name;
            pid_t Pid;
            std::vector<double> CpuMsPerMinute, WakeupsPerSecond;
        };
        std::vector<Measured> idle { { "scrambled game", scrambled.Pid, {}, {} }, { "solved game", solved.Pid, {}, {} },
            { "two-timer program", timers, {}, {} } };
        for (int round = 1; round <= rounds; ++round) {
            std::vector<Usage> before;
            for (const auto& m : idle)
                before.push_back(UsageOf(m.Pid));
            const auto start = Clock::now();
            std::this_thread::sleep_for(std::chrono::seconds(seconds));
            const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
            std::printf("idle round %d:", round);
            for (size_t i = 0; i < idle.size(); ++i) {
                const Usage after = UsageOf(idle[i].Pid);
                idle[i].CpuMsPerMinute.push_back((after.CpuNs - before[i].CpuNs) / 1e6 * 60 / elapsed);
                idle[i].WakeupsPerSecond.push_back((after.Wakeups - before[i].Wakeups) / elapsed);
                std::printf("  %s %.1f ms/min %.1f/s", idle[i].Name, idle[i].CpuMsPerMinute.back(),
                    idle[i].WakeupsPerSecond.back());
            }
            std::printf("\n");
            std::fflush(stdout);
        }

        // The drag: a piece dealt away from home whose home the drag does not
        // pass near, so snapping stays out of it; taken by its middle.
        int slot = 12;
        for (int candidate : { 12, 6, 7, 8, 11, 13, 16, 17, 18, 0, 1, 2, 3, 5, 10, 15, 20, 21, 22, 23 }) {
            const int piece = deal[size_t(candidate)];
            if (piece / 5 != candidate / 5) {
                slot = candidate;
                break;
            }
        }
        const pid_t picture = session.Start("one_picture", { (BinDir() / "one_picture").string(), "1000", "640" }, {});
        const Rgb pictureColour { 200, 30, 90 };
        if (!WaitUntil([&] {
                const Rgb c = session.Pixels().At(1000 + 270, 640 + 270);
                return std::abs(c.R - pictureColour.R) + std::abs(c.G - pictureColour.G) + std::abs(c.B - pictureColour.B) < 10;
            }))
            throw std::runtime_error("the one-picture program showed nothing");
        struct Dragged {
            const char* Name;
            pid_t Pid;
            std::string Moves;
            std::vector<double> CpuUsPerMove;
        };
        std::vector<Dragged> drags {
            { "game", scrambled.Pid,
                DragMoves(scrambled.Left() + 70 + 100 * (slot % 5), scrambled.Top() + 70 + 100 * (slot / 5)), {} },
            { "one-picture program", picture, DragMoves(1000 + 270, 640 + 270), {} },
        };
        for (int round = 1; round <= rounds; ++round) {
            // Five drags of each in turns, so a change in the machine's load
            // within the round weighs on both alike.
            std::vector<double> used(drags.size(), 0.0);
            for (int drag = 0; drag < DragsPerRound; ++drag) {
                for (size_t k = 0; k < drags.size(); ++k) {
                    const size_t which = (k + size_t(drag + round)) % drags.size();
                    const Usage before = UsageOf(drags[which].Pid);
                    session.Xdotool(drags[which].Moves);
                    used[which] += UsageOf(drags[which].Pid).CpuNs - before.CpuNs;
                }
            }
            std::printf("drag round %d:", round);
            for (size_t k = 0; k < drags.size(); ++k) {
                drags[k].CpuUsPerMove.push_back(used[k] / 1e3 / (MovesPerDrag * DragsPerRound));
                std::printf("  %s %.0f us/move", drags[k].Name, drags[k].CpuUsPerMove.back());
            }
            std::printf("\n");
            std::fflush(stdout);
        }
        if (!scrambled.Solved() && scrambled.Board() != deal)
            std::printf("note: the dragged piece did not come back to its slot\n");

        bool met = true;
        auto verdict = [&](double ratio) {
            met = met && ratio <= 1.1;
            return ratio <= 1.1 ? "met" : "MISSED";
        };
        std::printf("\nCPU while idle, median [least-most] of %d rounds of %d s:\n", rounds, seconds);
        for (const auto& m : idle) {
            std::printf("  %-18s %s a minute, %s wake-ups a second\n", m.Name,
                Show(SpreadOf(m.CpuMsPerMinute), "ms").c_str(), Show(SpreadOf(m.WakeupsPerSecond), "").c_str());
        }
        const double yardstick = SpreadOf(idle[2].CpuMsPerMinute).Median;
        for (size_t i = 0; i < 2; ++i) {
            const double ratio = SpreadOf(idle[i].CpuMsPerMinute).Median / yardstick;
            std::printf("%s: %.2f x the two-timer program; target 1.1 x: %s\n", idle[i].Name, ratio, verdict(ratio));
        }
        std::printf("\nCPU a move while dragging, median [least-most] of %d rounds of 500 moves:\n", rounds);
        for (const auto& d : drags)
            std::printf("  %-20s %s\n", d.Name, Show(SpreadOf(d.CpuUsPerMove), "us").c_str());
        const double ratio = SpreadOf(drags[0].CpuUsPerMove).Median / SpreadOf(drags[1].CpuUsPerMove).Median;
        std::printf("drag: %.2f x the one-picture program; target 1.1 x: %s\n", ratio, verdict(ratio));
        return met ? 0 : 2;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "bench_idle: %s\n", failure.what());
        return 1;
    }
}
