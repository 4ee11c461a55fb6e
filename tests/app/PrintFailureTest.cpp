// A printer that fails at the end of the help text, on the real executable:
// the application folder's printing library is replaced by one whose printer
// cannot finish the document (not one that refuses a second page: how many
// pages the help takes depends on the machine's fonts). The player prints
// from the main window's menu; the game says the printout failed, keeps its
// window and quits normally.
#include <string>

#include "RealGame.h"

namespace {

using namespace realgame;

using PrintFailureTest = RealGameTest;

TEST_F(PrintFailureTest, APrinterThatCannotFinishIsReportedAndTheGameGoesOn)
{
    const fs::path executable = CopyApplicationFolder();
    const fs::path lib = executable.parent_path().parent_path() / "lib";
    fs::copy_file(lib / "libtavrine_test_failing_printer.so", lib / "libtavrine_printing.so",
        fs::copy_options::overwrite_existing);

    const Outcomes outcomes = Tally(1, executable,
        { "TAVRINE_TEST_MESSAGES=1", "TAVRINE_TEST_OPEN_DIALOG=cancel", "TAVRINE_FAILING_PRINTER=end" }, "exit 0",
        [&](GameProcess& game) {
            const std::string main = WaitForWindow(game, "Tavrine");
            ASSERT_NE(main, "") << game.Errors();
            Xdotool("windowfocus --sync " + main + " key ctrl+p");
            ASSERT_TRUE(WaitForErrorText(game,
                "message: The printout failed: the printer reported an error before the document was finished, so "
                "pages may be missing.\n"))
                << game.Errors();
            ASSERT_EQ(WaitForWindow(game, "Tavrine"), main) << game.Errors();
            Xdotool("windowfocus --sync " + main + " key ctrl+q");
        });
    EXPECT_EQ(outcomes, (Outcomes { { "exit 0", 1 } })) << m_firstUnexpected;
    EXPECT_EQ(m_lastErrors.find("Nothing can be printed"), std::string::npos) << m_lastErrors;
    EXPECT_EQ(m_lastErrors.find("The printout failed"), m_lastErrors.rfind("The printout failed"))
        << "reported more than once:\n"
        << m_lastErrors;
}

} // namespace
