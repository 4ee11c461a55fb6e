/*
 * Tests turning pieces by double-click, with each expectation read back from the table's rotation
 * column as text and from each piece's picture. The fixture sets the keyboard straight through
 * fw::Keyboard and then calls a piece's double-click handler, so no real events are involved. The
 * tests expect these rules: the right arrow or Alt turns clockwise to code plus one, and the left
 * arrow or Ctrl turns counter-clockwise to minus one; clockwise wins when both are held. Codes
 * stay within -3 to 3 and wrap to 0 only at a full turn. Nothing turns before a game, after New,
 * with rotation off, or on a table short of rows.
 */
#include "tests/support/GameFixture.h"

#include <array>

namespace gametest {
namespace {

using namespace GameRules;

// Turning by double-click, with the keyboard state set directly; the whole
// game test drives the same through real key and mouse events.
class TurnTest : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        StartReadyGame();
    }

    void DoubleClick(int32_t i) { Piece(i).Event_DoubleClick(50, 50); }
    // The parameters come in the same order as the Case fields below: right, option, left,
    // control. The state is reset first so that a key held in one case does not linger into the
    // next; the arrows are set as keys and Alt and Ctrl as modifiers.
    void Keys(bool right, bool option, bool left, bool control)
    {
        fw::Keyboard::ResetState();
        fw::Keyboard::SetKeyDown(KeyRightArrow, right);
        fw::Keyboard::SetKeyDown(KeyLeftArrow, left);
        fw::Keyboard::SetModifiers(option, control);
    }
    // Rotation is switched on before Scramble, so this deal may hand out turned pieces, unlike a
    // deal made with rotation off.
    void StartRotatingGame()
    {
        UseRotation = true;
        Scramble();
    }
    // Snapshot of every code, and of every picture by identity.
    std::vector<std::string> Codes()
    {
        std::vector<std::string> codes;
        for (int32_t i = 0; i < Pieces; ++i)
            codes.push_back(Code(i));
        return codes;
    }
    // The pictures are compared as shared pointers, that is by identity, so any turn that installs
    // a new picture shows up even if its pixels look the same.
    std::vector<std::shared_ptr<fw::Picture>> Pictures()
    {
        std::vector<std::shared_ptr<fw::Picture>> pictures;
        for (int32_t i = 0; i < Pieces; ++i)
            pictures.push_back(Piece(i).Backdrop());
        return pictures;
    }
};

// There are three ways to be outside a running rotating game. In the first, rotation is on but
// nothing is dealt. In the second, a scrambled game has been ended by New. In the third, a game is
// dealt but rotation is off.
TEST_F(TurnTest, NothingTurnsOutsideARunningGameWithRotation)
{
    struct Case {
        const char* what;
        bool rotation;
        bool scramble;
        bool newAfter;
    };
    for (Case c : { Case { "before Scramble", true, false, false }, Case { "after New", true, true, true },
             Case { "rotation off", false, true, false } }) {
        SCOPED_TRACE(c.what);
        NewGame();
        // NewGame clears the board's backdrop, as NewGameTest checks, so it is set back before
        // Scramble.
        W().Canvas1()->SetBackdrop(m_board);
        UseRotation = true;
        if (c.scramble)
            Scramble();
        if (c.newAfter)
            NewGame();
        UseRotation = c.rotation;
        auto codes = Codes();
        auto pictures = Pictures();
        // The first set is the right arrow alone; the second is Alt, the left arrow and Ctrl
        // together, so both directions and both kinds of key are tried on every piece.
        for (auto keys : { std::array { true, false, false, false }, std::array { false, true, true, true } }) {
            Keys(keys[0], keys[1], keys[2], keys[3]);
            for (int32_t i = 0; i < Pieces; ++i)
                DoubleClick(i);
        }
        EXPECT_EQ(Codes(), codes);
        EXPECT_EQ(Pictures(), pictures);
    }
}

TEST_F(TurnTest, WithNoTurningKeyHeldNothingChanges)
{
    StartRotatingGame();
    auto codes = Codes();
    auto pictures = Pictures();
    Keys(false, false, false, false);
    fw::Keyboard::SetKeyDown(125, true); // down arrow: not a turning key
    for (int32_t i = 0; i < Pieces; ++i)
        DoubleClick(i);
    EXPECT_EQ(Codes(), codes);
    EXPECT_EQ(Pictures(), pictures);
}

// The last three cases mix directions, and each of them expects 1: any clockwise input beats any
// counter-clockwise one.
TEST_F(TurnTest, EachKeyTurnsItsWayAndClockwiseWins)
{
    struct Case {
        const char* what;
        bool right, option, left, control;
        int32_t turn;
    };
    const Case cases[] = {
        { "right arrow", true, false, false, false, 1 },
        { "Alt", false, true, false, false, 1 },
        { "left arrow", false, false, true, false, -1 },
        { "Ctrl", false, false, false, true, -1 },
        { "Alt and Ctrl", false, true, false, true, 1 },
        { "both arrows", true, false, true, false, 1 },
        { "left arrow and Alt", false, true, true, false, 1 },
    };
    StartRotatingGame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every code is reset to "0" before each case, so the expected "1" or "-1" is exactly one
        // step and leftovers from the previous case cannot hide a wrong turn.
        for (int32_t i = 0; i < Pieces; ++i)
            Table().SetCell(i, ColumnRotation, "0");
        Keys(c.right, c.option, c.left, c.control);
        DoubleClick(12);
        EXPECT_EQ(Code(12), c.turn == 1 ? "1" : "-1");
        // Only the piece clicked turns.
        for (int32_t i = 0; i < Pieces; ++i) {
            if (i != 12) {
                EXPECT_EQ(Code(i), "0");
            }
        }
    }
}

// The counter-clockwise way begins where the clockwise one ended, at code "0", so the two ways
// share one starting point.
TEST_F(TurnTest, FourTurnsComeBackUprightThroughEveryCode)
{
    // Scrambled without rotation every piece starts upright; ticking "Rotate"
    // during the game brings turning by double-click.
    const int32_t piece = 3;
    Scramble();
    UseRotation = true;
    ASSERT_EQ(Code(piece), "0");
    ASSERT_EQ(ComparePieceWithTile(Piece(piece).Backdrop().get(), piece, 0), "");

    struct Way {
        const char* what;
        bool clockwise;
        std::vector<std::string> codes;
    };
    for (const Way& way : { Way { "clockwise", true, { "1", "2", "3", "0" } },
             Way { "counter-clockwise", false, { "-1", "-2", "-3", "0" } } }) {
        SCOPED_TRACE(way.what);
        Keys(way.clockwise, false, !way.clockwise, false);
        for (int32_t step = 0; step < 4; ++step) {
            DoubleClick(piece);
            EXPECT_EQ(Code(piece), way.codes[size_t(step)]);
            // On the fourth step turns is 4 or -4 while the code already reads "0", so the picture
            // is checked against four quarter turns.
            int32_t turns = way.clockwise ? step + 1 : -(step + 1);
            EXPECT_EQ(ComparePieceWithTile(Piece(piece).Backdrop().get(), piece, turns), "");
        }
    }
}

// A code keeps its sign until it passes 0. For example, "-3" turned clockwise gives "-2", not "1",
// and "-1" turned clockwise gives "0". Only "3" clockwise and "-3" counter-clockwise complete a
// turn and come back to "0".
TEST_F(TurnTest, CodesWrapOnlyAtAFullTurn)
{
    StartRotatingGame();
    struct Case {
        const char* before;
        bool clockwise;
        const char* after;
    };
    for (Case c : { Case { "3", true, "0" }, Case { "-1", true, "0" }, Case { "-3", true, "-2" },
             Case { "-3", false, "0" }, Case { "1", false, "0" }, Case { "0", false, "-1" },
             Case { "-2", false, "-3" }, Case { "2", true, "3" } }) {
        SCOPED_TRACE(std::string(c.before) + (c.clockwise ? " clockwise" : " counter-clockwise"));
        Table().SetCell(6, ColumnRotation, c.before);
        Keys(c.clockwise, false, !c.clockwise, false);
        DoubleClick(6);
        EXPECT_EQ(Code(6), c.after);
    }
}

// With the backdrop removed, Alt takes the code from 0 to 1, then two Ctrl double-clicks take it
// to 0 and then -1; the picture must stay absent throughout.
TEST_F(TurnTest, APieceWithoutPictureTurnsItsCodeOnly)
{
    StartRotatingGame();
    Piece(8).SetBackdrop(nullptr);
    Table().SetCell(8, ColumnRotation, "0");
    Keys(false, true, false, false);
    DoubleClick(8);
    EXPECT_EQ(Piece(8).Backdrop(), nullptr);
    EXPECT_EQ(Code(8), "1");
    Keys(false, false, false, true);
    DoubleClick(8);
    DoubleClick(8);
    EXPECT_EQ(Piece(8).Backdrop(), nullptr);
    EXPECT_EQ(Code(8), "-1");
}

// The table keeps only 10 of its rows. Piece 4 has a row and piece 20 does not; neither
// double-click may throw, change any picture or add a row.
TEST_F(TurnTest, AHalfBuiltTableTurnsNothing)
{
    StartRotatingGame();
    Table().DeleteAllRows();
    for (int32_t i = 0; i < 10; ++i)
        Table().AddRow(std::to_string(i));
    auto pictures = Pictures();
    Keys(true, false, false, false);
    EXPECT_NO_THROW(DoubleClick(4));
    EXPECT_NO_THROW(DoubleClick(20));
    EXPECT_EQ(Pictures(), pictures);
    EXPECT_EQ(Table().ListCount(), 10);
}

} // namespace
} // namespace gametest
