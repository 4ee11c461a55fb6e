// Controls on a window, driven by real Qt input: stacking, mouse presses,
// drags and double-clicks, buttons, check boxes, labels, lists, rectangles
// and property tables.
#include <limits>
#include <string>
#include <vector>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include "PlaceControl.h"
#include "platform/Application.h"
#include "platform/Canvas.h"
#include "platform/CheckBox.h"
#include "platform/testsupport/InputDriver.h"
#include "platform/Label.h"
#include "platform/Listbox.h"
#include "platform/Picture.h"
#include "platform/PropertyList.h"
#include "platform/PushButton.h"
#include "platform/Rectangle.h"
#include "platform/Seams.h"
#include "platform/TextArea.h"
#include "platform/Timer.h"
#include "platform/Window.h"
#include "platform/qt/PictureImpl.h"
#include "platform/qt/RectControlImpl.h"
#include "platform/qt/WindowImpl.h"

namespace {

// A window whose Layout gives a content area 600 wide and 400 high; the focus test relies on that
// width, since a control placed at left 610 lies wholly outside it until the window is widened to
// 800.
class Board : public fw::Window {
public:
    // The one name serves ClassName, the RegisterClass call and the ImplicitInstance lookup in
    // SetUp, so the three always agree.
    static constexpr const char* FullClassName = "Board.Board";
    std::string ClassName() const override { return FullClassName; }
    void Layout() override
    {
        fw::RuntimeMassPropertySetter(*this,
            fw::PropertyList().Int("Width", 600).Int("Height", 400).Text("Title", "Board").Bool("Visible", true));
    }
};

// Records every mouse event it gets; a drag moves it as a piece moves.
class Piece : public fw::Canvas {
public:
    // Returned from Event_MouseDown; the drag test shows that with it false the piece gets the
    // press but no later drag or release.
    bool Claim = true;
    // When true, each drag moves the piece so the point grabbed stays under the mouse.
    bool Follow = false;
    // The grab point relative to the piece's top-left, taken at the press from window-coordinate
    // MouseX/MouseY; e.g. a piece at 20,20 pressed at 30,40 keeps offset 10,20, so a drag to
    // 450,60 puts it at 440,40.
    int OffsetX = 0;
    int OffsetY = 0;
    // Each entry carries coordinates local to the piece: a press at window 110,120 on a piece at
    // 100,100 records "Down 10,20".
    std::vector<std::string> Events;

    bool Event_MouseDown(int32_t x, int32_t y) override
    {
        Events.push_back("Down " + std::to_string(x) + "," + std::to_string(y));
        // MouseX and MouseY are in window coordinates (the drag test reads 110 after a press at
        // window x 110), so subtracting Left and Top gives the offset.
        OffsetX = MouseX() - Left();
        OffsetY = MouseY() - Top();
        return Claim;
    }
    void Event_MouseDrag(int32_t x, int32_t y) override
    {
        Events.push_back("Drag " + std::to_string(x) + "," + std::to_string(y));
        if (Follow) {
            SetLeft(MouseX() - OffsetX);
            SetTop(MouseY() - OffsetY);
        }
    }
    void Event_MouseUp(int32_t x, int32_t y) override
    {
        Events.push_back("Up " + std::to_string(x) + "," + std::to_string(y));
    }
    void Event_DoubleClick(int32_t x, int32_t y) override
    {
        Events.push_back("Double " + std::to_string(x) + "," + std::to_string(y));
    }
};

// Each test starts from an empty runtime with the two classes registered and a fresh board window;
// TearDown empties the runtime again so no control outlives its test.
class ControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fw::RuntimeResetForTests();
        fw::Seams::ResetSeams();
        // Both classes are registered before ImplicitInstance, which builds the window from its
        // registered name.
        fw::RegisterClass({ Board::FullClassName, "Window", {}, {} });
        fw::RegisterClass({ "Piece", "Canvas", {}, {} });
        window = fw::ImplicitInstance<Board>(Board::FullClassName);
    }
    void TearDown() override { fw::RuntimeResetForTests(); }

    // An empty parent places the control at window level; a named parent makes it a child of that
    // control for stacking, while its coordinates stay in the window.
    template <class T>
    std::shared_ptr<T> Place(const std::string& name, int left, int top, int width, int height,
        const std::string& parent = "")
    {
        return PlaceControl<T>(*window, name, left, top, width, height, parent);
    }

    // Reaches the Qt widget behind a control, so tests can check geometry, focus and grabbed
    // pixels directly.
    static QWidget* WidgetOf(const fw::RectControl& control) { return control.Impl()->Widget(); }

    std::shared_ptr<Board> window;
};

TEST_F(ControlTest, EarlierControlsLieAboveLaterOnesAndChildrenAboveTheirParent)
{
    // As on the game's board: a frame, pieces inside it, then a label and a
    // board picture inside it created after the pieces, then a window-level
    // control created last that overlaps a piece.
    auto frame = Place<fw::Rectangle>("Frame", 10, 10, 400, 300);
    auto first = Place<Piece>("Pieces", 20, 20, 100, 100, "Frame");
    auto second = Place<Piece>("Pieces", 60, 60, 100, 100, "Frame");
    auto label = Place<fw::Label>("Scratch", 20, 20, 300, 200, "Frame");
    auto picture = Place<Piece>("Picture", 20, 20, 300, 250, "Frame");
    auto late = Place<Piece>("Late", 0, 0, 200, 200);

    fw::Input::MouseDown(*window, 70, 70); // first, second, label, picture, late
    fw::Input::MouseUp(*window, 70, 70);
    fw::Input::MouseDown(*window, 150, 150); // second, label, picture, late
    fw::Input::MouseUp(*window, 150, 150);
    fw::Input::MouseDown(*window, 300, 230); // picture only (inside the frame)
    fw::Input::MouseUp(*window, 300, 230);
    fw::Input::MouseDown(*window, 5, 5); // late only
    fw::Input::MouseUp(*window, 5, 5);

    // Window 70,70 minus first's left 20 gives local 50,50; second only gets 150,150 (local 90,90)
    // because first, created earlier and above it, ends at 120; the picture gets 300,230 as
    // 280,210 since no other control covers that point.
    EXPECT_EQ(first->Events, (std::vector<std::string> { "Down 50,50", "Up 50,50" }));
    EXPECT_EQ(second->Events, (std::vector<std::string> { "Down 90,90", "Up 90,90" }));
    EXPECT_EQ(picture->Events, (std::vector<std::string> { "Down 280,210", "Up 280,210" }));
    EXPECT_EQ(late->Events, (std::vector<std::string> { "Down 5,5", "Up 5,5" }));
    // Every control sits at window coordinates on the content area.
    EXPECT_EQ(WidgetOf(*second)->parentWidget(), window->Impl().Content());
    EXPECT_EQ(WidgetOf(*second)->geometry(), QRect(60, 60, 100, 100));
    // The parent name is still kept even though the widget's Qt parent is the content area.
    EXPECT_EQ(label->InitialParent(), "Frame");
    (void)frame;
}

TEST_F(ControlTest, DragComesOnlyWithMovementAndOnlyToAClaimedPress)
{
    auto piece = Place<Piece>("Piece", 100, 100, 50, 50);
    fw::Input::MouseDown(*window, 110, 120);
    EXPECT_EQ(piece->MouseX(), 110);
    EXPECT_EQ(piece->MouseY(), 120);
    fw::Input::MouseMove(*window, 110, 120); // no movement
    fw::Input::MouseMove(*window, 130, 125);
    fw::Input::MouseMove(*window, 130, 125); // none again
    fw::Input::MouseUp(*window, 130, 125);
    // The moves to the press point and the repeated move to 130,125 add nothing; only the real
    // movement yields one drag, at 130-100, 125-100.
    EXPECT_EQ(piece->Events, (std::vector<std::string> { "Down 10,20", "Drag 30,25", "Up 30,25" }));

    piece->Events.clear();
    // With the press unclaimed, the following move and release reach the piece not at all.
    piece->Claim = false;
    fw::Input::MouseDown(*window, 110, 120);
    fw::Input::MouseMove(*window, 140, 140);
    fw::Input::MouseUp(*window, 140, 140);
    EXPECT_EQ(piece->Events, (std::vector<std::string> { "Down 10,20" }));
}

TEST_F(ControlTest, DraggedPieceFollowsTheMouseAnywhereAndStaysOnTop)
{
    auto frame = Place<fw::Rectangle>("Frame", 0, 0, 300, 300);
    auto piece = Place<Piece>("Piece", 20, 20, 100, 100, "Frame");
    auto board = Place<Piece>("Board", 20, 20, 250, 250, "Frame");
    auto other = Place<Piece>("Other", 400, 0, 200, 200);
    piece->Follow = true;

    // The press lands on the piece, created before the board and so above it; the offset is 10,20.
    fw::Input::MouseDown(*window, 30, 40);
    fw::Input::MouseMove(*window, 200, 100);
    fw::Input::MouseMove(*window, 450, 60); // over the later window-level control
    fw::Input::MouseUp(*window, 450, 60);
    // 450-10 and 60-20: the piece followed the mouse past its frame and over the window-level
    // control.
    EXPECT_EQ(piece->Left(), 440);
    EXPECT_EQ(piece->Top(), 40);
    EXPECT_EQ(WidgetOf(*piece)->geometry().topLeft(), QPoint(440, 40));

    // Outside its parent's frame it is still visible and still on top.
    fw::Input::MouseDown(*window, 500, 100);
    fw::Input::MouseUp(*window, 500, 100);
    EXPECT_TRUE(other->Events.empty());
    EXPECT_EQ(piece->Events.back(), "Up 60,60");

    // Dragging far outside the window is allowed; nothing pulls it back.
    fw::Input::MouseDown(*window, 450, 50);
    fw::Input::MouseMove(*window, 1500, 900);
    fw::Input::MouseUp(*window, 1500, 900);
    EXPECT_EQ(piece->Left(), 1490);
    EXPECT_EQ(piece->Top(), 890);
    // The board lies under the piece at every press, so it never sees an event.
    EXPECT_TRUE(board->Events.empty());
    (void)frame;
}

TEST_F(ControlTest, DoubleClickRaisesDoubleClickOnceAfterItsPresses)
{
    auto piece = Place<Piece>("Piece", 100, 100, 50, 50);
    // The second press arrives as a Down, then the Double, then its Up.
    fw::Input::DoubleClick(*window, 105, 107);
    EXPECT_EQ(piece->Events,
        (std::vector<std::string> { "Down 5,7", "Up 5,7", "Down 5,7", "Double 5,7", "Up 5,7" }));
}

TEST_F(ControlTest, CanvasCallbacksServeWhenNoSubclassOverridesTheEvents)
{
    auto canvas = Place<fw::Canvas>("Plain", 0, 0, 50, 50);
    std::vector<std::string> seen;
    // Returning true claims the press, which lets the later move reach OnMouseDrag; no OnMouseUp
    // is bound, so releases add nothing.
    canvas->OnMouseDown = [&](fw::Canvas&, int32_t x, int32_t y) {
        seen.push_back("down " + std::to_string(x) + "," + std::to_string(y));
        return true;
    };
    canvas->OnMouseDrag = [&](fw::Canvas&, int32_t, int32_t) { seen.push_back("drag"); };
    canvas->OnDoubleClick = [&](fw::Canvas&, int32_t, int32_t) { seen.push_back("double"); };
    fw::Input::MouseDown(*window, 4, 6);
    fw::Input::MouseMove(*window, 8, 6);
    fw::Input::MouseUp(*window, 8, 6);
    fw::Input::DoubleClick(*window, 1, 1);
    // The single move gives one "drag"; the double-click gives two presses then "double", as for a
    // subclass.
    EXPECT_EQ(seen, (std::vector<std::string> { "down 4,6", "drag", "down 1,1", "down 1,1", "double" }));
}

TEST_F(ControlTest, CanvasDrawsItsBackdropOnePixelPerPointAndNothingWithoutOne)
{
    auto canvas = Place<fw::Canvas>("Canvas", 0, 0, 40, 40);
    QImage red(20, 10, QImage::Format_ARGB32_Premultiplied);
    red.fill(QColor(255, 0, 0));
    // The 20 by 10 red picture lands at the canvas's top-left, one device pixel ratio of pixels
    // per point; 25,5 and 5,15 lie just past its width and height.
    canvas->SetBackdrop(fw::PictureImpl::Wrap(red));

    QImage shot = WidgetOf(*canvas)->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    double ratio = shot.devicePixelRatio();
    EXPECT_EQ(shot.pixelColor(int(5 * ratio), int(5 * ratio)), QColor(255, 0, 0));
    EXPECT_EQ(shot.pixelColor(int(19 * ratio), int(9 * ratio)), QColor(255, 0, 0));
    EXPECT_NE(shot.pixelColor(int(25 * ratio), int(5 * ratio)), QColor(255, 0, 0));
    EXPECT_NE(shot.pixelColor(int(5 * ratio), int(15 * ratio)), QColor(255, 0, 0));

    canvas->SetBackdrop(nullptr);
    shot = WidgetOf(*canvas)->grab().toImage();
    EXPECT_NE(shot.pixelColor(5, 5), QColor(255, 0, 0));
}

TEST_F(ControlTest, CheckBoxAssignmentRaisesActionEvenWhenUnchangedAndAClickRaisesItOnce)
{
    auto box = Place<fw::CheckBox>("Box", 10, 10, 100, 20);
    int actions = 0;
    std::vector<bool> seenValues;
    box->OnAction = [&](fw::CheckBox& sender) {
        ++actions;
        seenValues.push_back(sender.Value());
    };
    // Both assignments of false raise the action, though the value never changes.
    box->SetValue(false);
    box->SetValue(false);
    EXPECT_EQ(actions, 2);

    fw::Input::Click(*box);
    EXPECT_EQ(actions, 3);
    EXPECT_TRUE(box->Value());
    EXPECT_EQ(seenValues.back(), true);
    fw::Input::Click(*box);
    EXPECT_FALSE(box->Value());
    EXPECT_EQ(actions, 4);

    // Once disabled, neither simulated input nor Click toggles the box or raises its action.
    box->SetEnabled(false);
    fw::Input::Click(*box);
    box->Click();
    EXPECT_EQ(actions, 4);
    EXPECT_FALSE(box->Value());

    // The property list's Value shows in the box without any handler bound.
    auto laidOut = window->New<fw::CheckBox>();
    fw::RuntimeMassPropertySetter(*laidOut, fw::PropertyList().Bool("Value", true).Text("Caption", "Rotate"));
    EXPECT_TRUE(laidOut->Value());
    EXPECT_EQ(laidOut->State(), 1);
}

TEST_F(ControlTest, LastButtonGivenDefaultIsPressedByReturn)
{
    auto scramble = Place<fw::PushButton>("Scramble", 10, 10, 100, 20);
    auto fresh = Place<fw::PushButton>("New", 10, 40, 100, 20);
    std::vector<std::string> pressed;
    scramble->OnAction = [&](fw::PushButton&) { pressed.push_back("Scramble"); };
    fresh->OnAction = [&](fw::PushButton&) { pressed.push_back("New"); };
    // Setting Default on a second button takes it from the first, so only the last one set holds
    // it.
    fw::RuntimeMassPropertySetter(*scramble, fw::PropertyList().Bool("Default", true));
    fw::RuntimeMassPropertySetter(*fresh, fw::PropertyList().Bool("Default", true));
    EXPECT_FALSE(scramble->Default());
    EXPECT_TRUE(fresh->Default());

    // The first Return presses "New"; after SetDefault moves the default back, the second presses
    // "Scramble".
    fw::Input::PressReturn(*window);
    scramble->SetDefault(true);
    fw::Input::PressReturn(*window);
    EXPECT_TRUE(scramble->Default());
    EXPECT_FALSE(fresh->Default());

    // A disabled default button ignores Return, Push and clicks.
    scramble->SetEnabled(false);
    fw::Input::PressReturn(*window);
    scramble->Push();
    fw::Input::Click(*scramble);
    fw::Input::Click(*fresh);
    // Of the disabled default's Return, Push and click, none is recorded; only the click on "New"
    // adds to the list.
    EXPECT_EQ(pressed, (std::vector<std::string> { "New", "Scramble", "New" }));

    // Escape presses the cancel button.
    fresh->SetCancel(true);
    fw::Input::KeyDown(53);
    fw::Input::KeyUp(53);
    EXPECT_EQ(pressed.back(), "New");
    // The size shows the key press pressed the cancel button exactly once.
    EXPECT_EQ(pressed.size(), 4u);
}

TEST_F(ControlTest, LabelDrawsCarriageReturnsAsLineBreaksAndCountsRealChanges)
{
    auto label = Place<fw::Label>("Label", 0, 0, 100, 200);
    label->SetTextSize(18);
    label->SetBold(true);
    label->SetTextAlign(1);
    label->SetText("Work\r\rScratch\r\rArea");
    // The second SetText with the same text leaves the count at 1: only real changes are counted.
    EXPECT_EQ(label->TextChangeCount(), 1u);
    label->SetText("Work\r\rScratch\r\rArea");
    EXPECT_EQ(label->TextChangeCount(), 1u);

    // Rows holding ink: three separate bands of text, one below the other.
    QImage shot = WidgetOf(*label)->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // A row holds ink when any pixel is mostly opaque and dark, lightness below 100.
    std::vector<bool> inked(size_t(shot.height()), false);
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            QColor c = shot.pixelColor(x, y);
            if (c.alpha() > 128 && c.lightness() < 100)
                inked[size_t(y)] = true;
        }
    }
    // A band starts at an inked row that is at the top or follows an uninked one; the doubled
    // carriage returns leave uninked rows between the three words.
    int bands = 0;
    for (size_t y = 0; y < inked.size(); ++y) {
        if (inked[y] && (y == 0 || !inked[y - 1]))
            ++bands;
    }
    EXPECT_EQ(bands, 3);
}

// A text size past any screen, even an infinite one, draws as the largest
// size the toolkit is given, never an overflowed or negative one.
TEST_F(ControlTest, AHugeTextSizeIsHeldAtTheLargestDrawnSize)
{
    auto label = Place<fw::Label>("Label", 0, 0, 100, 40);
    label->SetText("W");
    // 1e12, infinity, and a value just above the largest 32-bit int all come out as pixel size
    // 4096.
    for (double size : { 1e12, std::numeric_limits<double>::infinity(), 2147483647.6 }) {
        label->SetTextSize(size);
        EXPECT_EQ(WidgetOf(*label)->font().pixelSize(), 4096) << size;
    }
    label->SetTextSize(18.4);
    // 18.4 draws at 18 pixels.
    EXPECT_EQ(WidgetOf(*label)->font().pixelSize(), 18);
}

TEST_F(ControlTest, ListboxKeepsItsCellsAndRejectsCellsOutsideIt)
{
    auto list = Place<fw::Listbox>("LB1", 888, 134, 436, 406);
    // ColumnCount comes from the list; an empty InitialValue leaves no rows, so LastIndex is -1
    // and any Cell read throws.
    fw::RuntimeMassPropertySetter(*list, fw::PropertyList().Int("ColumnCount", 5).Text("InitialValue", "").Int("_ScrollWidth", -1));
    EXPECT_EQ(list->ColumnCount(), 5);
    EXPECT_EQ(list->ListCount(), 0);
    EXPECT_EQ(list->LastIndex(), -1);
    EXPECT_THROW(list->Cell(0, 0), fw::OutOfBoundsException);

    for (int i = 0; i < 25; ++i) {
        list->AddRow(std::to_string(i));
        // Column 4 is the last of the five; each new row's first column holds its index as text.
        list->SetCell(list->LastIndex(), 4, "0");
    }
    list->SetCell(7, 4, "-3");
    EXPECT_EQ(list->ListCount(), 25);
    EXPECT_EQ(list->LastIndex(), 24);
    EXPECT_EQ(list->Cell(7, 0), "7");
    EXPECT_EQ(list->Cell(7, 4), "-3");
    // A cell never set in an existing row reads as an empty string rather than throwing.
    EXPECT_EQ(list->Cell(8, 2), "");
    // Row 25 is one past LastIndex, column 5 equals ColumnCount, and negative indexes throw for
    // SetCell as for Cell.
    EXPECT_THROW(list->Cell(25, 0), fw::OutOfBoundsException);
    EXPECT_THROW(list->Cell(-1, 0), fw::OutOfBoundsException);
    EXPECT_THROW(list->Cell(0, 5), fw::OutOfBoundsException);
    EXPECT_THROW(list->SetCell(0, -1, "x"), fw::OutOfBoundsException);

    list->DeleteAllRows();
    EXPECT_EQ(list->ListCount(), 0);
    EXPECT_EQ(list->LastIndex(), -1);

    // Tabs split cells and carriage returns split rows, so "a\tb\rc\td" gives two rows with "d" in
    // row 1, column 1.
    fw::RuntimeMassPropertySetter(*list, fw::PropertyList().Text("InitialValue", "a\tb\rc\td"));
    EXPECT_EQ(list->ListCount(), 2);
    EXPECT_EQ(list->Cell(1, 1), "d");
}

TEST_F(ControlTest, RectangleFillsAndFramesItself)
{
    auto frame = Place<fw::Rectangle>("Frame", 0, 0, 50, 40);
    fw::RuntimeMassPropertySetter(*frame, fw::PropertyList()
                                              .Colour("FillColor", fw::RGB(255, 255, 255))
                                              .Int("BorderWidth", 1)
                                              .Colour("TopLeftColor", fw::RGB(0, 0, 0))
                                              .Colour("BottomRightColor", fw::RGB(0, 0, 255)));
    QImage shot = WidgetOf(*frame)->grab().toImage();
    double r = shot.devicePixelRatio();
    // With border width 1, the middle shows the fill, the leftmost pixel the top-left colour and
    // the rightmost the bottom-right colour.
    EXPECT_EQ(shot.pixelColor(int(20 * r), int(20 * r)), QColor(255, 255, 255));
    EXPECT_EQ(shot.pixelColor(0, int(20 * r)), QColor(0, 0, 0));
    EXPECT_EQ(shot.pixelColor(shot.width() - 1, int(20 * r)), QColor(0, 0, 255));
}

TEST_F(ControlTest, PropertyNamesAClassDoesNotKnowAreLoudErrors)
{
    auto label = window->New<fw::Label>();
    auto button = window->New<fw::PushButton>();
    auto timer = window->New<fw::Timer>();
    // Each name here is unknown to that class, and the setter throws rather than ignoring it.
    EXPECT_THROW(fw::RuntimeMassPropertySetter(*label, fw::PropertyList().Text("Caption", "x")), fw::PropertyListException);
    EXPECT_THROW(fw::RuntimeMassPropertySetter(*button, fw::PropertyList().Bool("Value", true)), fw::PropertyListException);
    EXPECT_THROW(fw::RuntimeMassPropertySetter(*timer, fw::PropertyList().Int("Left", 3)), fw::PropertyListException);
    EXPECT_THROW(fw::RuntimeMassPropertySetter(*window, fw::PropertyList().Int("Mode", 2)), fw::PropertyListException);
    // A known name of the wrong type is as loud.
    EXPECT_THROW(fw::RuntimeMassPropertySetter(*label, fw::PropertyList().Text("TextAlign", "1")), fw::PropertyListException);

    // Inert properties are kept for whoever reads them back.
    fw::RuntimeMassPropertySetter(*label, fw::PropertyList().Bool("Selectable", false).Int("TabPanelIndex", 0).Text("HelpTag", "tip"));
    // StoredProperty returns a pointer to the kept value, tested before dereferencing.
    ASSERT_NE(label->StoredProperty("HelpTag"), nullptr);
    EXPECT_EQ(std::get<std::string>(*label->StoredProperty("HelpTag")), "tip");

    // The array element's Index and Name are applied from the list.
    auto piece = window->New<fw::Canvas>();
    // Name and Index set this way are read back through the control itself, not only stored.
    fw::RuntimeMassPropertySetter(*piece, fw::PropertyList().Text("Name", "Snaps").Int("Index", 24).Int("TabIndex", 24));
    EXPECT_EQ(piece->Name(), "Snaps");
    EXPECT_EQ(piece->Index(), 24);
    EXPECT_EQ(piece->TabIndex(), 24);
}

TEST_F(ControlTest, HiddenAndDisabledControlsFollowTheirWidgets)
{
    auto button = Place<fw::PushButton>("Button", 10, 10, 80, 20);
    button->SetVisible(false);
    EXPECT_TRUE(WidgetOf(*button)->isHidden());
    button->SetVisible(true);
    button->SetEnabled(false);
    EXPECT_FALSE(WidgetOf(*button)->isEnabled());
    button->SetCaption("Scramble");
    // The Bold property reaches the widget's font.
    fw::RuntimeMassPropertySetter(*button, fw::PropertyList().Bool("Bold", true).Text("TextFont", "System"));
    EXPECT_TRUE(WidgetOf(*button)->font().bold());
}

// A window that is activated with nothing focused gives the keyboard to its
// first control in tab order that can be seen; a control lying wholly
// outside the content area never gets it, by activation or by Tab, until the
// content area grows to reach it.
TEST_F(ControlTest, KeyboardFocusSkipsControlsOutsideTheContentArea)
{
    // Tab order is hidden 1, text 2, OK 3, other 4; hidden at left 610 lies wholly outside the
    // 600-wide content area.
    auto other = Place<fw::PushButton>("Other", 100, 300, 80, 20);
    auto ok = Place<fw::PushButton>("OK", 10, 300, 80, 20);
    auto hidden = Place<fw::PushButton>("Hidden", 610, 10, 10, 16);
    auto text = Place<fw::TextArea>("Text", 10, 10, 300, 200);
    fw::RuntimeMassPropertySetter(*other, fw::PropertyList().Int("TabIndex", 4));
    fw::RuntimeMassPropertySetter(*ok, fw::PropertyList().Int("TabIndex", 3));
    fw::RuntimeMassPropertySetter(*hidden, fw::PropertyList().Int("TabIndex", 1));
    fw::RuntimeMassPropertySetter(*text, fw::PropertyList().Int("TabIndex", 2));
    window->Restack();

    // A second top-level window to take activation away, so the board can be activated afresh.
    QWidget elsewhere;
    elsewhere.resize(50, 50);
    elsewhere.show();
    auto activate = [&](QWidget& widget) {
        widget.activateWindow();
        // Activation and focus changes arrive as queued events, so they are processed before
        // anything is checked.
        fw::Input::ProcessEvents(20);
    };
    auto reactivate = [&] {
        activate(elsewhere);
        window->SetFocus();
        fw::Input::ProcessEvents(20);
    };
    reactivate();
    // Hidden comes first in tab order but cannot be reached, so text, TabIndex 2, gets the
    // keyboard.
    EXPECT_EQ(QApplication::focusWidget(), WidgetOf(*text));

    // Tab goes round in TabIndex order, not creation order, past the
    // control nobody can see.
    auto tab = [] {
        fw::Input::KeyDown(48);
        fw::Input::KeyUp(48);
        return QApplication::focusWidget();
    };
    std::vector<QWidget*> visited;
    for (int i = 0; i < 4; ++i)
        visited.push_back(tab());
    // From text: OK (3), other (4), then round past hidden (1) to text (2) and OK again.
    EXPECT_EQ(visited,
        (std::vector<QWidget*> { WidgetOf(*ok), WidgetOf(*other), WidgetOf(*text), WidgetOf(*ok) }));

    // Coming back, the focus stays where the player left it.
    reactivate();
    EXPECT_EQ(QApplication::focusWidget(), WidgetOf(*ok));

    // Focus held by a control that then leaves the content area is dropped,
    // and the next activation chooses again.
    tab();
    // Two tabs from OK: other, then text.
    ASSERT_EQ(tab(), WidgetOf(*text));
    text->SetLeft(700);
    EXPECT_NE(QApplication::focusWidget(), WidgetOf(*text));
    reactivate();
    // With text moved out at 700 and hidden still out, OK is the first reachable control in tab
    // order.
    EXPECT_EQ(QApplication::focusWidget(), WidgetOf(*ok));

    // A wider window brings the far controls within reach again.
    window->SetWidth(800);
    text->SetFocus();
    EXPECT_EQ(tab(), WidgetOf(*ok));
    EXPECT_EQ(tab(), WidgetOf(*other));
    EXPECT_EQ(tab(), WidgetOf(*hidden));

    // Moved out while the window is inactive, it does not get the focus back.
    text->SetFocus();
    activate(elsewhere);
    text->SetLeft(900);
    window->SetFocus();
    fw::Input::ProcessEvents(20);
    // Text, moved to 900 while inactive, lies wholly outside again, so activation gives the
    // keyboard to hidden, first in tab order.
    EXPECT_EQ(QApplication::focusWidget(), WidgetOf(*hidden));
}

} // namespace
