// The application folder's plug-in libraries on the real executable. Start-up
// refuses a folder that lacks any of them, before the player has a game. The
// network and printing libraries are loaded only when their feature is first
// used; a damaged copy then costs that feature and nothing else: the game goes
// on and quits with its settings written.
#include <cstdint>
#include <string>
#include <vector>

#include "RealGame.h"
#include "platform/Picture.h"
#include "platform/testsupport/JpegWriter.h"

namespace {

using namespace realgame;

// Named here rather than taken from the game's own list, so a library
// dropped from that list is caught.
const std::vector<std::string> EveryLibrary { "tavrine_pictures", "tavrine_sound", "tavrine_network",
    "tavrine_printing" };

class LibraryFailureTest : public RealGameTest {
protected:
    // A photo for the board: coloured stripes, so the puzzle is a real one.
    std::string BoardPicture()
    {
        const int32_t width = 480, height = 360;
        std::vector<uint32_t> pixels(size_t(width) * size_t(height));
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                pixels[size_t(y) * size_t(width) + size_t(x)] = 0xFF000000u | uint32_t((x * 255 / width) << 16)
                    | uint32_t((y * 255 / height) << 8) | uint32_t(((x + y) / 8 % 2) * 255);
        const std::string path = (m_root / "board.jpg").string();
        EXPECT_TRUE(fw::SavePictureJPEG(*fw::PictureFromPixels(width, height, pixels), path));
        return path;
    }
};

// Each library in turn is left out of a copied folder: the game stops at
// start-up with status 1, naming the library and the folder it belongs in,
// and shows no window. The three loaded on first use are checked too, so
// leaving one out never lets a game start that it would later end.
TEST_F(LibraryFailureTest, AFolderWithoutAnyOneLibraryIsRefusedAtStartUp)
{
    for (const std::string& library : EveryLibrary) {
        SCOPED_TRACE(library);
        const fs::path executable = CopyApplicationFolder("Without-" + library);
        const fs::path lib = executable.parent_path().parent_path() / "lib";
        ASSERT_TRUE(fs::remove(lib / ("lib" + library + ".so")));

        // A game that starts after all quits as soon as its window shows.
        const Outcomes outcomes = Tally(3, executable,
            { "TAVRINE_TEST_MESSAGES=1", "TAVRINE_TEST_OPEN_DIALOG=cancel", "TAVRINE_TEST_QUIT_WHEN_SHOWN=1" },
            "exit 1");
        EXPECT_EQ(outcomes, (Outcomes { { "exit 1", 3 } })) << m_firstUnexpected;
        EXPECT_NE(m_lastErrors.find("message: The plug-in library lib" + library + ".so is missing: it is not in "
                      + lib.string() + ". "),
            std::string::npos)
            << m_lastErrors;
        EXPECT_NE(m_lastErrors.find(" The application must shut down.\n"), std::string::npos) << m_lastErrors;
        EXPECT_EQ(m_lastErrors.find("shown"), std::string::npos) << m_lastErrors;
    }
}

// The network and printing libraries are replaced by files that are no
// libraries. With a picture on the board and the window moved, the player
// checks for updates (the menu by keyboard, then the version window's
// button) and prints the help: the check reports code 105, printing says
// why it cannot print, and the game goes on. Ctrl+Q then ends
// it with status 0, and the settings hold the moved place.
TEST_F(LibraryFailureTest, DamagedOnDemandLibrariesCostOnlyTheirFeature)
{
    const fs::path executable = CopyApplicationFolder();
    const fs::path lib = executable.parent_path().parent_path() / "lib";
    for (const char* library : { "libtavrine_network.so", "libtavrine_printing.so" })
        std::ofstream(lib / library, std::ios::trunc) << "not a library\n";
    const std::string picture = BoardPicture();

    const Outcomes outcomes = Tally(1, executable,
        { "TAVRINE_TEST_MESSAGES=1", "TAVRINE_TEST_OPEN_DIALOG=" + picture,
            "TAVRINE_UPDATE_URL=http://127.0.0.1:9/Updates/tavrine.xml" },
        "exit 0", [&](GameProcess& game) {
            const std::string main = WaitForWindow(game, "Tavrine");
            ASSERT_NE(main, "") << game.Errors();
            Xdotool("windowmove --sync " + main + " 100 120");

            // File, Edit, Check for Update: its one item, Check Now.
            Xdotool("windowfocus --sync " + main + " key alt");
            Xdotool("key Right Right Down Return");
            const std::string version = WaitForWindow(game, "Self Test");
            ASSERT_NE(version, "") << game.Errors();
            Xdotool("windowfocus --sync " + version + " key Return");
            ASSERT_TRUE(WaitForErrorText(game,
                "message: There was a communication error with the website. Please try again later. (Code: 105)\n"))
                << game.Errors();

            Xdotool("windowfocus --sync " + main + " key ctrl+p");
            ASSERT_TRUE(WaitForErrorText(game,
                "message: Nothing can be printed. The plug-in library " + (lib / "libtavrine_printing.so").string()
                    + " could not be loaded: "))
                << game.Errors();

            ASSERT_EQ(WaitForWindow(game, "Tavrine"), main) << game.Errors();
            Xdotool("windowfocus --sync " + main + " key ctrl+q");
        });
    EXPECT_EQ(outcomes, (Outcomes { { "exit 0", 1 } })) << m_firstUnexpected;
    // Each failure names its library on the error output too.
    EXPECT_NE(m_lastErrors.find("The plug-in library " + (lib / "libtavrine_network.so").string()
                  + " could not be loaded: "),
        std::string::npos)
        << m_lastErrors;
    EXPECT_EQ(m_lastErrors.find("must shut down"), std::string::npos) << m_lastErrors;

    // The window was moved to x 100: its content's left edge is saved there.
    const std::string settings = ReadWholeFile(m_root / "config" / "tavrine2.txt");
    EXPECT_EQ(settings.rfind("#Window1Position ", 0), 0u) << settings;
    EXPECT_NE(settings.find(",100\n#UseRotation False\n#ScaleFactor 1\n"), std::string::npos) << settings;
}

} // namespace
