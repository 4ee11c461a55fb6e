// The real executable on a real X server, given a named pipe called like a
// JPEG as its first picture: the message comes at once and the main window
// shows, through the test hook and through the real open dialog alike.
#include "RealGame.h"
#include "tests/platform/SpecialFiles.h"

namespace {

using namespace realgame;

class PipeAsPictureTest : public RealGameTest {
protected:
    void SetUp() override
    {
        RealGameTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_pipe = (m_root / "pipe.jpg").string();
        ASSERT_TRUE(specialfiles::MakePipe(m_pipe));
    }

    std::string m_pipe;
};

TEST_F(PipeAsPictureTest, TheHookNamingAPipeGivesTheMessageAndTheWindow)
{
    // Should the game wait in the pipe, its window never shows and the run
    // hangs until the fixture's deadline kills it.
    const Outcomes outcomes = Tally(1, Executable(),
        { "TAVRINE_TEST_MESSAGES=1", "TAVRINE_TEST_OPEN_DIALOG=" + m_pipe, "TAVRINE_TEST_QUIT_WHEN_SHOWN=1" }, "exit 0");
    EXPECT_EQ(outcomes, (Outcomes { { "exit 0", 1 } })) << m_firstUnexpected;
    const size_t message = m_lastErrors.find("message: No image selected!\n");
    EXPECT_NE(message, std::string::npos) << m_lastErrors;
    EXPECT_NE(m_lastErrors.find("shown: Tavrine\n", message), std::string::npos) << m_lastErrors;
}

TEST_F(PipeAsPictureTest, ThePipeChosenInTheRealDialogGivesTheMessageAndTheWindow)
{
    const Outcomes outcomes = Tally(1, Executable(), { "TAVRINE_TEST_MESSAGES=1" }, "exit 0", [this](GameProcess& game) {
        const std::string dialog = WaitForWindow(game, "Tavrine Image");
        ASSERT_NE(dialog, "") << game.Errors();
        // The file name field has the focus; the pipe is typed and chosen.
        Xdotool("windowfocus --sync " + dialog + " type --delay 1 '" + m_pipe + "'");
        Xdotool("windowfocus --sync " + dialog + " key Return");
        const std::string main = WaitForWindow(game, "Tavrine");
        ASSERT_NE(main, "") << game.Errors();
        EXPECT_NE(game.Errors().find("message: No image selected!\n"), std::string::npos) << game.Errors();
        Xdotool("windowfocus --sync " + main + " key ctrl+q");
    });
    EXPECT_EQ(outcomes, (Outcomes { { "exit 0", 1 } })) << m_firstUnexpected;
}

} // namespace
