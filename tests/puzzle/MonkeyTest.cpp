/*
 * Runs long random sessions against the game and stops at the first step that leaves it
 * inconsistent. Each seed starts a fresh game with the board restored. The same number is given to
 * the fixture's Seed and to the step generator, so one seed replays a whole run. Step picks one
 * action from twenty weighted outcomes, and CheckInvariants returns an empty string or a
 * description of the first broken rule. Keys held by the last step are released before the next
 * seed.
 */
#include "tests/support/GameFixture.h"

#include <cstdlib>
#include <random>

#include "platform/CheckBox.h"
#include "platform/testsupport/InputDriver.h"

namespace gametest {
namespace {

using namespace GameRules;
namespace Input = fw::Input;

// Random play: presses, drags, double-clicks with random keys, timer ticks,
// "New", "Scramble" and option changes, in any order and anywhere in (and
// beyond) the window. After every step the game's invariants must hold. The
// timers are ticked by hand, the way the event loop would deliver them, so
// thousands of steps take seconds. A failure names its seed; set
// TAVRINE_MONKEY_SEED to replay it.
class MonkeyTest : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        StartReadyGame();
    }

    // A code counts as whole only if it equals the exact text std::to_string gives for -3 to 3, so
    // "+1", "01" or " 2" fail.
    std::string CheckInvariants()
    {
        bool timerRunning = W().Timer1()->Mode() != 0 || W().CountEm()->Mode() != 0;
        if (timerRunning && Table().ListCount() != Pieces)
            return "a timer runs over a table of " + std::to_string(Table().ListCount()) + " rows";
        for (int32_t i = 0; i < Table().ListCount(); ++i) {
            const std::string& code = Table().Cell(i, ColumnRotation);
            bool whole = false;
            for (int32_t n = -3; n <= 3; ++n)
                whole = whole || code == std::to_string(n);
            if (!whole)
                return "row " + std::to_string(i) + " has the code \"" + code + "\"";
        }
        std::string label = Label();
        bool digits = !label.empty() && label.size() <= 2
            && std::all_of(label.begin(), label.end(), [](char c) { return c >= '0' && c <= '9'; });
        // The digit check comes first and short-circuits, so std::stoi only ever sees one or two
        // digits and cannot throw.
        if (!digits || std::stoi(label) > Pieces)
            return "the label shows \"" + label + "\"";
        if (W().CountEm()->Mode() == 0 && W().Timer1()->Mode() != 0 && label != "25")
            return "counting stopped during a game at " + label;
        return "";
    }

    // These keys go through Input as real events, unlike TurnTest. Each modifier and each arrow is
    // down with chance one in three and released otherwise.
    void RandomKeys(std::mt19937_64& random)
    {
        Input::SetModifierKeys(random() % 3 == 0, random() % 3 == 0);
        for (int32_t key : { KeyLeftArrow, KeyRightArrow }) {
            if (random() % 3 == 0)
                Input::KeyDown(key);
            else
                Input::KeyUp(key);
        }
    }

    void Step(std::mt19937_64& random)
    {
        // Both bounds are included: coordinate(-22, 22) takes the remainder modulo 45, giving -22
        // to 22.
        auto coordinate = [&](int32_t low, int32_t high) {
            return low + int32_t(random() % uint64_t(high - low + 1));
        };
        // Out of twenty outcomes, drags get 4, double-clicks 3, moves near home 2, Timer1 ticks 4,
        // CountEm ticks 3, and New, Scramble, rotation and scale get 1 each.
        switch (random() % 20) {
        case 0:
        case 1:
        case 2:
        // Two times in three the press lands within 100 by 100 pixels of a random piece's top-left
        // corner, clamped to 0–864 by 0–541 so it stays in the window. The moves then roam from
        // -200 to 1100 and -200 to 800, and the release comes at the last point, or at the press
        // point when there are no moves.
        case 3: { // a drag, often of a piece, sometimes of nothing
            int32_t x = coordinate(0, 864), y = coordinate(0, 541);
            if (random() % 3 != 0) {
                auto& piece = Piece(coordinate(0, Pieces - 1));
                x = std::clamp(piece.Left() + coordinate(0, 99), 0, 864);
                y = std::clamp(piece.Top() + coordinate(0, 99), 0, 541);
            }
            Input::MouseDown(W(), x, y);
            int moves = coordinate(0, 4);
            for (int m = 0; m < moves; ++m) {
                x = coordinate(-200, 1100);
                y = coordinate(-200, 800);
                Input::MouseMove(W(), x, y);
            }
            Input::MouseUp(W(), x, y);
            break;
        }
        case 4:
        case 5:
        case 6: { // a few double-clicks with random keys on a piece in the window
            RandomKeys(random);
            auto& piece = Piece(coordinate(0, Pieces - 1));
            int32_t x = piece.Left() + coordinate(0, 99), y = piece.Top() + coordinate(0, 99);
            int clicks = coordinate(1, 5);
            // A piece whose chosen point lies outside 0–864 by 0–541 gets no double-click at all.
            for (int c = 0; c < clicks && x >= 0 && y >= 0 && x < 865 && y < 542; ++c)
                Input::DoubleClick(W(), x, y);
            break;
        }
        case 7: // a piece brought near its home, so snapping and counting act
        case 8: {
            int32_t i = coordinate(0, Pieces - 1);
            Move(i, HomeLeft(i) + coordinate(-22, 22), HomeTop(i) + coordinate(-22, 22));
            break;
        }
        case 9:
        case 10:
        case 11:
        case 12:
            // A timer is ticked only while its mode is nonzero, as the event loop delivers only
            // running timers.
            if (W().Timer1()->Mode() != 0)
                W().Timer1()->Event_Action();
            break;
        case 13:
        case 14:
        case 15:
            if (W().CountEm()->Mode() != 0)
                W().CountEm()->Event_Action();
            break;
        case 16:
            if (random() % 4 == 0) {
                W().MyNew()->Push();
                // After New the board is restored only half the time, so later Scrambles are tried
                // both with and without a board picture.
                W().Canvas1()->SetBackdrop(random() % 2 ? m_board : nullptr);
            }
            break;
        case 17:
            if (random() % 2 == 0)
                W().MyScramble()->Push();
            break;
        case 18:
            UseRotation = random() % 3 != 0;
            break;
        case 19:
            ScaleFactor = int32_t(random() % 3);
            break;
        }
    }
};

TEST_F(MonkeyTest, RandomPlayKeepsTheGameConsistent)
{
    // Seeds 1 to 3 run every time, plus one fresh seed. When TAVRINE_MONKEY_SEED is set, only its
    // value runs; strtoull turns text that is not a number into 0.
    std::vector<uint64_t> seeds = { 1, 2, 3 };
    if (const char* fixed = std::getenv("TAVRINE_MONKEY_SEED"))
        seeds = { std::strtoull(fixed, nullptr, 10) };
    else
        seeds.push_back(std::random_device {}());
    for (uint64_t seed : seeds) {
        SCOPED_TRACE("seed " + std::to_string(seed) + " (replay with TAVRINE_MONKEY_SEED=" + std::to_string(seed)
            + ")");
        NewGame();
        W().Canvas1()->SetBackdrop(m_board);
        Seed(seed);
        std::mt19937_64 random(seed);
        for (int step = 0; step < 2500; ++step) {
            Step(random);
            std::string broken = CheckInvariants();
            // ASSERT returns from the test, so the remaining seeds are skipped once any step
            // breaks a rule.
            ASSERT_EQ(broken, "") << "after step " << step;
        }
        // Releasing keys and modifiers keeps one seed's held keys out of the next seed's
        // double-clicks.
        Input::SetModifierKeys(false, false);
        Input::KeyUp(KeyLeftArrow);
        Input::KeyUp(KeyRightArrow);
    }
}

} // namespace
} // namespace gametest
