// The game's handlers of the main window: "Scramble", "New", and the two
// timers that snap pieces home and count the solved ones.
#include "puzzle/Window1.h"

#include "module/Globals.h"
#include "platform/Application.h"
#include "platform/Control.h"
#include "platform/Exceptions.h"
#include "platform/Graphics.h"
#include "platform/Picture.h"
#include "puzzle/Counting.h"
#include "puzzle/DraggableCanvas.h"
#include "puzzle/GameRules.h"
#include "puzzle/PictureLoading.h"
#include "puzzle/PicturePlugins.h"
#include "puzzle/PieceTable.h"
#include "puzzle/Scrambling.h"

using namespace GameRules;

namespace {

// With "Retina" ticked a piece is cut from a capture twice its side and
// halved, so a screen of two pixels a point keeps its detail. No capture
// leaves the piece blank rather than stopping the whole scramble.
std::shared_ptr<fw::Picture> ScaledCapture(int32_t left, int32_t top)
{
    auto capture = ScreenshotRectMBS(left, top, 2 * TileSize, 2 * TileSize);
    if (!capture)
        return nullptr;
    auto piece = fw::NewPicture(TileSize, TileSize, 32);
    piece->GetGraphics()->DrawPicture(capture, 0, 0, TileSize, TileSize, 0, 0, 2 * TileSize, 2 * TileSize);
    return piece;
}

} // namespace

void Window1::MyScramble_Action(fw::PushButton&)
{
    ResetPieceTable();

    // The cut takes what the screen shows over each tile: the board picture,
    // with the pieces still transparent above it. The branch is chosen once;
    // only exactly 1 means plain captures (0 from a settings file without the
    // line cuts like "Retina").
    const bool plainCapture = ScaleFactor == 1;
    for (int32_t r = 0; r < GridSize; ++r) {
        for (int32_t c = 0; c < GridSize; ++c) {
            int32_t i = GridSize * r + c;
            auto window = Window1Instance();
            int32_t left = window->Left() + BoardOrigin + TileSize * c;
            int32_t top = window->Top() + BoardOrigin + TileSize * r;
            auto& piece = fw::Deref(Snaps(i), "Snaps");
            if (plainCapture)
                piece.SetBackdrop(ScreenshotRectMBS(left, top, TileSize, TileSize));
            else
                piece.SetBackdrop(ScaledCapture(left, top));
            fw::BackgroundTaskYield();
        }
    }

    fw::Deref(Canvas1(), "Canvas1").SetBackdrop(nullptr);
    ScramblePieces();

    auto& scramble = fw::Deref(MyScramble(), "MyScramble");
    scramble.SetEnabled(false);
    scramble.SetDefault(false);
    fw::Deref(MyNew(), "MyNew").SetDefault(true);
    fw::Deref(Timer1(), "Timer1").SetMode(2);
    fw::Deref(CountEm(), "CountEm").SetMode(2);
}

void Window1::Timer1_Action(fw::Timer&)
{
    // Nothing the pass reads (the table, the pieces and their places) has
    // changed since a whole pass that moved nothing: this one would move
    // nothing either, so it reads nothing. A tick of a game nobody touches
    // costs no more than that.
    const uint64_t changes = fw::ControlChangeCount();
    if (m_settled.SnapAt == changes) {
        for (int32_t i = 0; i < PieceCount; ++i)
            fw::BackgroundTaskYield();
        return;
    }
    auto& table = fw::Deref(LB1(), "LB1");
    // The table is rebuilt row by row; a pass over a partial table would read
    // rows that are not there, so it waits for the next tick instead.
    if (table.ListCount() < PieceCount)
        return;
    // The table keeps each cell's number once read, so the homes, which only
    // a reset changes, are not parsed again on every pass. A piece already
    // home is set to the place it has, which costs nothing.
    for (int32_t i = 0; i < PieceCount; ++i) {
        auto piece = Snaps(i);
        auto& snap = fw::Deref(piece, "Snaps");
        if (NearHome(snap.Left(), snap.Top(), table.CellValue(i, ColumnHomeLeft), table.CellValue(i, ColumnHomeTop))
            && IsUpright(table.CellValue(i, ColumnRotation))) {
            snap.SetLeft(fw::ToInt32(table.CellValue(i, ColumnHomeLeft)));
            snap.SetTop(fw::ToInt32(table.CellValue(i, ColumnHomeTop)));
        }
        fw::BackgroundTaskYield();
    }
    if (fw::ControlChangeCount() == changes)
        m_settled.SnapAt = changes;
}

void Window1::CountEm_Action(fw::Timer&)
{
    CountCorrectPieces();
}

void Window1::MyNew_Action(fw::PushButton&)
{
    ResetPieceTable();
    fw::Deref(Canvas1(), "Canvas1").SetBackdrop(nullptr);
    fw::Deref(Canvas2(), "Canvas2").SetBackdrop(nullptr);
    Window1Instance()->Refresh(true);

    LoadPuzzlePicture();

    auto& table = fw::Deref(LB1(), "LB1");
    for (int32_t i = 0; i < PieceCount; ++i) {
        auto& piece = fw::Deref(Snaps(i), "Snaps");
        piece.SetBackdrop(nullptr);
        piece.SetLeft(fw::ToInt32(fw::Val(table.Cell(i, ColumnHomeLeft))));
        piece.SetTop(fw::ToInt32(fw::Val(table.Cell(i, ColumnHomeTop))));
        fw::BackgroundTaskYield();
    }
    Window1Instance()->Refresh(true);

    auto& scramble = fw::Deref(MyScramble(), "MyScramble");
    fw::Deref(MyNew(), "MyNew").SetDefault(false);
    scramble.SetDefault(true);
    scramble.SetEnabled(true);
    fw::Deref(MyCorrect(), "MyCorrect").SetText("0");
    fw::Deref(Timer1(), "Timer1").SetMode(0);
    fw::Deref(CountEm(), "CountEm").SetMode(0);
}
