/*
 * Builds the help window: its own menu bar, an editable styled text area filled with HelpText(),
 * and a hidden button. Layout attaches the menu bar before sizing the window, and CreateControls0
 * places the two controls. AddMenuHandlers binds the Edit and File menu items, by name, to the
 * handlers below. Those handlers reach controls and items through accessors that look them up by
 * name.
 */
#include "windows/Help.h"

#include "platform/Dialogs.h"
#include "platform/PropertyPresets.h"
#include "platform/Strings.h"
#include "windows/HelpMenuBar.h"
#include "windows/HelpPrinting.h"

namespace {

// Property list for TextArea1: bordered, multiline, vertically scrolling and styled, with ReadOnly
// off so the player can type, black text on white, and the help text as its starting contents.
fw::PropertyList TextProperties()
{
    auto list = fw::ControlProperties({ 20, 20, 360, 343, 2 });
    list.Bool("Border", true)
        .Bool("Multiline", true)
        .Bool("ScrollbarVertical", true)
        .Bool("ScrollbarHorizontal", false)
        .Bool("Styled", true)
        .Bool("ReadOnly", false)
        .Bool("HideSelection", true)
        .Bool("UseFocusRing", true)
        .Colour("TextColor", fw::RGB(0, 0, 0))
        .Colour("BackColor", fw::RGB(255, 255, 255));
    fw::FontProperties(list, "System", false)
        .Int("Alignment", 0)
        .Int("LimitText", 0)
        .Bool("AcceptTabs", false)
        .Bool("AutomaticallyCheckSpelling", true)
        .Text("Format", "")
        .Text("Mask", "")
        .Text("Text", HelpText());
    return list;
}

} // namespace

void Help::Layout()
{
    // The menu bar comes first, so the property list's size is the content
    // area's whatever room the bar takes.
    SetMenuBar(HelpMenuBarInstance());
    fw::RuntimeMassPropertySetter(*this, fw::WindowProperties("Tavrine Help", 400, 383, 0, false));
}

void Help::CreateControls0()
{
    // A button beyond the right edge: never seen, kept because its Action
    // reports the text area's selection.
    Place<fw::PushButton>("PushButton1", fw::ButtonProperties({ 438, 360, 10, 16, 1, false }, "", false, false, false),
        &Help::PushButton1_Action);
    Place<fw::TextArea>("TextArea1", TextProperties(), &Help::TextArea1_Open);
}

void Help::AddMenuHandlers()
{
    AddMenuHandler("EditCopy", Bind(&Help::EditCopy_Action));
    AddMenuHandler("EditSelectAll", Bind(&Help::EditSelectAll_Action));
    AddMenuHandler("FilePrint", Bind(&Help::FilePrint_Action));
}

std::shared_ptr<fw::PushButton> Help::PushButton1() const { return ControlAs<fw::PushButton>("PushButton1"); }
std::shared_ptr<fw::TextArea> Help::TextArea1() const { return ControlAs<fw::TextArea>("TextArea1"); }

void Help::PushButton1_Action(fw::PushButton&)
{
    // The selection start and length are widened to int64_t for fw::Str and shown in one message
    // box, for example "Start: 5 Length: 3".
    auto& area = fw::Deref(TextArea1(), "TextArea1");
    const int32_t start = area.SelStart();
    const int32_t length = area.SelLength();
    fw::MsgBox("Start: " + fw::Str(int64_t(start)) + " Length: " + fw::Str(int64_t(length)));
}

// Does nothing; the text area's contents come from TextProperties when the control is placed.
void Help::TextArea1_Open(fw::Control&)
{
}

std::shared_ptr<fw::MenuItem> Help::FileMenu() const { return MenuItemAs<fw::MenuItem>("FileMenu"); }
std::shared_ptr<fw::MenuItem> Help::FilePrint() const { return MenuItemAs<fw::MenuItem>("FilePrint"); }

bool Help::EditCopy_Action()
{
    fw::Deref(EditCopy(), "EditCopy").SetEnabled(true);
    return true;
}

bool Help::EditSelectAll_Action()
{
    fw::Deref(EditSelectAll(), "EditSelectAll").SetEnabled(true);
    return true;
}

bool Help::FilePrint_Action()
{
    // PrintHelpText calls the lambda to get the text area, and the lambda finds it through
    // HelpInstance() rather than using this window's TextArea1 directly; HelpInstance creates a
    // help window when none is open.
    PrintHelpText([] { return HelpInstance()->TextArea1(); });
    return true;
}
