// What the framework does, or leaves undone, when nothing changes: setters
// given the value a control has, remembered look-ups of controls by name,
// the numbers kept with list cells, handlers run without building their
// names, the change count that timer passes consult, opaque canvases, and
// captures that know whether anything ran since the window was painted.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include "PlaceControl.h"
#include "PictureTestSupport.h"
#include "platform/Application.h"
#include "platform/Canvas.h"
#include "platform/Control.h"
#include "platform/Exceptions.h"
#include "platform/Graphics.h"
#include "platform/Listbox.h"
#include "platform/Picture.h"
#include "platform/PropertyList.h"
#include "platform/PushButton.h"
#include "platform/Rectangle.h"
#include "platform/Seams.h"
#include "platform/Window.h"
#include "platform/qt/RectControlImpl.h"
#include "platform/testsupport/CountedAllocations.h"
#include "platform/testsupport/InputDriver.h"
#include "platform/testsupport/WidgetActivity.h"

namespace {

class Host : public fw::Window {
public:
    static constexpr const char* FullClassName = "Host.Host";
    std::string ClassName() const override { return FullClassName; }
    void Layout() override
    {
        fw::RuntimeMassPropertySetter(*this,
            fw::PropertyList().Int("Width", 400).Int("Height", 300).Text("Title", "Host").Bool("Visible", true));
    }

    // A handler that closes its own window before it fails.
    void Go_Action(fw::PushButton&)
    {
        Close();
        throw fw::NilObjectException("gone");
    }
};

class QuietWorkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fw::RuntimeResetForTests();
        fw::Seams::ResetSeams();
        fw::Seams::SetMessageBoxAnswer([this](const std::string& text) { messages.push_back(text); });
        fw::RegisterClass({ Host::FullClassName, "Window", {}, {} });
        window = fw::ImplicitInstance<Host>(Host::FullClassName);
    }
    void TearDown() override
    {
        fw::Seams::ResetSeams();
        fw::RuntimeResetForTests();
    }

    template <class T>
    std::shared_ptr<T> Place(const std::string& name, int left, int top, int width, int height,
        const std::string& parent = "")
    {
        return PlaceControl<T>(*window, name, left, top, width, height, parent);
    }

    static QWidget* WidgetOf(const fw::RectControl& control) { return control.Impl()->Widget(); }

    // What the window shows at a point of its content, from the pixels its
    // painting left (not a fresh render).
    uint32_t Shown(int x, int y)
    {
        auto shot = fw::CaptureScreenRect(window->Left() + x, window->Top() + y, 1, 1);
        return shot ? shot->Pixel(0, 0) : 0u;
    }

    std::shared_ptr<Host> window;
    std::vector<std::string> messages;
};

std::shared_ptr<fw::Picture> Filled(int width, int height, uint32_t argb)
{
    return fw::PictureFromPixels(width, height, std::vector<uint32_t>(size_t(width) * size_t(height), argb));
}

TEST_F(QuietWorkTest, ASetterGivenTheValueAControlHasLeavesItsWidgetAlone)
{
    auto frame = Place<fw::Rectangle>("Frame", 10, 20, 100, 50);
    QWidget* widget = WidgetOf(*frame);
    // The widget is put elsewhere behind the control's back: a setter that
    // applied its value again would bring it back.
    widget->setGeometry(300, 200, 30, 30);
    widget->setEnabled(false);
    widget->hide();
    const uint64_t changes = fw::ControlChangeCount();
    frame->SetLeft(10);
    frame->SetTop(20);
    frame->MoveTo(10, 20);
    frame->SetWidth(100);
    frame->SetHeight(50);
    frame->SetVisible(true);
    frame->SetEnabled(true);
    EXPECT_EQ(widget->geometry(), QRect(300, 200, 30, 30));
    EXPECT_FALSE(widget->isEnabled());
    EXPECT_TRUE(widget->isHidden());
    EXPECT_EQ(fw::ControlChangeCount(), changes) << "nothing changed";

    // A different value is applied, also one that equals another property.
    frame->SetLeft(20);
    EXPECT_EQ(widget->geometry(), QRect(20, 20, 100, 50));
    EXPECT_TRUE(widget->isEnabled());
    EXPECT_FALSE(widget->isHidden());
    EXPECT_GT(fw::ControlChangeCount(), changes);
    frame->SetWidth(50);
    frame->SetHeight(100);
    EXPECT_EQ(widget->geometry(), QRect(20, 20, 50, 100));
    frame->SetVisible(false);
    EXPECT_TRUE(widget->isHidden());
    frame->SetEnabled(false);
    EXPECT_FALSE(widget->isEnabled());
}

TEST_F(QuietWorkTest, MovingToBothCoordinatesIsOneChangeOfPlace)
{
    auto frame = Place<fw::Rectangle>("Frame", 10, 20, 100, 50);
    fw::WidgetActivity activity;
    frame->MoveTo(40, 60);
    EXPECT_EQ(activity.GeometryChanges(), 1);
    EXPECT_EQ(frame->Left(), 40);
    EXPECT_EQ(frame->Top(), 60);
    EXPECT_EQ(WidgetOf(*frame)->pos(), QPoint(40, 60));
    frame->MoveTo(41, 60);
    EXPECT_EQ(WidgetOf(*frame)->pos(), QPoint(41, 60));
    frame->MoveTo(41, 61);
    EXPECT_EQ(WidgetOf(*frame)->pos(), QPoint(41, 61));
    EXPECT_EQ(activity.GeometryChanges(), 3);
}

TEST_F(QuietWorkTest, RememberedLookUpsAnswerAsTheSearchByNameWould)
{
    auto first = Place<fw::Rectangle>("Frames", 0, 0, 10, 10);
    auto second = Place<fw::Rectangle>("Frames", 0, 0, 10, 10);
    first->SetIndex(0);
    second->SetIndex(1);
    auto label = Place<fw::Canvas>("Picture", 0, 0, 10, 10);
    fw::ControlMemo<fw::Rectangle> byName;
    fw::ControlMemo<fw::Rectangle> zero, one, two;

    EXPECT_EQ(window->ControlAs("Frames", byName), first);
    EXPECT_EQ(window->ControlAs("Frames", 0, zero), first);
    EXPECT_EQ(window->ControlAs("Frames", 1, one), second);
    EXPECT_EQ(window->ControlAs("Frames", 2, two), nullptr);
    // Asked again, the same answers.
    EXPECT_EQ(window->ControlAs("Frames", 0, zero), first);
    EXPECT_EQ(window->ControlAs("Frames", 2, two), nullptr);

    // A control registered later under the name does not come first, but
    // fills an index nobody had.
    auto third = Place<fw::Rectangle>("Frames", 0, 0, 10, 10);
    third->SetIndex(2);
    EXPECT_EQ(window->ControlAs("Frames", byName), first);
    EXPECT_EQ(window->ControlAs("Frames", 2, two), third);

    // Indexes given anew are followed, also by a control found before.
    first->SetIndex(5);
    EXPECT_EQ(window->ControlAs("Frames", 0, zero), nullptr);
    second->SetIndex(0);
    EXPECT_EQ(window->ControlAs("Frames", 0, zero), second);
    EXPECT_EQ(window->ControlAs("Frames", 1, one), nullptr);

    // A control of another class is refused every time, not remembered.
    fw::ControlMemo<fw::Rectangle> wrong;
    EXPECT_THROW(window->ControlAs("Picture", wrong), fw::IllegalCastException);
    EXPECT_THROW(window->ControlAs("Picture", wrong), fw::IllegalCastException);
    EXPECT_EQ(window->ControlAs<fw::Canvas>("Picture"), label);
}

TEST_F(QuietWorkTest, AListCellsNumberFollowsItsText)
{
    auto list = Place<fw::Listbox>("LB1", 0, 0, 100, 100);
    list->SetColumnCount(5);
    list->AddRow("7");
    EXPECT_EQ(list->CellValue(0, 0), 7);
    EXPECT_EQ(list->CellValue(0, 2), 0) << "an empty cell reads as 0";
    list->SetCell(0, 2, "220");
    EXPECT_EQ(list->CellValue(0, 2), 220);
    list->SetCell(0, 2, "  12.5abc");
    EXPECT_EQ(list->CellValue(0, 2), 12.5);
    list->SetCell(0, 2, "-3");
    EXPECT_EQ(list->CellValue(0, 2), -3);
    EXPECT_EQ(list->Cell(0, 2), "-3");

    // New rows in place of old ones read their own texts.
    list->DeleteAllRows();
    list->AddRow("19");
    list->SetCell(0, 2, "420");
    EXPECT_EQ(list->CellValue(0, 0), 19);
    EXPECT_EQ(list->CellValue(0, 2), 420);
    list->SetInitialValue("1\t2\t3\n4\t5\t6");
    EXPECT_EQ(list->CellValue(1, 2), 6);
    EXPECT_THROW(list->CellValue(2, 0), fw::OutOfBoundsException);
    EXPECT_THROW(list->CellValue(0, 5), fw::OutOfBoundsException);

    // Every change of a cell's text counts as a change; the same text not.
    const uint64_t changes = fw::ControlChangeCount();
    list->SetCell(1, 2, "6");
    EXPECT_EQ(fw::ControlChangeCount(), changes);
    list->SetCell(1, 2, "7");
    EXPECT_GT(fw::ControlChangeCount(), changes);
}

TEST_F(QuietWorkTest, AHandlerOfAControlRunsWithoutAllocating)
{
    auto frame = Place<fw::Rectangle>("Frame", 0, 0, 10, 10);
    int ran = 0;
    auto count = [&ran] { ++ran; };
    fw::DispatchEvent(*frame, "Action", count); // anything lazily made is made now
    const uint64_t before = fw::AllocationsSoFar();
    for (int i = 0; i < 10; ++i)
        fw::DispatchEvent(*frame, "Action", count);
    EXPECT_EQ(fw::AllocationsSoFar() - before, 0u);
    EXPECT_EQ(ran, 11);
}

TEST_F(QuietWorkTest, AFailingHandlerThatClosedItsWindowIsNamedWithThatWindow)
{
    auto go = window->Place<fw::PushButton>("Go",
        fw::PropertyList().Int("Left", 10).Int("Top", 10).Int("Width", 60).Int("Height", 20), &Host::Go_Action);
    // Nothing but the open-window list holds the window, and the button is
    // pressed as a click presses it; the handler closes the window, which is
    // gone by the time the failure is reported.
    std::weak_ptr<Host> watch = window;
    window.reset();
    go->Push();
    EXPECT_TRUE(watch.expired());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0],
        "An exception of class NilObjectException was not handled in Host.Go_Action. The application must shut down.");
}

TEST_F(QuietWorkTest, ACanvasIsDrawnOpaqueOnlyWhileItsPictureCoversItWithOpaquePixels)
{
    auto canvas = Place<fw::Canvas>("Piece", 20, 20, 100, 100);
    QWidget* widget = WidgetOf(*canvas);
    auto opaque = [&] { return widget->testAttribute(Qt::WA_OpaquePaintEvent); };
    EXPECT_FALSE(opaque()) << "no picture";
    canvas->SetBackdrop(Filled(100, 100, 0xFF336699u));
    EXPECT_TRUE(opaque());
    canvas->SetWidth(101);
    EXPECT_FALSE(opaque()) << "wider than its picture";
    canvas->SetWidth(100);
    EXPECT_TRUE(opaque());
    canvas->SetBackdrop(Filled(100, 99, 0xFF336699u));
    EXPECT_FALSE(opaque()) << "a picture too short";
    std::vector<uint32_t> pixels(100 * 100, 0xFF336699u);
    pixels[5050] = 0x80000000u;
    canvas->SetBackdrop(fw::PictureFromPixels(100, 100, pixels));
    EXPECT_FALSE(opaque()) << "one pixel not opaque";
    canvas->SetBackdrop(nullptr);
    EXPECT_FALSE(opaque());
    // Drawing over an opaque picture keeps it opaque.
    auto picture = Filled(100, 100, 0xFF336699u);
    picture->GetGraphics()->DrawPicture(Filled(10, 10, 0x40FF0000u), 0, 0, 10, 10, 0, 0, 10, 10);
    canvas->SetBackdrop(picture);
    EXPECT_TRUE(opaque());
}

TEST_F(QuietWorkTest, ADraggedOpaquePictureLeavesNoTraceOnWhatItUncovers)
{
    // As on the board: a frame, a picture beside it, and a piece over both
    // that is moved two points at a time; every move is painted as the
    // event loop would, and what the window shows is read from that paint.
    Place<fw::Rectangle>("Frame", 10, 10, 300, 200);
    auto piece = Place<fw::Canvas>("Piece", 20, 20, 100, 100, "Frame");
    piece->SetBackdrop(Filled(100, 100, 0xFF2040C0u));
    auto other = Place<fw::Canvas>("Other", 150, 20, 100, 100, "Frame");
    other->SetBackdrop(Filled(100, 100, 0xFF00AA00u));
    fw::Input::ProcessEvents(0);
    ASSERT_TRUE(WidgetOf(*piece)->testAttribute(Qt::WA_OpaquePaintEvent));
    ASSERT_EQ(Shown(60, 60), 0xFF2040C0u);
    for (int step = 1; step <= 40; ++step) {
        piece->MoveTo(20 + 2 * step, 20);
        fw::WidgetActivity::PaintPending();
        const int left = 20 + 2 * step;
        // Just uncovered: the frame's white again, not the piece.
        EXPECT_EQ(Shown(left - 1, 60), 0xFFFFFFFFu) << step;
        EXPECT_EQ(Shown(left - 2, 119), 0xFFFFFFFFu) << step;
        EXPECT_EQ(Shown(left, 60), 0xFF2040C0u) << step;
        EXPECT_EQ(Shown(left + 99, 119), 0xFF2040C0u) << step;
    }
    // The piece was created before the other picture, so it lies above it.
    EXPECT_EQ(Shown(155, 60), 0xFF2040C0u);
    EXPECT_EQ(Shown(230, 60), 0xFF00AA00u);
}

TEST_F(QuietWorkTest, ACaptureInTheNextHandlerShowsWhatTheHandlerBeforeChanged)
{
    auto canvas = Place<fw::Canvas>("Picture", 20, 20, 100, 100);
    canvas->SetBackdrop(Filled(100, 100, 0xFF336699u));
    fw::Input::ProcessEvents(0);
    uint32_t seen = 0;
    // Two handlers of one pass of the event loop, nothing delivered between
    // them: the second sees the first one's change, as the screen would
    // have been painted between them.
    fw::DispatchEvent("Host.First", [&] {
        EXPECT_EQ(Shown(50, 50), 0xFF336699u);
        canvas->SetBackdrop(Filled(100, 100, 0xFFCC3300u));
        EXPECT_EQ(Shown(50, 50), 0xFF336699u) << "inside the handler the screen is as it was";
    });
    fw::DispatchEvent("Host.Second", [&] { seen = Shown(50, 50); });
    EXPECT_EQ(seen, 0xFFCC3300u);
}

TEST_F(QuietWorkTest, ACaptureAfterAControlMovedShowsItWhereItIsNow)
{
    Place<fw::Rectangle>("Frame", 10, 10, 300, 200);
    auto canvas = Place<fw::Canvas>("Picture", 20, 20, 100, 100, "Frame");
    canvas->SetBackdrop(Filled(100, 100, 0xFF336699u));
    fw::Input::ProcessEvents(0);
    ASSERT_EQ(Shown(50, 50), 0xFF336699u);
    // Moved by code that runs outside any handler, with no pass of the
    // event loop since the last capture.
    canvas->MoveTo(150, 20);
    EXPECT_EQ(Shown(50, 50), 0xFFFFFFFFu);
    EXPECT_EQ(Shown(180, 50), 0xFF336699u);
}

} // namespace
