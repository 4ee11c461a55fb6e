#pragma once

#include <array>
#include <memory>

#include "module/EditMenuItems.h"
#include "platform/Canvas.h"
#include "platform/CheckBox.h"
#include "platform/Label.h"
#include "platform/Listbox.h"
#include "platform/MenuItem.h"
#include "platform/PropertyList.h"
#include "platform/PushButton.h"
#include "platform/Rectangle.h"
#include "platform/Timer.h"
#include "platform/Window.h"
#include "puzzle/DraggableCanvas.h"

// The main window, and with it the game: every piece, view and button is
// one of its controls. The piece table LB1 lies beyond its right edge, so it
// works without being seen.
class Window1 : public fw::Window, public PieceBoard, public EditMenuItems<Window1> {
public:
    static constexpr const char* FullClassName = "Window1.Window1";
    std::string ClassName() const override { return FullClassName; }

    // Control accessors.
    std::shared_ptr<fw::Rectangle> Rectangle1() const;
    std::shared_ptr<DraggableCanvas> Snaps(int32_t index) const override;
    std::shared_ptr<fw::Label> Label2() const;
    std::shared_ptr<fw::Canvas> Canvas1() const;
    std::shared_ptr<fw::PushButton> MyScramble() const override;
    std::shared_ptr<fw::Listbox> LB1() const override;
    std::shared_ptr<fw::Label> Label1() const;
    std::shared_ptr<fw::Rectangle> Rectangle2() const;
    std::shared_ptr<fw::Canvas> Canvas2() const;
    std::shared_ptr<fw::Timer> Timer1() const;
    std::shared_ptr<fw::PushButton> MyNew() const;
    std::shared_ptr<fw::CheckBox> CB1() const;
    std::shared_ptr<fw::Label> MyCorrect() const;
    std::shared_ptr<fw::Timer> CountEm() const;
    std::shared_ptr<fw::CheckBox> CB2() const;

    // Control event handlers.
    void MyScramble_Action(fw::PushButton& sender);
    void Timer1_Action(fw::Timer& sender);
    void MyNew_Action(fw::PushButton& sender);
    void CB1_Action(fw::CheckBox& sender);
    void CB1_Open(fw::Control& sender);
    void CountEm_Action(fw::Timer& sender);
    void CB2_Action(fw::CheckBox& sender);
    void CB2_Open(fw::Control& sender);

    // Where the last snapping and counting passes of this window's pieces
    // found nothing to change: the framework's change count then, and the
    // count of correct pieces. While nothing has changed since, the next
    // pass would find the same, and does not read the pieces again.
    struct SettledPasses {
        static constexpr uint64_t Never = ~uint64_t(0);
        uint64_t SnapAt = Never;
        uint64_t CountAt = Never;
        int32_t Correct = 0;
    };
    SettledPasses& Settled() { return m_settled; }

    // Menu-item accessors (the Edit menu's come from EditMenuItems).
    std::shared_ptr<fw::MenuItem> HelpMenu() const;
    std::shared_ptr<fw::AppleMenuItem> HelpAboutBox() const;
    std::shared_ptr<fw::MenuItem> HelpShowHelp() const;
    std::shared_ptr<fw::MenuBar> CheckforUpdateMenu() const;
    std::shared_ptr<fw::MenuItem> CheckforUpdateCheckNow() const;
    std::shared_ptr<fw::MenuItem> FileMenu() const;
    std::shared_ptr<fw::QuitMenuItem> FileQuit() const;
    std::shared_ptr<fw::MenuItem> UntitledSeparator() const;
    std::shared_ptr<fw::MenuItem> FilePrintHelp() const;

protected:
    void Layout() override;
    void CreateControls() override;
    void CreateControls0();
    void CreateControls1();
    void Event_Open() override;
    void Event_Close() override;
    void Event_Moved() override;

private:
    // The controls the two timers and the pieces' handlers reach on every
    // tick or mouse move, each found by name once and again only after the
    // window's controls changed.
    mutable std::array<fw::ControlMemo<DraggableCanvas>, 25> m_snapsFound;
    mutable fw::ControlMemo<fw::Listbox> m_lb1Found;
    mutable fw::ControlMemo<fw::Label> m_myCorrectFound;
    mutable fw::ControlMemo<fw::Timer> m_countEmFound;
    mutable fw::ControlMemo<fw::PushButton> m_myScrambleFound;
    SettledPasses m_settled;
};

// The main window's piece class: a DraggableCanvas made with its control index.
class Window1Snaps : public DraggableCanvas {
public:
    static constexpr const char* FullClassName = "Window1.Snaps";
    std::string ClassName() const override { return FullClassName; }

    void Constructor(int32_t index);
    void Constructor();
};

// The stored layout of piece `index`: a transparent, tile-sized canvas inside
// the board's frame, at its home slot shifted a point up and to the left.
fw::PropertyList PieceProperties(int32_t index);

// The main window, created when none is open.
std::shared_ptr<Window1> Window1Instance();
// Asks for a JPEG and shows its top-left square on the main window's board and
// answer view.
void LoadPuzzlePicture();
