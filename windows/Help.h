#pragma once

#include <memory>
#include <string>

#include "module/EditMenuItems.h"
#include "platform/MenuItem.h"
#include "platform/PushButton.h"
#include "platform/TextArea.h"
#include "platform/Window.h"

// The help window: the whole help text in one editable, scrollable styled
// text area, with its own File and Edit menus. Edits live as long as the
// window.
class Help : public fw::Window, public EditMenuItems<Help> {
public:
    static constexpr const char* FullClassName = "Help.Help";
    std::string ClassName() const override { return FullClassName; }

    // Control accessors; nil when the control is missing.
    std::shared_ptr<fw::PushButton> PushButton1() const;
    std::shared_ptr<fw::TextArea> TextArea1() const;

    // Control event handlers.
    void PushButton1_Action(fw::PushButton& sender);
    void TextArea1_Open(fw::Control& sender);

    // Menu-item accessors (the Edit menu's come from EditMenuItems).
    std::shared_ptr<fw::MenuItem> FileMenu() const;
    std::shared_ptr<fw::MenuItem> FilePrint() const;

    // Menu handlers. The text area itself copies and selects; these only keep
    // their items enabled and report the command handled.
    bool EditCopy_Action();
    bool EditSelectAll_Action();
    // "Print Help" of this window: prints the text and leaves the window open.
    bool FilePrint_Action();

protected:
    void Layout() override;
    void CreateControls() override { CreateControls0(); }
    void CreateControls0();
    void AddMenuHandlers() override;
};

// The help window, created when none is open.
inline std::shared_ptr<Help> HelpInstance() { return fw::ImplicitInstance<Help>(Help::FullClassName); }

// The help text as the window lays it out: paragraphs separated by one empty
// line (two carriage returns).
const std::string& HelpText();
