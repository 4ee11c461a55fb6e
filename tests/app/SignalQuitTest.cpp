// The real game quit by the system rather than by the player: SIGTERM (a
// logout, `systemctl --user stop`, `kill`), SIGHUP (its terminal closed) or
// SIGINT (Ctrl+C in that terminal). Each is the Quit item's quit: the windows
// close, the settings are written with the window's last place, and the exit
// status is 0, also while a modal dialog waits for an answer. A second signal
// ends a quit that cannot finish.
#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>

#include "RealGame.h"

namespace {

using namespace realgame;

struct NamedSignal {
    int Number;
    const char* Name;
};

constexpr NamedSignal kQuitSignals[] = { { SIGTERM, "SIGTERM" }, { SIGHUP, "SIGHUP" }, { SIGINT, "SIGINT" } };

// A settings file from an earlier run: the main window's content area at top
// 300 and left 200, both options on.
constexpr const char* kSaved = "#Window1Position 300,200\n#UseRotation True\n#ScaleFactor 2\n";

class SignalQuitTest : public RealGameTest {
protected:
    void SetUp() override
    {
        // The game keeps a signal ignored when whoever started it ignored it
        // (as `nohup` does, and a script does for its background jobs'
        // SIGINT); the games here start with the signals' defaults whatever
        // started the tests.
        for (const auto& quitSignal : kQuitSignals)
            std::signal(quitSignal.Number, SIG_DFL);
        RealGameTest::SetUp();
    }

    fs::path SettingsFile() const { return m_root / "config" / "tavrine2.txt"; }
    void Save(const std::string& text) const { std::ofstream(SettingsFile(), std::ios::trunc) << text; }
    std::string Saved() const { return ReadWholeFile(SettingsFile()); }

    static std::string Line(int top, int left)
    {
        return "#Window1Position " + std::to_string(top) + "," + std::to_string(left) + "\n";
    }

    // The window's top-left and size as the X server has them.
    std::pair<std::pair<int, int>, std::pair<int, int>> Geometry(const std::string& window)
    {
        const std::string text = Xdotool("getwindowgeometry " + window);
        int x = -1, y = -1, width = -1, height = -1;
        if (size_t at = text.find("Position: "); at != std::string::npos)
            std::sscanf(text.c_str() + at, "Position: %d,%d", &x, &y);
        if (size_t at = text.find("Geometry: "); at != std::string::npos)
            std::sscanf(text.c_str() + at, "Geometry: %dx%d", &width, &height);
        return { { x, y }, { width, height } };
    }

    // Moves the window by (dx, dy), as the desktop would, and waits until
    // the server has it there.
    void MoveBy(const std::string& window, int dx, int dy)
    {
        const auto [x, y] = Geometry(window).first;
        ASSERT_GE(x, 0) << "no position for window " << window;
        const std::pair<int, int> target { x + dx, y + dy };
        Xdotool("windowmove --sync " + window + " " + std::to_string(target.first) + " "
            + std::to_string(target.second));
        const auto deadline = Clock::now() + WindowDeadline;
        while (Geometry(window).first != target) {
            ASSERT_LT(Clock::now(), deadline) << "the window did not move";
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // How the game ended after `signal`.
    static std::string EndWith(GameProcess& game, int signal)
    {
        ::kill(game.Pid(), signal);
        return game.Wait();
    }

    // Whether the process has taken `signal` off its pending set, so the
    // next one of the same number counts on its own rather than merging
    // with it.
    static bool WaitUntilTaken(pid_t pid, int signal)
    {
        const unsigned long long bit = 1ULL << (signal - 1);
        const auto deadline = Clock::now() + ExitDeadline;
        while (Clock::now() < deadline) {
            std::ifstream status("/proc/" + std::to_string(pid) + "/status");
            std::string line;
            unsigned long long pending = ~0ULL;
            while (std::getline(status, line)) {
                if (line.rfind("ShdPnd:", 0) == 0)
                    pending = std::stoull(line.substr(7), nullptr, 16);
            }
            if (!(pending & bit))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
};

// The place the player moved the window to is what the next run opens at,
// whichever of the three signals ends the game, run after run.
TEST_F(SignalQuitTest, EachSignalQuitsLikeTheQuitItemAndKeepsTheWindowsLastPlace)
{
    for (const auto& quitSignal : kQuitSignals) {
        for (int run = 0; run < 5; ++run) {
            Save(kSaved);
            GameProcess game(Executable(), m_root / "config", m_display, { "TAVRINE_TEST_OPEN_DIALOG=cancel" });
            const std::string window = WaitForWindow(game, "Tavrine");
            ASSERT_NE(window, "") << game.Errors();
            ASSERT_NO_FATAL_FAILURE(MoveBy(window, 37 + run, -23));
            EXPECT_EQ(EndWith(game, quitSignal.Number), "exit 0") << quitSignal.Name << "\n" << game.Errors();
            EXPECT_EQ(Saved(), Line(300 - 23, 200 + 37 + run) + "#UseRotation True\n#ScaleFactor 2\n")
                << quitSignal.Name << " in run " << run + 1;
        }
    }
}

// The first open dialog runs a loop of its own while the main window is
// being built: the signal cancels it, start-up goes on as after Cancel, and
// the quit writes the settings anew (here in the form the game writes, from
// a file in an older form).
TEST_F(SignalQuitTest, ASignalDuringTheFirstOpenDialogCancelsItAndQuits)
{
    Save("'kept by hand\n#window1position 300,200\n#UseRotation True\n");
    GameProcess game(Executable(), m_root / "config", m_display, {});
    ASSERT_NE(WaitForWindow(game, "Tavrine Image"), "") << game.Errors();
    EXPECT_EQ(EndWith(game, SIGTERM), "exit 0") << game.Errors();
    EXPECT_EQ(Saved(), Line(300, 200) + "#UseRotation True\n#ScaleFactor 1\n");
}

// A file that is no picture: the message box says so, and a closed
// terminal dismisses it.
TEST_F(SignalQuitTest, ASignalDuringAMessageBoxDismissesItAndQuits)
{
    Save("'kept by hand\n" + std::string(kSaved));
    const fs::path notAPicture = m_root / "notes.jpg";
    std::ofstream(notAPicture) << "not a picture";
    GameProcess game(Executable(), m_root / "config", m_display, { "TAVRINE_TEST_OPEN_DIALOG=" + notAPicture.string() });
    // The main window shows only once the box is answered, so the window of
    // the application's name is the box.
    const std::string box = WaitForWindow(game, "Tavrine");
    ASSERT_NE(box, "") << game.Errors();
    EXPECT_LT(Geometry(box).second.first, 600) << "not the message box";
    EXPECT_EQ(EndWith(game, SIGHUP), "exit 0") << game.Errors();
    EXPECT_EQ(Saved(), kSaved);
}

// "New" asks for a picture from inside the button's handler, which goes on
// with the board once the dialog returns: it finds its window still open,
// and the window's new place is kept.
TEST_F(SignalQuitTest, ASignalDuringTheDialogOfNewCancelsItAndKeepsTheWindowsPlace)
{
    Save(kSaved);
    GameProcess game(Executable(), m_root / "config", m_display, {});
    const std::string first = WaitForWindow(game, "Tavrine Image");
    ASSERT_NE(first, "") << game.Errors();
    Xdotool("windowfocus --sync " + first + " key Escape");
    const std::string main = WaitForWindow(game, "Tavrine");
    ASSERT_NE(main, "") << game.Errors();
    ASSERT_NO_FATAL_FAILURE(MoveBy(main, 41, 17));
    // "New" is the default button until a picture is cut.
    Xdotool("windowfocus --sync " + main + " key Return");
    ASSERT_NE(WaitForWindow(game, "Tavrine Image"), "") << game.Errors();
    EXPECT_EQ(EndWith(game, SIGINT), "exit 0") << game.Errors();
    EXPECT_EQ(Saved(), Line(300 + 17, 200 + 41) + "#UseRotation True\n#ScaleFactor 2\n");
}

// The X server stops answering. Every way out of the game talks to it (a
// window that hides asks where the pointer is; the connection's reader
// thread is ended through the server), so the quit the first SIGTERM starts
// cannot finish. The second ends the process at once, with the status a
// shell shows for a process that SIGTERM killed.
TEST_F(SignalQuitTest, ASecondSignalEndsAQuitThatCannotFinish)
{
    GameProcess game(Executable(), m_root / "config", m_display, { "TAVRINE_TEST_OPEN_DIALOG=cancel" });
    ASSERT_NE(WaitForWindow(game, "Tavrine"), "") << game.Errors();
    const pid_t server = m_server->Pid();
    ASSERT_EQ(::kill(server, SIGSTOP), 0);
    struct Resume {
        pid_t Server;
        ~Resume() { ::kill(Server, SIGCONT); }
    } resume { server };

    ASSERT_EQ(::kill(game.Pid(), SIGTERM), 0);
    ASSERT_TRUE(WaitUntilTaken(game.Pid(), SIGTERM)) << "the first SIGTERM was never taken";
    EXPECT_EQ(EndWith(game, SIGTERM), "exit " + std::to_string(128 + SIGTERM)) << game.Errors();
}

} // namespace
