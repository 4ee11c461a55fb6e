/*
 * Tests the snap rule on its own and through snap passes over a scrambled game. An upright piece
 * is pulled onto its own home when it lies no more than 20 points from it along each axis. A
 * turned piece, a piece near another slot's home, a piece too far away or a table with too few
 * rows leaves every piece where it is. Snapping keeps going after the count is complete.
 */
#include "tests/support/GameFixture.h"

#include <limits>

namespace gametest {
namespace {

using namespace GameRules;

TEST(SnapRule, ReachesExactlyTwentyPointsAlongEachAxis)
{
    struct Case {
        int32_t dx, dy;
        bool snaps;
    };
    // Each case is an offset from the home (220, 120). An offset of 20 snaps and 21 does not, with
    // each axis judged on its own, so { 20, 21 } fails on y alone.
    const Case cases[] = {
        { 0, 0, true }, { 20, -20, true }, { -20, 20, true }, { 20, 20, true }, { -20, -20, true },
        { 21, 0, false }, { 0, -21, false }, { -21, 0, false }, { 0, 21, false }, { 21, 21, false },
        { 20, 21, false }, { 1000, 0, false }, { -100, -100, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        EXPECT_EQ(SnapsHome(220 + c.dx, 120 + c.dy, "220", "120", "0"), c.snaps);
    }
}

TEST(SnapRule, OnlyTheNumberZeroIsUpright)
{
    // "0.5" also fails: a code that is not the number zero counts as turned.
    for (const char* code : { "1", "2", "3", "-1", "-2", "-3", "0.5" })
        EXPECT_FALSE(SnapsHome(220, 120, "220", "120", code)) << code;
    // "Val" reads these as zero, and snapping compares numbers.
    for (const char* code : { "0", "-0", "00", "" })
        EXPECT_TRUE(SnapsHome(220, 120, "220", "120", code)) << '"' << code << '"';
}

TEST(SnapRule, FarPositionsNeitherOverflowNorSnap)
{
    // Taking 220 from int32_t's minimum falls outside int32_t's range, so the rule must reach "no"
    // without that overflow.
    constexpr int32_t big = std::numeric_limits<int32_t>::max();
    constexpr int32_t small = std::numeric_limits<int32_t>::min();
    EXPECT_FALSE(SnapsHome(big, 120, "220", "120", "0"));
    EXPECT_FALSE(SnapsHome(small, small, "220", "120", "0"));
}

class SnapTest : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        StartReadyGame();
        // After the scramble every piece lies exactly on some slot's home.
        Scramble();
    }
    // Where slot j's piece went, so tests can work with a known piece.
    int32_t PieceOnSlot(int32_t j) { return Slots[size_t(j)]; }
};

TEST_F(SnapTest, AnUprightPieceNearItsHomeIsPulledOntoIt)
{
    // Exactly 20 points off on both axes, the edge of reach, in opposite directions for the two
    // pieces.
    Move(7, HomeLeft(7) + 20, HomeTop(7) - 20);
    Move(9, HomeLeft(9) - 20, HomeTop(9) + 20);
    SnapPass();
    EXPECT_EQ(Piece(7).Left(), HomeLeft(7));
    EXPECT_EQ(Piece(7).Top(), HomeTop(7));
    EXPECT_EQ(Piece(9).Left(), HomeLeft(9));
    EXPECT_EQ(Piece(9).Top(), HomeTop(9));
}

TEST_F(SnapTest, OnePointTooFarStaysPut)
{
    // 21 points off on a single axis, with the other axis exact, is enough to stay put.
    Move(7, HomeLeft(7) + 21, HomeTop(7));
    Move(9, HomeLeft(9), HomeTop(9) - 21);
    SnapPass();
    EXPECT_EQ(Piece(7).Left(), HomeLeft(7) + 21);
    EXPECT_EQ(Piece(9).Top(), HomeTop(9) - 21);
}

TEST_F(SnapTest, ATurnedPieceNeverSnapsAndStaysWhereItIsPut)
{
    for (const char* code : { "1", "2", "3", "-1", "-2", "-3" }) {
        SCOPED_TRACE(code);
        Table().SetCell(7, ColumnRotation, code);
        // Three points off, well within reach, so only the turn can stop the snap.
        Move(7, HomeLeft(7) + 3, HomeTop(7) + 3);
        SnapPass();
        EXPECT_EQ(Piece(7).Left(), HomeLeft(7) + 3);
        // Set down exactly on its home, a turned piece is left there and is not pushed away.
        Move(7, HomeLeft(7), HomeTop(7));
        SnapPass();
        EXPECT_EQ(Piece(7).Left(), HomeLeft(7));
        EXPECT_EQ(Piece(7).Top(), HomeTop(7));
    }
}

TEST_F(SnapTest, APieceIsNeverPulledOntoAnotherSlot)
{
    // Piece 7 near slot 8's home; slot 8 is 100 points right of 7's.
    Move(7, HomeLeft(8) + 5, HomeTop(8) + 5);
    SnapPass();
    EXPECT_EQ(Piece(7).Left(), HomeLeft(8) + 5);
    EXPECT_EQ(Piece(7).Top(), HomeTop(8) + 5);
}

// A piece dealt onto another slot's home is 100 or more points from its own, so it stays; a piece
// dealt onto its own slot is already exactly home.
TEST_F(SnapTest, PiecesDealtOntoOtherSlotsStayAndOwnSlotsAreKept)
{
    std::vector<std::pair<int32_t, int32_t>> before;
    for (int32_t i = 0; i < Pieces; ++i)
        before.emplace_back(Piece(i).Left(), Piece(i).Top());
    SnapPass();
    for (int32_t i = 0; i < Pieces; ++i) {
        EXPECT_EQ(Piece(i).Left(), before[i].first);
        EXPECT_EQ(Piece(i).Top(), before[i].second);
    }
}

TEST_F(SnapTest, SnappingGoesOnAfterTheCountReachesTwentyFive)
{
    Solve();
    CountPass();
    ASSERT_EQ(Label(), "25");
    // The counting timer has stopped (mode 0) while the snapping timer keeps running (mode 2).
    ASSERT_EQ(W().CountEm()->Mode(), 0);
    EXPECT_EQ(W().Timer1()->Mode(), 2);
    // 15 and 11 points off, both within the 20-point reach.
    Move(13, HomeLeft(13) - 15, HomeTop(13) + 11);
    SnapPass();
    EXPECT_EQ(Piece(13).Left(), HomeLeft(13));
    EXPECT_EQ(Piece(13).Top(), HomeTop(13));
}

TEST_F(SnapTest, AHalfBuiltTableSkipsThePass)
{
    Move(7, HomeLeft(7) + 5, HomeTop(7));
    Table().DeleteAllRows();
    // Only 12 rows, fewer than the pieces: the pass must neither throw nor snap piece 7, though it
    // lies within reach.
    for (int32_t i = 0; i < 12; ++i)
        Table().AddRow(std::to_string(i));
    EXPECT_NO_THROW(SnapPass());
    EXPECT_EQ(Piece(7).Left(), HomeLeft(7) + 5);
}

} // namespace
} // namespace gametest
