// The real program with a sound system that fails it: a sound server that
// takes the connection and never answers, no server at all, and a player
// library that is no library. Each run is a whole game played with the
// mouse on the real window, from Scramble to the applause, then Ctrl+Q: the
// sound side may cost the sounds, never a move, the count, the settings or
// a clean end, and nothing of it outlives the game.
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <mutex>
#include <numeric>
#include <optional>

#include "RealGame.h"
#include "tests/support/SilentSoundServer.h"
#include "platform/Picture.h"
#include "platform/testsupport/JpegWriter.h"

namespace {

using namespace realgame;

constexpr int Pieces = 25;
constexpr int Grid = 5;
constexpr int Tile = 100;
// The board's top-left corner in the window's content area.
constexpr int Board = 20;
// Where the settings file puts the window's content area on the screen.
constexpr int WindowLeft = 100;
constexpr int WindowTop = 100;
// "Scramble", in window coordinates.
constexpr int ScrambleX = 694 + 50;
constexpr int ScrambleY = 287 + 10;
constexpr auto GameDeadline = std::chrono::seconds(20);

// Every tile of the test picture is one flat colour of its own, so a piece
// is known by the colour of its middle.
std::array<int, 3> TileColour(int tile)
{
    return { 30 + 45 * (tile % Grid), 30 + 45 * (tile / Grid), 230 - 40 * ((tile * 2) % Grid) };
}

// The screen of the test's X server, read back as the player sees it.
class ScreenReader {
public:
    explicit ScreenReader(const std::string& display)
        : m_connection(xcb_connect(display.c_str(), nullptr))
    {
    }
    ~ScreenReader() { xcb_disconnect(m_connection); }
    ScreenReader(const ScreenReader&) = delete;
    ScreenReader& operator=(const ScreenReader&) = delete;

    // 0xRRGGBB of each pixel of the rectangle, row by row; empty when the
    // server would not give it.
    std::vector<uint32_t> Capture(int left, int top, int width, int height)
    {
        if (xcb_connection_has_error(m_connection))
            return {};
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        auto cookie = xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, int16_t(left),
            int16_t(top), uint16_t(width), uint16_t(height), ~0u);
        xcb_get_image_reply_t* reply = xcb_get_image_reply(m_connection, cookie, nullptr);
        if (!reply)
            return {};
        std::vector<uint32_t> pixels;
        // A 24-bit screen keeps each pixel in 32 bits, blue first.
        if (xcb_get_image_data_length(reply) == width * height * 4) {
            const uint8_t* data = xcb_get_image_data(reply);
            pixels.resize(size_t(width) * height);
            for (size_t i = 0; i < pixels.size(); ++i)
                pixels[i] = uint32_t(data[4 * i + 2]) << 16 | uint32_t(data[4 * i + 1]) << 8 | data[4 * i];
        }
        std::free(reply);
        return pixels;
    }

private:
    xcb_connection_t* m_connection;
};

// Which piece lies on each home slot of the board, by the colour of the
// slot's middle; nullopt while the board shows anything else (not yet
// drawn, a piece half way).
std::optional<std::array<int, Pieces>> PiecesOnSlots(ScreenReader& screen)
{
    const int side = Grid * Tile;
    const auto pixels = screen.Capture(WindowLeft + Board, WindowTop + Board, side, side);
    if (pixels.empty())
        return std::nullopt;
    std::array<int, Pieces> pieces {};
    for (int slot = 0; slot < Pieces; ++slot) {
        const uint32_t pixel = pixels[size_t(Tile * (slot / Grid) + Tile / 2) * side + Tile * (slot % Grid) + Tile / 2];
        const int red = int(pixel >> 16 & 0xFF), green = int(pixel >> 8 & 0xFF), blue = int(pixel & 0xFF);
        pieces[slot] = -1;
        for (int tile = 0; tile < Pieces; ++tile) {
            const auto [r, g, b] = TileColour(tile);
            if (std::abs(red - r) <= 16 && std::abs(green - g) <= 16 && std::abs(blue - b) <= 16)
                pieces[slot] = tile;
        }
        if (pieces[slot] < 0)
            return std::nullopt;
    }
    return pieces;
}

class StuckSoundTest : public RealGameTest {
protected:
    void SetUp() override
    {
        RealGameTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_picture = m_root / "tiles.jpg";
        std::vector<uint32_t> argb(size_t(Grid * Tile) * Grid * Tile);
        for (size_t i = 0; i < argb.size(); ++i) {
            const int x = int(i % (Grid * Tile)), y = int(i / (Grid * Tile));
            const auto [r, g, b] = TileColour(Grid * (y / Tile) + x / Tile);
            argb[i] = 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
        }
        ASSERT_TRUE(fw::SavePictureJPEG(*fw::PictureFromPixels(Grid * Tile, Grid * Tile, argb), m_picture.string()));
    }

    fs::path Settings() const { return m_root / "config" / "tavrine2.txt"; }

    // The player program of an application folder.
    static fs::path PlayerOf(const fs::path& executable)
    {
        return executable.parent_path().parent_path() / "lib" / "tavrine_sound_player";
    }

    // Processes now running the program at `path`.
    static int RunningProcessesOf(const fs::path& path)
    {
        int count = 0;
        for (const auto& entry : fs::directory_iterator("/proc")) {
            std::error_code error;
            const fs::path exe = fs::read_symlink(entry.path() / "exe", error);
            count += !error && exe == path;
        }
        return count;
    }

    // Waits until the game's error log holds the line, or the deadline.
    static bool WaitForLine(const GameProcess& game, const std::string& line)
    {
        const auto deadline = Clock::now() + GameDeadline;
        while (Clock::now() < deadline) {
            if (game.Errors().find(line + "\n") != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    // Starts the game with the test picture given by the open dialog's
    // hook and the window placed by the settings file. The file is laid out
    // afresh with a line the game never writes, so a file without it was
    // written by this run.
    std::unique_ptr<GameProcess> StartGame(const fs::path& executable, const std::vector<std::string>& environment)
    {
        std::ofstream(Settings()) << "#Window1Position " << WindowTop << "," << WindowLeft
                                  << "\n#UseRotation False\n#ScaleFactor 1\n#NotWrittenByTheGame 1\n";
        std::vector<std::string> extra = { "TAVRINE_TEST_OPEN_DIALOG=" + m_picture.string(),
            "TAVRINE_TEST_MESSAGES=1", "TAVRINE_TEST_SOUNDS=1" };
        extra.insert(extra.end(), environment.begin(), environment.end());
        return std::make_unique<GameProcess>(executable, m_root / "config", m_display, extra);
    }

    // Waits for the picture on the board, clicks Scramble and waits for the
    // deal: which piece lies on each slot; nullopt (with the failure
    // recorded) when either did not come.
    std::optional<std::array<int, Pieces>> Scramble(const GameProcess& game)
    {
        ScreenReader screen(m_display);
        std::array<int, Pieces> home {};
        std::iota(home.begin(), home.end(), 0);
        std::optional<std::array<int, Pieces>> board;
        for (auto deadline = Clock::now() + GameDeadline; Clock::now() < deadline && board != home;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            board = PiecesOnSlots(screen);
        }
        EXPECT_EQ(board, home) << "the picture did not show on the board\n" << game.Errors();
        if (board != home)
            return std::nullopt;
        Xdotool("mousemove " + std::to_string(WindowLeft + ScrambleX) + " " + std::to_string(WindowTop + ScrambleY)
            + " click 1");
        // A piece on every slot, not in order.
        for (auto deadline = Clock::now() + GameDeadline; Clock::now() < deadline && (!board || board == home);) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            board = PiecesOnSlots(screen);
        }
        EXPECT_TRUE(board && board != home) << "Scramble did not deal the pieces\n" << game.Errors();
        if (!board || board == home)
            return std::nullopt;
        return board;
    }

    // Drags the pieces from `first` down to `last` home, from the deal on
    // `board`, in one xdotool run. Each drag grabs a piece in its middle and
    // lets go over the middle of its home slot. Going from the highest piece
    // down keeps the pieces still to move on top: a piece created earlier
    // lies above one created later.
    void DragHome(const std::array<int, Pieces>& board, int first, int last)
    {
        std::array<int, Pieces> slotOf {};
        for (int slot = 0; slot < Pieces; ++slot)
            slotOf[board[slot]] = slot;
        auto middle = [](int slot) {
            return std::to_string(WindowLeft + Board + Tile * (slot % Grid) + Tile / 2) + " "
                + std::to_string(WindowTop + Board + Tile * (slot / Grid) + Tile / 2);
        };
        std::string drags;
        for (int piece = first; piece >= last; --piece)
            drags += " mousemove " + middle(slotOf[piece]) + " mousedown 1 mousemove " + middle(piece) + " mouseup 1";
        Xdotool(drags);
    }

    // One whole game on the real window: Scramble, every piece home, the
    // count at 25 (the game asks for the applause), `beforeQuit`, then
    // Ctrl+Q. How the program ended; the failures are recorded.
    std::string PlayWholeGame(const fs::path& executable, const std::vector<std::string>& environment,
        const std::function<void(const GameProcess&)>& beforeQuit = {})
    {
        auto game = StartGame(executable, environment);
        const std::string window = WaitForWindow(*game, "Tavrine");
        EXPECT_NE(window, "") << game->Errors();
        if (window.empty())
            return "no window";
        const auto board = Scramble(*game);
        if (!board)
            return "no deal";
        // In a few runs, so the counting passes see the count rise in steps,
        // with a Ping each time.
        for (int first = Pieces - 1; first >= 0; first -= 5)
            DragHome(*board, first, first - 4);
        EXPECT_TRUE(WaitForLine(*game, "sound: Applause.wav")) << "the count did not reach 25\n" << game->Errors();
        if (beforeQuit)
            beforeQuit(*game);
        Xdotool("windowfocus --sync " + window + " key ctrl+q");
        const std::string outcome = game->Wait();
        m_lastErrors = game->Errors();
        return outcome;
    }

    // What every finished run must show: the settings written, the Ping and
    // the applause asked for, no message to the player.
    void ExpectCleanRun(const std::string& run)
    {
        const std::string settings = ReadWholeFile(Settings());
        EXPECT_EQ(settings, "#Window1Position " + std::to_string(WindowTop) + "," + std::to_string(WindowLeft)
                + "\n#UseRotation False\n#ScaleFactor 1\n")
            << run;
        EXPECT_NE(m_lastErrors.find("sound: Ping.wav\n"), std::string::npos) << run << "\n" << m_lastErrors;
        EXPECT_EQ(m_lastErrors.find("message: "), std::string::npos) << run << "\n" << m_lastErrors;
    }

    fs::path m_picture;
};

// The issue as it was seen: the count showed 1, the Ping was asked for, and
// the game froze for good in Qt Multimedia waiting on the server. Now every
// run plays to 25 and quits with status 0, and the stuck player is gone with
// the game.
TEST_F(StuckSoundTest, ASilentSoundServerCostsTheSoundNeverTheGame)
{
    const fs::path executable = CopyApplicationFolder();
    SilentSoundServer server((m_root / "pulse").string());
    ASSERT_TRUE(server.Listening());
    const std::vector<std::string> environment = { "PULSE_SERVER=unix:" + (m_root / "pulse").string() };
    Outcomes outcomes;
    for (int run = 1; run <= 20 && !HasFailure(); ++run) {
        // Ctrl+Q comes once the player has reached the server, which keeps
        // it waiting: the game quits with its sound side stuck.
        const size_t before = server.Connections();
        ++outcomes[PlayWholeGame(executable, environment, [&](const GameProcess& game) {
            EXPECT_TRUE(server.WaitForMoreThan(before, GameDeadline)) << "the player never reached the server\n" << game.Errors();
        })];
        ExpectCleanRun("run " + std::to_string(run));
        EXPECT_EQ(RunningProcessesOf(PlayerOf(executable)), 0) << "run " << run;
    }
    EXPECT_EQ(outcomes, (Outcomes { { "exit 0", 20 } })) << m_lastErrors;
}

// The display goes while the player is stuck on the server: the game ends
// with status 1 as it does without sounds, in bounded time, and takes the
// player with it.
TEST_F(StuckSoundTest, ALostDisplayWithTheSoundServerStuckEndsWithStatusOne)
{
    const fs::path executable = CopyApplicationFolder();
    SilentSoundServer server((m_root / "pulse").string());
    ASSERT_TRUE(server.Listening());
    auto game = StartGame(executable, { "PULSE_SERVER=unix:" + (m_root / "pulse").string() });
    const std::string window = WaitForWindow(*game, "Tavrine");
    ASSERT_NE(window, "") << game->Errors();
    const auto board = Scramble(*game);
    ASSERT_TRUE(board);
    DragHome(*board, Pieces - 1, Pieces - 1);
    ASSERT_TRUE(WaitForLine(*game, "sound: Ping.wav")) << game->Errors();
    // The player has reached the server, which keeps it waiting.
    ASSERT_TRUE(server.WaitForMoreThan(0, GameDeadline)) << game->Errors();
    Xdotool("windowkill " + window);
    EXPECT_EQ(game->Wait(), "exit 1") << game->Errors();
    EXPECT_EQ(RunningProcessesOf(PlayerOf(executable)), 0);
}

// Nobody listens where the server should be: Qt finds no audio device, the
// game plays on in silence.
TEST_F(StuckSoundTest, NoSoundServerCostsTheSoundNeverTheGame)
{
    const fs::path executable = CopyApplicationFolder();
    EXPECT_EQ(PlayWholeGame(executable, { "PULSE_SERVER=unix:" + (m_root / "nobody").string() }), "exit 0")
        << m_lastErrors;
    ExpectCleanRun("no server");
    EXPECT_EQ(RunningProcessesOf(PlayerOf(executable)), 0);
}

// The player library is there but is no library: the first sound finds out,
// the player says so once, and the game goes on to 25 in silence.
TEST_F(StuckSoundTest, APlayerLibraryThatIsNoLibraryCostsTheSoundNeverTheGame)
{
    const fs::path executable = CopyApplicationFolder();
    const fs::path library = executable.parent_path().parent_path() / "lib" / "libtavrine_sound.so";
    fs::remove(library);
    std::ofstream(library) << "this is not a library\n";
    EXPECT_EQ(PlayWholeGame(executable, {}), "exit 0") << m_lastErrors;
    ExpectCleanRun("no library");
    size_t said = 0;
    for (size_t at = m_lastErrors.find("Sounds are off: "); at != std::string::npos;
         at = m_lastErrors.find("Sounds are off: ", at + 1))
        ++said;
    EXPECT_EQ(said, 1u) << m_lastErrors;
    EXPECT_NE(m_lastErrors.find(library.string() + " could not be loaded"), std::string::npos) << m_lastErrors;
    EXPECT_EQ(RunningProcessesOf(PlayerOf(executable)), 0);
}

} // namespace
