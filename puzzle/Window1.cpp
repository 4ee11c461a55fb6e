/*
 * Builds the puzzle's main window: menu bar and window properties, then the controls with their
 * frames, tab order, parents and handlers, and the accessors that look each control up by name.
 * The 25 pieces share the name "Snaps" as one control array indexed by piece number, and the
 * counting and turning code reaches them, the piece table and the timers through these accessors.
 * The open, move and close handlers carry the window's place and the settings through globals, and
 * the two check boxes copy the rotation and scale settings both ways.
 */
#include "puzzle/Window1.h"

#include "module/Globals.h"
#include "platform/PropertyPresets.h"
#include "puzzle/GameRules.h"
#include "puzzle/PictureLoading.h"
#include "puzzle/Win1MenuBar.h"

using fw::ControlFrame;
using fw::PropertyList;

namespace {

// The scratch area's label: three words, two carriage returns between each.
const std::string ScratchText = "Work\r\rScratch\r\rArea";
// The spacing puts each heading word over one of the table's five columns.
const std::string TableHeading =
    "        Row          Position         x pos             y pos         rotation";

// The main window's lists carry the control's name; everything but the
// pieces and the board keeps its left and top edges.
ControlFrame Named(const std::string& name, int32_t left, int32_t top, int32_t width, int32_t height,
    int32_t tabIndex, const std::string& parent = "", bool lockLeftTop = true)
{
    // Field order must follow ControlFrame's declaration.
    return { left, top, width, height, tabIndex, lockLeftTop, parent, name };
}

} // namespace

// A piece starts one point up and left of its home slot. Piece 7: HomeLeft is 20 + 100 * (7 % 5) =
// 220 and HomeTop is 20 + 100 * (7 / 5) = 120, so its frame starts at (219, 119). Pieces lie in
// Rectangle1, use their index as tab index and are not locked to their left and top edges.
fw::PropertyList PieceProperties(int32_t i)
{
    using namespace GameRules;
    auto list = fw::CanvasProperties(Named("Snaps", HomeLeft(i) - 1, HomeTop(i) - 1, TileSize, TileSize, i,
        "Rectangle1", false));
    list.Int("Index", i);
    return list;
}

// The index is set before the base constructor runs, so the control is already in its place in the
// array when that runs.
void Window1Snaps::Constructor(int32_t index)
{
    SetIndex(index);
    RectControl::Constructor();
}

// Without an index the piece takes piece 0's properties and index, and adds itself to its window
// under "Snaps" before the base constructor runs; GetWindow must already return a window.
void Window1Snaps::Constructor()
{
    fw::RuntimeMassPropertySetter(*this, PieceProperties(0));
    SetIndex(0);
    auto self = std::static_pointer_cast<fw::Control>(shared_from_this());
    fw::Deref(GetWindow(), "window").AddControl(self, "Snaps");
    RectControl::Constructor();
}

std::shared_ptr<Window1> Window1Instance()
{
    return fw::ImplicitInstance<Window1>(Window1::FullClassName);
}

std::shared_ptr<fw::Rectangle> Window1::Rectangle1() const { return ControlAs<fw::Rectangle>("Rectangle1"); }
// An index in the range of the remembered pieces is looked up with the entry found earlier; any
// other index falls back to a lookup by name and index with a checked cast.
std::shared_ptr<DraggableCanvas> Window1::Snaps(int32_t index) const
{
    if (index >= 0 && size_t(index) < m_snapsFound.size())
        return ControlAs("Snaps", index, m_snapsFound[size_t(index)]);
    return fw::RuntimeCheckCast<DraggableCanvas>(ControlByNameIndex("Snaps", index));
}
std::shared_ptr<fw::Label> Window1::Label2() const { return ControlAs<fw::Label>("Label2"); }
std::shared_ptr<fw::Canvas> Window1::Canvas1() const { return ControlAs<fw::Canvas>("Canvas1"); }
// These four controls are read on every timer pass, so they are looked up through remembered
// entries like the pieces.
std::shared_ptr<fw::PushButton> Window1::MyScramble() const { return ControlAs("MyScramble", m_myScrambleFound); }
std::shared_ptr<fw::Listbox> Window1::LB1() const { return ControlAs("LB1", m_lb1Found); }
std::shared_ptr<fw::Label> Window1::Label1() const { return ControlAs<fw::Label>("Label1"); }
std::shared_ptr<fw::Rectangle> Window1::Rectangle2() const { return ControlAs<fw::Rectangle>("Rectangle2"); }
std::shared_ptr<fw::Canvas> Window1::Canvas2() const { return ControlAs<fw::Canvas>("Canvas2"); }
std::shared_ptr<fw::Timer> Window1::Timer1() const { return ControlAs<fw::Timer>("Timer1"); }
std::shared_ptr<fw::PushButton> Window1::MyNew() const { return ControlAs<fw::PushButton>("MyNew"); }
std::shared_ptr<fw::CheckBox> Window1::CB1() const { return ControlAs<fw::CheckBox>("CB1"); }
std::shared_ptr<fw::Label> Window1::MyCorrect() const { return ControlAs("MyCorrect", m_myCorrectFound); }
std::shared_ptr<fw::Timer> Window1::CountEm() const { return ControlAs("CountEm", m_countEmFound); }
std::shared_ptr<fw::CheckBox> Window1::CB2() const { return ControlAs<fw::CheckBox>("CB2"); }

std::shared_ptr<fw::MenuItem> Window1::HelpMenu() const { return MenuItemAs<fw::MenuItem>("HelpMenu"); }
std::shared_ptr<fw::AppleMenuItem> Window1::HelpAboutBox() const { return MenuItemAs<fw::AppleMenuItem>("HelpAboutBox"); }
std::shared_ptr<fw::MenuItem> Window1::HelpShowHelp() const { return MenuItemAs<fw::MenuItem>("HelpShowHelp"); }
std::shared_ptr<fw::MenuBar> Window1::CheckforUpdateMenu() const { return MenuItemAs<fw::MenuBar>("CheckforUpdateMenu"); }
std::shared_ptr<fw::MenuItem> Window1::CheckforUpdateCheckNow() const { return MenuItemAs<fw::MenuItem>("CheckforUpdateCheckNow"); }
std::shared_ptr<fw::MenuItem> Window1::FileMenu() const { return MenuItemAs<fw::MenuItem>("FileMenu"); }
std::shared_ptr<fw::QuitMenuItem> Window1::FileQuit() const { return MenuItemAs<fw::QuitMenuItem>("FileQuit"); }
std::shared_ptr<fw::MenuItem> Window1::UntitledSeparator() const { return MenuItemAs<fw::MenuItem>("UntitledSeparator"); }
std::shared_ptr<fw::MenuItem> Window1::FilePrintHelp() const { return MenuItemAs<fw::MenuItem>("FilePrintHelp"); }

void Window1::Layout()
{
    // The menu bar is set before the window's properties.
    SetMenuBar(Win1MenuBarInstance());
    fw::RuntimeMassPropertySetter(*this, fw::WindowProperties("Tavrine", GameRules::WindowWidth, GameRules::WindowHeight, 0, true));
}

void Window1::CreateControls()
{
    // The two halves run in this order, which fixes the order in which the controls are added.
    CreateControls0();
    CreateControls1();
}

void Window1::CreateControls0()
{
    Place<fw::Rectangle>("Rectangle1", fw::FramedRectangleProperties(Named("Rectangle1", 19, 19, 601, 502, 14)));

    // The pieces form one control array: each constructor takes its index.
    for (int32_t i = 0; i < GameRules::PieceCount; ++i) {
        // Each piece is built with its index, added under the shared name, and only then given its
        // frame and properties.
        auto piece = New<Window1Snaps>();
        piece->Constructor(i);
        AddControl(piece, "Snaps");
        fw::RuntimeMassPropertySetter(*piece, PieceProperties(i));
    }

    Place<fw::Label>("Label2", fw::TextSize { 18 },
        fw::LabelProperties(Named("Label2", 518, 19, 100, 400, 25, "Rectangle1"), ScratchText, "System", true, 1, false));
    using GameRules::BoardOrigin, GameRules::BoardSize;
    // The board canvas covers the 5 by 5 home slots: 500 points square from (20, 20).
    Place<fw::Canvas>("Canvas1",
        fw::CanvasProperties(Named("Canvas1", BoardOrigin, BoardOrigin, BoardSize, BoardSize, 26, "Rectangle1", false)));
    Place<fw::PushButton>("MyScramble", fw::ButtonProperties(Named("MyScramble", 694, 287, 100, 20, 1), "Scramble", true),
        &Window1::MyScramble_Action);

    // Its left edge of 888 lies beyond the 865-point content width, as does the heading label's.
    PropertyList lb = fw::ControlProperties(Named("LB1", 888, 134, 436, 406, 7));
    // Five columns, in the order of GameRules' Column constants: row, position, home left, home
    // top, rotation code.
    lb.Int("ColumnCount", 5).Text("ColumnWidths", "").Bool("HasHeading", false).Int("HeadingIndex", -1)
        .Text("InitialValue", "").Bool("Border", true).Bool("ScrollBarVertical", true)
        .Bool("ScrollbarHorizontal", false).Bool("AutoHideScrollbars", true)
        .Int("GridLinesHorizontal", 2).Int("GridLinesVertical", 2).Int("DefaultRowHeight", -1)
        .Int("_ScrollWidth", -1).Int("_ScrollOffset", 0).Int("SelectionType", 0)
        .Bool("RequiresSelection", false).Bool("Hierarchical", false).Bool("EnableDrag", false)
        .Bool("EnableDragReorder", false).Bool("ColumnsResizable", false).Bool("UseFocusRing", true);
    fw::FontProperties(lb, "System", false);
    Place<fw::Listbox>("LB1", fw::NoDataBinding(lb));
}

void Window1::CreateControls1()
{
    Place<fw::Label>("Label1",
        fw::LabelProperties(Named("Label1", 888, 115, 436, 20, 8), TableHeading, "System", true, 0, false));
    Place<fw::Rectangle>("Rectangle2", fw::FramedRectangleProperties(Named("Rectangle2", 643, 19, 200, 200, 12)));
    using GameRules::AnswerSize;
    // The answer view fills Rectangle2 exactly, both 200 points square at (643, 19).
    Place<fw::Canvas>("Canvas2", fw::CanvasProperties(Named("Canvas2", 643, 19, AnswerSize, AnswerSize, 0, "Rectangle2")));
    // The snapping timer ticks every 50 ms.
    Place<fw::Timer>("Timer1", fw::TimerProperties("Timer1", 50), &Window1::Timer1_Action);
    Place<fw::PushButton>("MyNew", fw::ButtonProperties(Named("MyNew", 694, 333, 100, 20, 15), "New", true),
        &Window1::MyNew_Action);
    Place<fw::CheckBox>("CB1", fw::CheckBoxProperties(Named("CB1", 651, 377, 69, 20, 16), "Rotate", true),
        &Window1::CB1_Action, &Window1::CB1_Open);
    Place<fw::Label>("MyCorrect", fw::TextSize { 50 },
        fw::LabelProperties(Named("MyCorrect", 696, 404, 100, 74, 17), "0", "System", true, 1, false));
    // The counting timer ticks every 100 ms; CountCorrectPieces switches it off at 25 correct
    // pieces.
    Place<fw::Timer>("CountEm", fw::TimerProperties("CountEm", 100), &Window1::CountEm_Action);
    Place<fw::CheckBox>("CB2", fw::CheckBoxProperties(Named("CB2", 772, 377, 69, 20, 18), "Retina", false),
        &Window1::CB2_Action, &Window1::CB2_Open);
}

void LoadPuzzlePicture()
{
    // The views are held across the open-file dialog.
    auto window = Window1Instance();
    auto board = window->Canvas1();
    auto answer = window->Canvas2();
    LoadPictureOnto(fw::Deref(board, "Canvas1"), fw::Deref(answer, "Canvas2"));
}

// The saved place is applied before the picture is loaded, so the open dialog appears over a
// window already in its place.
void Window1::Event_Open()
{
    Window1Instance()->SetTop(WinTop);
    Window1Instance()->SetLeft(WinLeft);
    LoadPuzzlePicture();
}

// Each move updates the globals that the next Event_Open reads back.
void Window1::Event_Moved()
{
    WinTop = Window1Instance()->Top();
    WinLeft = Window1Instance()->Left();
}

void Window1::Event_Close()
{
    // Settings are saved only when a hook is set; the application quits with code 0 either way.
    if (SaveSettingsHook)
        SaveSettingsHook();
    fw::Quit(0);
}

void Window1::CB1_Open(fw::Control&)
{
    // The box shows the global setting, and its action writes the box back to it.
    CB1()->SetValue(UseRotation);
}

void Window1::CB1_Action(fw::CheckBox&)
{
    UseRotation = CB1()->Value();
}

void Window1::CB2_Open(fw::Control&)
{
    // Checked only for a scale of exactly 2; any other scale shows unchecked.
    CB2()->SetValue(ScaleFactor == 2);
}

void Window1::CB2_Action(fw::CheckBox&)
{
    // Assigning the box's value while it opens raises one Action; that one
    // must not change the loaded scale.
    if (IgnoreFirstRetinaAction) {
        IgnoreFirstRetinaAction = false;
        return;
    }
    // Checked gives 2 and unchecked gives 1, so an earlier scale of, say, 3 is lost at the first
    // change.
    ScaleFactor = CB2()->Value() ? 2 : 1;
}
