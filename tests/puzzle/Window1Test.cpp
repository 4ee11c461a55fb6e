// The main window as it is built: its controls in their order and places, the
// check boxes' opening rules, its position, and what closing it does.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <tuple>
#include <vector>

#include "app/Settings.h"
#include "platform/Dialogs.h"
#include "platform/Picture.h"
#include "platform/PropertyList.h"
#include "platform/testsupport/JpegWriter.h"
#include "platform/testsupport/InputDriver.h"
#include "platform/Strings.h"
#include "puzzle/DraggableCanvas.h"
#include "tests/support/GameFixture.h"

namespace {

class Window1Test : public GameFixture {};

// Two colours of a generated photo, its left half and its right half.
constexpr uint32_t LeftColour = 0xFF2050C0u;
constexpr uint32_t RightColour = 0xFFE08020u;

int Channel(uint32_t pixel, int shift) { return int((pixel >> shift) & 0xFF); }

bool Near(uint32_t a, uint32_t b, int tolerance = 24)
{
    for (int shift : { 16, 8, 0 })
        if (std::abs(Channel(a, shift) - Channel(b, shift)) > tolerance)
            return false;
    return true;
}

bool Dark(uint32_t pixel) { return Channel(pixel, 16) < 110 && Channel(pixel, 8) < 110 && Channel(pixel, 0) < 110; }

// The rows and columns of a rectangle of the grab that hold dark pixels
// (text or lines).
struct Ink {
    int Left = INT32_MAX, Top = INT32_MAX, Right = -1, Bottom = -1;
    std::vector<bool> Rows;
    bool Any() const { return Right >= 0; }
    // Runs of inked rows, each a line of text.
    int Bands() const
    {
        int bands = 0;
        for (size_t y = 0; y < Rows.size(); ++y)
            bands += Rows[y] && (y == 0 || !Rows[y - 1]);
        return bands;
    }
};

Ink InkIn(const fw::Picture& p, int left, int top, int width, int height)
{
    Ink ink;
    ink.Rows.assign(size_t(height), false);
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x)
            if (Dark(p.Pixel(x, y))) {
                ink.Left = std::min(ink.Left, x);
                ink.Right = std::max(ink.Right, x);
                ink.Top = std::min(ink.Top, y);
                ink.Bottom = std::max(ink.Bottom, y);
                ink.Rows[size_t(y - top)] = true;
            }
    return ink;
}

std::string Hex(uint32_t pixel)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08X", pixel);
    return text;
}

TEST_F(Window1Test, ANewWindowShowsFramesPictureLabelButtonsAndCountAndNothingElse)
{
    // The first picture the player chooses: a photo, blue on its left half
    // and orange on its right.
    const auto folder = std::filesystem::temp_directory_path() / ("tavrine-window1-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string photo = (folder / "photo.jpg").string();
    {
        std::vector<uint32_t> pixels(800 * 800);
        for (int y = 0; y < 800; ++y)
            for (int x = 0; x < 800; ++x)
                pixels[size_t(y) * 800 + size_t(x)] = x < 400 ? LeftColour : RightColour;
        ASSERT_TRUE(fw::SavePictureJPEG(*fw::PictureFromPixels(800, 800, pixels), photo));
    }
    fw::Seams::SetOpenDialogAnswer(
        [&](const fw::OpenDialog&) { return std::make_shared<fw::FolderItem>(photo); });
    auto window = OpenMainWindow();
    std::filesystem::remove_all(folder);
    auto shot = fw::GrabWindow(*window);
    ASSERT_TRUE(shot);
    if (const char* dir = std::getenv("TAVRINE_SCREENSHOT_DIR"))
        fw::SavePicturePNG(*shot, std::string(dir) + "/window1.png");
    const fw::Picture& p = *shot;
    // The piece table and its heading lie beyond the window's right edge:
    // the content area ends at 865.
    ASSERT_EQ(p.Width(), 865);
    ASSERT_EQ(p.Height(), 542);

    // The frame around board and scratch area, one point of black, seen
    // through the transparent pieces that lie on its edge.
    for (int y : { 19, 100, 300, 520 }) {
        EXPECT_TRUE(Dark(p.Pixel(19, y))) << "left edge at " << y;
        EXPECT_TRUE(Dark(p.Pixel(619, y))) << "right edge at " << y;
    }
    for (int x : { 19, 300, 570, 619 }) {
        EXPECT_TRUE(Dark(p.Pixel(x, 19))) << "top edge at " << x;
        EXPECT_TRUE(Dark(p.Pixel(x, 520))) << "bottom edge at " << x;
    }
    EXPECT_FALSE(Dark(p.Pixel(18, 300)));
    EXPECT_FALSE(Dark(p.Pixel(620, 300)));
    // Inside it, below the scratch-area label, the frame is white.
    EXPECT_EQ(p.Pixel(570, 470) & 0xFFFFFFu, 0xFFFFFFu) << Hex(p.Pixel(570, 470));

    // The photo fills the 500-point board from (20, 20), its halves meeting
    // in the middle; no piece covers it before the first Scramble.
    for (int y : { 20, 270, 519 }) {
        EXPECT_TRUE(Near(p.Pixel(20, y), LeftColour)) << Hex(p.Pixel(20, y)) << " at y " << y;
        EXPECT_TRUE(Near(p.Pixel(265, y), LeftColour)) << Hex(p.Pixel(265, y)) << " at y " << y;
        EXPECT_TRUE(Near(p.Pixel(275, y), RightColour)) << Hex(p.Pixel(275, y)) << " at y " << y;
        EXPECT_TRUE(Near(p.Pixel(515, y), RightColour)) << Hex(p.Pixel(515, y)) << " at y " << y;
    }
    // The answer view shows it too, 200 points square at (643, 19).
    for (int y : { 19, 119, 218 }) {
        EXPECT_TRUE(Near(p.Pixel(643, y), LeftColour)) << Hex(p.Pixel(643, y)) << " at y " << y;
        EXPECT_TRUE(Near(p.Pixel(738, y), LeftColour)) << Hex(p.Pixel(738, y)) << " at y " << y;
        EXPECT_TRUE(Near(p.Pixel(748, y), RightColour)) << Hex(p.Pixel(748, y)) << " at y " << y;
        EXPECT_TRUE(Near(p.Pixel(842, y), RightColour)) << Hex(p.Pixel(842, y)) << " at y " << y;
    }
    EXPECT_FALSE(Near(p.Pixel(642, 119), LeftColour));
    EXPECT_FALSE(Near(p.Pixel(843, 119), RightColour));

    // The scratch area's label reads as three words, one above the other,
    // in bold 18-point type, centred in the strip right of the board.
    const Ink scratch = InkIn(p, 520, 21, 99, 398);
    EXPECT_EQ(scratch.Bands(), 3);
    EXPECT_NEAR((scratch.Left + scratch.Right) / 2.0, 569, 6);

    // The two buttons, one above the other, and the two check boxes side by
    // side below them, each drawn with its caption.
    for (const auto& [what, left, top, width, height] : std::vector<std::tuple<const char*, int, int, int, int>> {
             { "Scramble", 694, 287, 100, 20 }, { "New", 694, 333, 100, 20 }, { "Rotate", 651, 377, 69, 20 },
             { "Retina", 772, 377, 69, 20 } }) {
        EXPECT_TRUE(InkIn(p, left + 2, top + 2, width - 4, height - 4).Any()) << what;
    }

    // The count: a "0" in large type in the middle of its place.
    const Ink count = InkIn(p, 696, 404, 100, 74);
    ASSERT_TRUE(count.Any());
    EXPECT_EQ(count.Bands(), 1);
    EXPECT_GE(count.Bottom - count.Top, 30) << "50-point type";
    EXPECT_NEAR((count.Left + count.Right) / 2.0, 746, 6);

    // Nothing else: the gaps between frames and controls, and the margins
    // of the window, are empty.
    for (const auto& [what, left, top, width, height] : std::vector<std::tuple<const char*, int, int, int, int>> {
             { "between the frames", 621, 0, 21, 542 }, { "below the answer view", 643, 221, 222, 64 },
             { "below the count", 643, 480, 222, 62 }, { "right margin", 845, 0, 20, 542 },
             { "top margin", 0, 0, 865, 18 }, { "below the frame", 0, 522, 643, 20 } }) {
        EXPECT_FALSE(InkIn(p, left, top, width, height).Any()) << what;
    }
}

TEST_F(Window1Test, TheWindowHasItsSizeTitleAndSavedPlace)
{
    WriteSettings("#Window1Position 300,200\n#UseRotation False\n#ScaleFactor 1\n");
    auto window = OpenMainWindow();
    EXPECT_EQ(window->Title(), "Tavrine");
    EXPECT_EQ(window->Width(), 865);
    EXPECT_EQ(window->Height(), 542);
    EXPECT_EQ(window->Top(), 300);
    EXPECT_EQ(window->Left(), 200);
    EXPECT_TRUE(window->Visible());
    EXPECT_EQ(Window1Instance(), window) << "a second call creates nothing";
}

TEST_F(Window1Test, TheWindowOpensWhileItsAccessorAlreadyReturnsIt)
{
    // The first picture is asked for from the window's Open event; the
    // dialog's answer runs while the window is being built.
    // The random source of the turns is made before the window, so it is
    // there for every scramble.
    std::shared_ptr<Window1> seenDuringOpen;
    bool randomDuringOpen = false;
    ASSERT_FALSE(Rnd);
    fw::Seams::SetOpenDialogAnswer([&](const fw::OpenDialog&) {
        seenDuringOpen = Window1Instance();
        randomDuringOpen = bool(Rnd);
        return std::shared_ptr<fw::FolderItem>();
    });
    auto window = OpenMainWindow();
    EXPECT_EQ(seenDuringOpen, window);
    EXPECT_TRUE(randomDuringOpen);
    UseRotation = true;
    EXPECT_NO_THROW(window->MyScramble_Action(*window->MyScramble()));
}

struct CheckBoxCase {
    bool rotation;
    int32_t scale;
    bool rotateTicked;
    bool retinaTicked;
};

TEST_F(Window1Test, CheckBoxesShowTheSettingsWithoutChangingThem)
{
    for (const auto& c : { CheckBoxCase { false, 0, false, false }, CheckBoxCase { true, 1, true, false },
             CheckBoxCase { false, 2, false, true } }) {
        fw::RuntimeResetForTests();
        InitModuleValues();
        UseRotation = c.rotation;
        ScaleFactor = c.scale;
        IgnoreFirstRetinaAction = true;
        auto window = Window1Instance();
        EXPECT_EQ(window->CB1()->Value(), c.rotateTicked) << "scale " << c.scale;
        EXPECT_EQ(window->CB2()->Value(), c.retinaTicked) << "scale " << c.scale;
        EXPECT_EQ(UseRotation, c.rotation);
        EXPECT_EQ(ScaleFactor, c.scale) << "the Action raised while the box opens is swallowed";
        EXPECT_FALSE(IgnoreFirstRetinaAction);
    }
}

TEST_F(Window1Test, RetinaClicksAfterOpeningSetTheScale)
{
    ScaleFactor = 0;
    IgnoreFirstRetinaAction = true;
    auto window = Window1Instance();
    EXPECT_EQ(ScaleFactor, 0);
    window->CB2()->Click();
    EXPECT_TRUE(window->CB2()->Value());
    EXPECT_EQ(ScaleFactor, 2);
    window->CB2()->Click();
    EXPECT_EQ(ScaleFactor, 1);
    window->CB2()->Click();
    EXPECT_EQ(ScaleFactor, 2);

    window->CB1()->Click();
    EXPECT_TRUE(UseRotation);
    window->CB1()->Click();
    EXPECT_FALSE(UseRotation);
}

TEST_F(Window1Test, WithoutTheOneShotFlagTheOpeningActionSetsTheScale)
{
    // The flag is the only thing that keeps a scale of 0 at 0 while the box
    // opens: without it the opening Action writes the box's state.
    ScaleFactor = 0;
    IgnoreFirstRetinaAction = false;
    Window1Instance();
    EXPECT_EQ(ScaleFactor, 1);
}

TEST_F(Window1Test, MovingAndClosingWritesTheLastPositionAndQuitsWithZero)
{
    auto window = OpenMainWindow();
    window->CB2()->Click();
    window->SetTop(150);
    window->SetLeft(260);
    fw::Input::ProcessEvents(50);
    EXPECT_EQ(WinTop, 150);
    EXPECT_EQ(WinLeft, 260);
    window->Close();
    EXPECT_TRUE(fw::QuitRequested());
    EXPECT_EQ(fw::QuitCode(), 0);
    std::ifstream in(SettingsPath());
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "#Window1Position 150,260\n#UseRotation False\n#ScaleFactor 2\n");
}

TEST_F(Window1Test, ANeverMovedWindowWritesBackWhereItOpened)
{
    WriteSettings("#Window1Position 123,321\n#UseRotation True\n#ScaleFactor 1\n");
    auto window = OpenMainWindow();
    window->Close();
    std::ifstream in(SettingsPath());
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "#Window1Position 123,321\n#UseRotation True\n#ScaleFactor 1\n");
}

TEST_F(Window1Test, TheQuitItemClosesTheMainWindowSoTheSettingsAreWritten)
{
    auto window = OpenMainWindow();
    fw::ChooseMenuItem(window->FileQuit());
    EXPECT_TRUE(fw::QuitRequested());
    EXPECT_EQ(fw::QuitCode(), 0);
    EXPECT_TRUE(std::filesystem::exists(SettingsPath()));
    EXPECT_FALSE(window->IsOpen());
}

} // namespace
