// The real executable on a real X server: every way out of the program ends
// with its own exit status, never with a crash. What goes wrong on the way
// out is a matter of timing (a thread still busy while the exit handlers
// run), so each way is taken many times.
#include "RealGame.h"

namespace {

using namespace realgame;

class ExitPathsTest : public RealGameTest { };

// A copied application folder without its picture library: the message
// names the library and the folder, and the program ends with status 1.
TEST_F(ExitPathsTest, AMissingLibraryEndsStartUpWithStatusOne)
{
    const fs::path executable = CopyApplicationFolder();
    const fs::path app = executable.parent_path().parent_path();
    fs::remove(app / "lib" / "libtavrine_pictures.so");

    const Outcomes outcomes = Tally(200, executable, { "TAVRINE_TEST_MESSAGES=1" }, "exit 1");
    EXPECT_EQ(outcomes, (Outcomes { { "exit 1", 200 } })) << m_firstUnexpected;
    EXPECT_NE(m_lastErrors.find("message: The plug-in library libtavrine_pictures.so is missing: it is not in "
                  + (app / "lib").string() + ". "),
        std::string::npos)
        << m_lastErrors;
}

// The game quits the moment its main window is on the screen.
TEST_F(ExitPathsTest, AQuitAsSoonAsTheWindowShowsEndsWithStatusZero)
{
    const Outcomes outcomes = Tally(200, Executable(),
        { "TAVRINE_TEST_MESSAGES=1", "TAVRINE_TEST_OPEN_DIALOG=cancel", "TAVRINE_TEST_QUIT_WHEN_SHOWN=1" }, "exit 0");
    EXPECT_EQ(outcomes, (Outcomes { { "exit 0", 200 } })) << m_firstUnexpected;
}

// The player cancels the real open dialog with Escape, then quits with
// Ctrl+Q: status 0, and the settings are written on the way out.
TEST_F(ExitPathsTest, CancellingTheFirstDialogThenCtrlQEndsWithStatusZero)
{
    const Outcomes outcomes = Tally(10, Executable(), {}, "exit 0", [this](GameProcess& game) {
        const std::string dialog = WaitForWindow(game, "Tavrine Image");
        ASSERT_NE(dialog, "") << game.Errors();
        Xdotool("windowfocus --sync " + dialog + " key Escape");
        const std::string main = WaitForWindow(game, "Tavrine");
        ASSERT_NE(main, "") << game.Errors();
        Xdotool("windowfocus --sync " + main + " key ctrl+q");
    });
    EXPECT_EQ(outcomes, (Outcomes { { "exit 0", 10 } })) << m_firstUnexpected;
    const std::string settings = ReadWholeFile(m_root / "config" / "tavrine2.txt");
    EXPECT_NE(settings.find("#UseRotation False\n#ScaleFactor 1\n"), std::string::npos) << settings;
}

// The connection to the X server is cut, by turns while the first dialog is
// up and once the main window shows: Qt ends the program with status 1.
TEST_F(ExitPathsTest, ALostDisplayEndsWithStatusOne)
{
    int run = 0;
    const Outcomes outcomes = Tally(100, Executable(), {}, "exit 1", [&](GameProcess& game) {
        std::string window = WaitForWindow(game, "Tavrine Image");
        ASSERT_NE(window, "") << game.Errors();
        if (run++ % 2 == 1) {
            Xdotool("windowfocus --sync " + window + " key Escape");
            window = WaitForWindow(game, "Tavrine");
            ASSERT_NE(window, "") << game.Errors();
        }
        Xdotool("windowkill " + window);
    });
    EXPECT_EQ(outcomes, (Outcomes { { "exit 1", 100 } })) << m_firstUnexpected;
}

} // namespace
