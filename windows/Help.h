#pragma once

#include <memory>
#include <string>

#include "module/EditMenuItems.h"
#include "platform/MenuItem.h"
#include "platform/PushButton.h"
#include "platform/TextArea.h"
#include "platform/Window.h"

// The help window: one scrolling text area with the help text, and a menu
// bar of its own. The player may edit the text; it is built afresh each time
// the window opens, so nothing typed is kept.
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

    // Menu handlers. Copying and selecting are done by the text area through
    // the framework's edit commands; these just keep the items on and return
    // True, so the choice counts as handled.
    bool EditCopy_Action();
    bool EditSelectAll_Action();
    // This window's "Print Help": unlike App's, it keeps the window open.
    bool FilePrint_Action();

protected:
    void Layout() override;
    void CreateControls() override { CreateControls0(); }
    void CreateControls0();
    void AddMenuHandlers() override;
};

// The help window, created when none is open.
inline std::shared_ptr<Help> HelpInstance() { return fw::ImplicitInstance<Help>(Help::FullClassName); }

// The help text, its paragraphs set apart by "\r\r" (a blank line between).
const std::string& HelpText();
