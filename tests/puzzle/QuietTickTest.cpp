// The timers of a game nobody touches: a tick moves nothing and allocates
// nothing, yet every change the player or the game makes is still seen by
// the next pass; and a drag moves its piece once per mouse move.
#include "tests/support/GameFixture.h"

#include "platform/Control.h"
#include "platform/testsupport/CountedAllocations.h"
#include "platform/testsupport/InputDriver.h"
#include "platform/testsupport/WidgetActivity.h"

namespace {

using namespace GameRules;
using gametest::Pieces;
namespace Input = fw::Input;

class QuietTickTest : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        StartReadyGame();
        Scramble();
    }
    int32_t PieceOnSlot(int32_t j) { return Slots[size_t(j)]; }
    // Counting runs while its timer does: it stops at 25.
    void Tick()
    {
        SnapPass();
        if (W().CountEm()->Mode() != 0)
            CountPass();
    }
    // The first passes after a change, then ten more with the widget work
    // (places changed, widgets drawn) and the allocations they made.
    std::pair<int, uint64_t> QuietPasses()
    {
        Tick();
        fw::WidgetActivity::PaintPending();
        fw::WidgetActivity activity;
        const uint64_t before = fw::AllocationsSoFar();
        for (int i = 0; i < 10; ++i)
            Tick();
        fw::WidgetActivity::PaintPending();
        return { activity.GeometryChanges() + activity.Draws(), fw::AllocationsSoFar() - before };
    }
};

TEST_F(QuietTickTest, ATickOfAnUntouchedGameMovesDrawsAndAllocatesNothing)
{
    auto [work, allocations] = QuietPasses();
    EXPECT_EQ(work, 0) << "scrambled";
    EXPECT_EQ(allocations, 0u) << "scrambled";

    Solve();
    std::tie(work, allocations) = QuietPasses();
    EXPECT_EQ(Label(), "25");
    EXPECT_EQ(work, 0) << "solved";
    EXPECT_EQ(allocations, 0u) << "solved";
    // Every pass still yields once for every piece.
    const uint64_t yields = fw::BackgroundTaskYieldCount();
    SnapPass();
    EXPECT_EQ(fw::BackgroundTaskYieldCount() - yields, uint64_t(Pieces));
}

TEST_F(QuietTickTest, APieceExactlyHomeStaysButOnePointOffStillSnaps)
{
    Solve();
    QuietPasses();
    // Dropped one point off its home after the board had settled.
    Move(7, HomeLeft(7) + 1, HomeTop(7));
    fw::WidgetActivity activity;
    SnapPass();
    EXPECT_EQ(Piece(7).Left(), HomeLeft(7));
    EXPECT_EQ(Piece(7).Top(), HomeTop(7));
    EXPECT_EQ(activity.GeometryChanges(), 1) << "one piece moved once";
    Move(12, HomeLeft(12), HomeTop(12) - 20);
    SnapPass();
    EXPECT_EQ(Piece(12).Top(), HomeTop(12));
    activity.Reset();
    SnapPass();
    EXPECT_EQ(activity.GeometryChanges(), 0);
}

TEST_F(QuietTickTest, ATurnOrATableResetIsSeenByTheNextPasses)
{
    // A turned piece lying near its home neither snaps nor counts.
    MakeCorrect(24);
    Table().SetCell(24, ColumnRotation, "1");
    Move(24, HomeLeft(24) + 4, HomeTop(24) - 4);
    QuietPasses();
    EXPECT_EQ(Piece(24).Left(), HomeLeft(24) + 4);
    EXPECT_EQ(Label(), "24");
    // Turned upright by the table alone, it snaps and counts.
    Table().SetCell(24, ColumnRotation, "0");
    SnapPass();
    EXPECT_EQ(Piece(24).Left(), HomeLeft(24));
    CountPass();
    EXPECT_EQ(Label(), "25");
}

TEST_F(QuietTickTest, APieceGivenAnotherIndexIsNoLongerThatPiece)
{
    QuietPasses();
    auto piece = W().Snaps(5);
    ASSERT_TRUE(piece);
    piece->SetIndex(30);
    EXPECT_EQ(W().Snaps(5), nullptr);
    EXPECT_EQ(W().Snaps(30), piece);
    EXPECT_THROW(SnapPass(), fw::NilObjectException);
    piece->SetIndex(5);
    EXPECT_EQ(W().Snaps(5), piece);
    // A piece made later under the same name and index does not take the
    // place of the one made with the window.
    auto first = W().Snaps(0);
    auto late = W().New<Window1Snaps>();
    late->Constructor();
    EXPECT_EQ(late->Index(), 0);
    EXPECT_EQ(W().Snaps(0), first);
}

TEST_F(QuietTickTest, ADragMovesThePieceOncePerMouseMove)
{
    const int32_t k = PieceOnSlot(12);
    const int32_t x = Piece(k).Left() + 50, y = Piece(k).Top() + 50;
    Input::MouseDown(W(), x, y);
    fw::WidgetActivity activity;
    for (int step = 1; step <= 10; ++step)
        Input::MouseMove(W(), x + 2 * step, y + step);
    EXPECT_EQ(activity.GeometryChanges(), 10);
    EXPECT_EQ(Piece(k).Left(), x + 20 - 50);
    EXPECT_EQ(Piece(k).Top(), y + 10 - 50);
    Input::MouseUp(W(), x + 20, y + 10);
}

} // namespace
