// The picture library as the framework loads it: its declarations, the
// failures that name what is missing, and the quarter and half turns.
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "PictureTestSupport.h"
#include "platform/Exceptions.h"
#include "platform/Picture.h"
#include "platform/Application.h"
#include "platform/Plugins.h"
#include "platform/Seams.h"
#include "platform/plugins/PictureFunctions.h"
#include "platform/plugins/NetworkFunctions.h"
#include "platform/plugins/PrintingFunctions.h"
#include "platform/plugins/SoundFunctions.h"

using namespace picturetest;

namespace {

// Every pixel different, some of them translucent.
std::shared_ptr<fw::Picture> NumberedPicture(int width, int height)
{
    // Fills the pixels row by row at index y*width+x. Cells where x+y is a multiple of 5 get alpha
    // 0x80 with green x*8 and blue y*8; all others are opaque with red x*20, green y*20 and blue
    // 0x40. For example, (0,0) gives 0x80000000 and (1,0) gives 0xFF140040. At 7×5 no two pixels
    // match, so any misplaced pixel in a turn is caught.
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[size_t(y) * size_t(width) + size_t(x)] = (x + y) % 5 == 0
                ? 0x80000000u | uint32_t(x * 8) << 8 | uint32_t(y * 8)
                : 0xFF000000u | uint32_t(x * 20) << 16 | uint32_t(y * 20) << 8 | 0x40u;
    return fw::PictureFromPixels(width, height, pixels);
}

// Sizes are compared first, so the pixel loop reads only coordinates that exist in both pictures;
// it returns false at the first differing pixel.
bool SamePixels(const fw::Picture& a, const fw::Picture& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y))
                return false;
    return true;
}

} // namespace

TEST(PicturePluginTest, LibraryRegistersTheFiveDeclarations)
{
    auto library = fw::LoadPluginLibrary("tavrine_pictures");
    // Loading the same name twice must give back the same library object.
    EXPECT_EQ(library, fw::LoadPluginLibrary("tavrine_pictures"));
    const std::vector<std::string> expected = {
        "Folderitem.OpenAsJPEGMBS(allowdamaged as Boolean) as picture",
        "Picture.Rotate90MBS as picture",
        "Picture.Rotate180MBS as picture",
        "Picture.Rotate270MBS as picture",
        "ScreenshotRectMBS(left as integer, top as integer, width as integer, height as integer) as picture",
    };
    // Vector equality also checks order, so the declarations must come back in exactly this order.
    EXPECT_EQ(library->Declarations(), expected);

    // The library is found in the lib folder beside the executables' folder.
    const auto folders = fw::PluginFolders();
    ASSERT_FALSE(folders.empty());
    // rfind with start position 0 only matches at the beginning, so this checks that the library
    // path starts with the first plugin folder.
    EXPECT_EQ(library->Path().rfind(folders.front(), 0), 0u) << library->Path();
}

TEST(PicturePluginTest, MissingPiecesAreNamed)
{
    auto library = fw::LoadPluginLibrary("tavrine_pictures");
    try {
        // An unknown declaration must throw, and the message must quote the declaration.
        library->Function("Picture.Rotate45MBS as picture");
        FAIL() << "an unknown declaration was bound";
    } catch (const fw::PluginLoadException& e) {
        EXPECT_NE(std::string(e.what()).find("Picture.Rotate45MBS as picture"), std::string::npos) << e.what();
    }
    // Declarations match exactly, as written.
    EXPECT_THROW(library->Function("picture.rotate90mbs as picture"), fw::PluginLoadException);

    try {
        // The failure names the file as lib<name>.so, not the bare name passed in.
        fw::LoadPluginLibrary("tavrine_no_such_plugin");
        FAIL() << "a missing library loaded";
    } catch (const fw::PluginLoadException& e) {
        EXPECT_NE(std::string(e.what()).find("libtavrine_no_such_plugin.so"), std::string::npos) << e.what();
    }
}

// Both libraries are bound through the tables the game shares with them. A
// library that does not match (built from another version, a declaration
// renamed or missing) or that is not there stops the game with a message
// that tells whoever installed it which library, what is wrong and what to do.
TEST(PicturePluginTest, ALibraryThatIsMissingOrDoesNotMatchItsTableIsALoadErrorThatSaysSo)
{
    const auto pictures = fw::LoadPluginTable<PictureFunctions>();
    // Each table loaded from its own library must have every function pointer set.
    EXPECT_TRUE(pictures.OpenAsJPEGMBS && pictures.Rotate90MBS && pictures.Rotate180MBS && pictures.Rotate270MBS
        && pictures.ScreenshotRectMBS);
    const auto sounds = fw::LoadPluginTable<SoundFunctions>();
    EXPECT_TRUE(sounds.Create && sounds.Play && sounds.Destroy);
    const auto network = fw::LoadPluginTable<NetworkFunctions>();
    EXPECT_TRUE(network.Create && network.Get && network.Abandon && network.IsConnected && network.Destroy);
    const auto printing = fw::LoadPluginTable<PrintingFunctions>();
    EXPECT_TRUE(printing.Open && printing.Painter && printing.NewPage && printing.Close);

    const auto folders = fw::PluginFolders();
    // There must be exactly one plugin folder, so the expected messages below can name it.
    ASSERT_EQ(folders.size(), 1u);
    const std::string folder = folders.front();
    std::vector<std::string> messages;
    // Resets the runtime, records every message box, and runs the load inside a dispatched event,
    // which must end with quit code 1. It then resets seams and runtime so the next case starts
    // clean. It returns the single message, or a text such as "(2 messages)", so a wrong count
    // shows up in the failure output.
    auto failureOf = [&](const std::function<void()>& load) {
        fw::RuntimeResetForTests();
        messages.clear();
        fw::Seams::SetMessageBoxAnswer([&](const std::string& text) { messages.push_back(text); });
        fw::DispatchEvent("LoadPicturePlugins", load);
        EXPECT_EQ(fw::QuitCode(), 1);
        fw::Seams::ResetSeams();
        fw::RuntimeResetForTests();
        return messages.size() == 1 ? messages[0] : "(" + std::to_string(messages.size()) + " messages)";
    };
    const std::string reinstall = " that the game needs, so it does not belong to this version of the game. "
                                  "Install the lib folder that came with this game. The application must shut down.";
    // A mismatched library is named by its full path in the folder; the missing one below is named
    // only by its file name.
    const std::string mismatched = folder + "/libtavrine_test_mismatch.so";

    // What each table lacks in the mismatched library.
    const std::pair<std::function<void()>, std::string> lacking[] = {
        { [] { fw::LoadPluginTable<PictureFunctions>("tavrine_test_mismatch"); },
            "functions \"Picture.Rotate180MBS as picture\", \"ScreenshotRectMBS(left as integer, top as integer, "
            "width as integer, height as integer) as picture\"" },
        { [] { fw::LoadPluginTable<SoundFunctions>("tavrine_test_mismatch"); },
            "function \"Sound.Play(effect as ptr)\"" },
        { [] { fw::LoadPluginTable<PrintingFunctions>("tavrine_test_mismatch"); },
            "functions \"Print.Open(pdf as string) as ptr\", \"Print.Painter(job as ptr) as ptr\", "
            "\"Print.NewPage(job as ptr) as boolean\", \"Print.Close(job as ptr) as boolean\"" },
    };
    // Each table is checked on its own against the same library. One missing function reads
    // "function", several read "functions", listed in quotes and separated by commas.
    for (const auto& [load, missing] : lacking)
        EXPECT_EQ(failureOf(load), "The plug-in library " + mismatched + " lacks the " + missing + reinstall);
    EXPECT_EQ(failureOf([] { fw::LoadPluginTable<PictureFunctions>("tavrine_no_such_plugin"); }),
        "The plug-in library libtavrine_no_such_plugin.so is missing: it is not in " + folder
            + ". The game looks for its libraries only in the folder lib beside the folder bin that holds it; "
              "install the whole application folder, with bin, lib and Resources side by side. "
              "The application must shut down.");
}

TEST(PicturePluginTest, TurnsAreExactPermutations)
{
    const auto& lib = Library::Get();
    auto picture = NumberedPicture(7, 5);

    auto left = Turn(lib.Rotate90MBS, picture);
    auto half = Turn(lib.Rotate180MBS, picture);
    auto right = Turn(lib.Rotate270MBS, picture);
    ASSERT_TRUE(left && half && right);
    // A quarter turn swaps the sides, so 7×5 becomes 5×7.
    ASSERT_EQ(left->Width(), 5);
    ASSERT_EQ(left->Height(), 7);
    ASSERT_EQ(half->Width(), 7);
    ASSERT_EQ(right->Width(), 5);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x) {
            // Counter-clockwise maps (x,y) to (y, 6-x): the top-right (6,0) lands at (0,0). A half
            // turn maps it to (6-x, 4-y). Clockwise maps it to (4-y, x): the bottom-left (0,4)
            // lands at (0,0).
            const uint32_t pixel = picture->Pixel(x, y);
            // A quarter turn counter-clockwise takes the top-right corner to
            // the top-left; clockwise takes the bottom-left there.
            ASSERT_EQ(left->Pixel(y, 6 - x), pixel) << x << "," << y;
            ASSERT_EQ(half->Pixel(6 - x, 4 - y), pixel) << x << "," << y;
            ASSERT_EQ(right->Pixel(4 - y, x), pixel) << x << "," << y;
        }
    }

    // Four quarter turns either way, or one each way, give the input back;
    // the input itself is never changed.
    auto around = picture;
    auto back = picture;
    for (int i = 0; i < 4; ++i) {
        // Each pass feeds the previous result back in, so after four passes around has had four
        // counter-clockwise turns and back four clockwise ones.
        around = Turn(lib.Rotate90MBS, around);
        back = Turn(lib.Rotate270MBS, back);
    }
    EXPECT_TRUE(SamePixels(*around, *picture));
    EXPECT_TRUE(SamePixels(*back, *picture));
    // A clockwise turn undoes a counter-clockwise one.
    EXPECT_TRUE(SamePixels(*Turn(lib.Rotate270MBS, left), *picture));
    EXPECT_TRUE(SamePixels(*Turn(lib.Rotate90MBS, Turn(lib.Rotate90MBS, picture)), *half));
    // A freshly built picture with the same numbering equals the input, so none of the turns above
    // changed it.
    EXPECT_TRUE(SamePixels(*NumberedPicture(7, 5), *picture));
}

TEST(PicturePluginTest, NothingInGivesNothingOut)
{
    const auto& lib = Library::Get();
    // Each turn gives null for a null picture rather than failing.
    EXPECT_EQ(lib.Rotate90MBS(nullptr), nullptr);
    EXPECT_EQ(lib.Rotate180MBS(nullptr), nullptr);
    EXPECT_EQ(lib.Rotate270MBS(nullptr), nullptr);
    EXPECT_FALSE(fw::PictureFromPlugin(nullptr));
    // An empty picture has nothing to turn.
    auto empty = fw::NewPicture(0, 0, 32);
    EXPECT_FALSE(Turn(lib.Rotate90MBS, empty));
    // A null folder item gives null even when damaged files are allowed.
    EXPECT_EQ(lib.OpenAsJPEGMBS(nullptr, true), nullptr);
}
