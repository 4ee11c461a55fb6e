// A printer that fails part way through the help text, on the real
// executable: the application folder's printing library is replaced by one
// whose printer refuses the second page. The player prints from the main
// window's menu; the game says the printout failed, keeps its window and
// quits normally.
#include <string>

#include "RealGame.h"

namespace {

using namespace realgame;

using PrintFailureTest = RealGameTest;

TEST_F(PrintFailureTest, APrinterThatRefusesAPageIsReportedAndTheGameGoesOn)
{
    const fs::path executable = CopyApplicationFolder();
    const fs::path lib = executable.parent_path().parent_path() / "lib";
    fs::copy_file(lib / "libtavrine_test_failing_printer.so", lib / "libtavrine_printing.so",
        fs::copy_options::overwrite_existing);

    const Outcomes outcomes = Tally(1, executable,
        { "TAVRINE_TEST_MESSAGES=1", "TAVRINE_TEST_OPEN_DIALOG=cancel", "TAVRINE_FAILING_PRINTER=page" }, "exit 0",
        [&](GameProcess& game) {
            const std::string main = WaitForWindow(game, "Tavrine");
            ASSERT_NE(main, "") << game.Errors();
            // A shortcut that reaches the window before Qt has made it
            // active is dropped, and nothing outside the game can tell when
            // it has; so the player presses again until the printout runs.
            // Each press that gets through prints once, which the in-process
            // tests of the report count.
            const std::string report = "message: The printout failed: the printer reported an error before the "
                                       "document was finished, so pages may be missing.\n";
            bool reported = false;
            for (int press = 0; press < 5 && !reported; ++press) {
                Xdotool("windowfocus --sync " + main + " key ctrl+p");
                reported = WaitForErrorText(game, report, std::chrono::seconds(4));
            }
            ASSERT_TRUE(reported) << game.Errors();
            ASSERT_EQ(WaitForWindow(game, "Tavrine"), main) << game.Errors();
            Xdotool("windowfocus --sync " + main + " key ctrl+q");
        });
    EXPECT_EQ(outcomes, (Outcomes { { "exit 0", 1 } })) << m_firstUnexpected;
    EXPECT_EQ(m_lastErrors.find("Nothing can be printed"), std::string::npos) << m_lastErrors;
}

} // namespace
