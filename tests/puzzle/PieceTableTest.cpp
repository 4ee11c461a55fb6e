/*
 * Tests that resetting the piece table rebuilds it as the same fresh rows, whatever the table held
 * before. Before each test the fixture starts a ready game. ExpectFreshTable then checks, for
 * every row, its number, an empty deal position, its grid home and an upright rotation of "0".
 * After a scramble, a reset must clear the deal and the rotation codes but leave each piece's
 * place and picture as they were.
 */
#include "tests/support/GameFixture.h"

#include "puzzle/PieceTable.h"

namespace gametest {
namespace {

using namespace GameRules;

class PieceTableTest : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        StartReadyGame();
    }

    void ExpectFreshTable()
    {
        ForEachTableRow("row", [&](int32_t i) {
            EXPECT_EQ(Table().Cell(i, ColumnRow), std::to_string(i));
            EXPECT_EQ(Table().Cell(i, ColumnPosition), "");
            // Homes lie on a five-column grid of 100-point cells starting at 20; for example, row
            // 13 gives 20 + 100*3 = 320 left and 20 + 100*2 = 220 top.
            EXPECT_EQ(Table().Cell(i, ColumnHomeLeft), std::to_string(20 + 100 * (i % 5)));
            EXPECT_EQ(Table().Cell(i, ColumnHomeTop), std::to_string(20 + 100 * (i / 5)));
            EXPECT_EQ(Table().Cell(i, ColumnRotation), "0");
        });
    }
};

TEST_F(PieceTableTest, ResetGivesTheSameTwentyFiveRowsWhateverTheTableHeld)
{
    // An empty table, a short one, one of exactly 25 rows and an overlong one must all come back
    // alike.
    for (int32_t rows : { 0, 3, 25, 40 }) {
        SCOPED_TRACE(std::to_string(rows) + " rows before");
        Table().DeleteAllRows();
        for (int32_t r = 0; r < rows; ++r) {
            Table().AddRow("junk");
            // Non-empty positions and impossible rotations that a fresh table must overwrite.
            Table().SetCell(r, ColumnPosition, "7");
            Table().SetCell(r, ColumnRotation, "-3");
        }
        ResetPieceTable();
        ExpectFreshTable();
    }
    // Row 7 lies in grid row 1, column 2.
    EXPECT_EQ(Table().Cell(7, ColumnHomeLeft), "220");
    EXPECT_EQ(Table().Cell(7, ColumnHomeTop), "120");
}

TEST_F(PieceTableTest, ResetAfterScrambleForgetsTheDealAndCodesButLeavesThePieces)
{
    // Rotation is on, so the scramble writes rotation codes that the reset must put back to "0".
    UseRotation = true;
    Scramble();
    std::vector<std::pair<int32_t, int32_t>> places;
    std::vector<std::shared_ptr<fw::Picture>> pictures;
    for (int32_t i = 0; i < Pieces; ++i) {
        places.emplace_back(Piece(i).Left(), Piece(i).Top());
        // The pictures are kept as shared pointers, so the later check compares identity: each
        // piece must hold the very same picture, not a copy.
        pictures.push_back(Piece(i).Backdrop());
    }
    ResetPieceTable();
    ExpectFreshTable();
    for (int32_t i = 0; i < Pieces; ++i) {
        EXPECT_EQ(Piece(i).Left(), places[i].first);
        EXPECT_EQ(Piece(i).Top(), places[i].second);
        EXPECT_EQ(Piece(i).Backdrop(), pictures[i]);
    }
}

} // namespace
} // namespace gametest
