/*
 * Builds the about box: a fixed-size window with credit labels, a version label and three buttons
 * that each pass a link from Links to fw::ShowURL. Layout sets the window's own properties, and
 * CreateControls0 places the controls under names and binds their handlers. The accessors find
 * those controls again by the same names, so a name changed in one place must be changed in the
 * other.
 */
#include "windows/AboutBox.h"

#include "platform/Application.h"
#include "platform/PropertyPresets.h"
#include "platform/System.h"
#include "windows/Links.h"

using fw::ButtonProperties;
using fw::LabelProperties;

void AboutBox::Layout()
{
    // Title "About...", then width 264 and height 296; the remaining arguments go to
    // fw::WindowProperties unchanged.
    fw::RuntimeMassPropertySetter(*this, fw::WindowProperties("About...", 264, 296, 0, false));
}

void AboutBox::CreateControls0()
{
    Place<fw::PushButton>("PushButton1", ButtonProperties({ 72, 180, 120, 21, 0 }, "Email Author", false),
        &AboutBox::PushButton1_Action);
    Place<fw::PushButton>("PushButton2", ButtonProperties({ 72, 217, 120, 21, 1 }, "Visit Web Site", false),
        &AboutBox::PushButton2_Action);
    // The credit lines are joined with a carriage return, so "cr + cr" leaves one blank line
    // between the developer and the tester lines.
    const std::string cr = "\r";
    Place<fw::Label>("StaticText2",
        LabelProperties({ 80, 86, 104, 87, 2 },
            "Developed by" + cr + "Korvast" + cr + cr + "Sr. Beta Tester" + cr + "Pellwin", "System", false, 1, true));
    Place<fw::Label>("StaticText1", fw::TextSize { 30 },
        LabelProperties({ 20, 20, 224, 45, 3 }, "Tavrine", "Arial", true, 1, false));
    Place<fw::Label>("StaticText3", fw::TextSize { 12 },
        LabelProperties({ 72, 60, 56, 20, 4 }, "Version:", "Arial", true, 0, false));
    // "1.0.0 UB" is only placeholder text: StaticText4_Open replaces it with the application's
    // long version when the label opens.
    Place<fw::Label>("StaticText4", fw::TextSize { 12 },
        LabelProperties({ 130, 60, 62, 20, 5 }, "1.0.0 UB", "Arial", true, 2, false), &AboutBox::StaticText4_Open);
    Place<fw::PushButton>("Kagi", ButtonProperties({ 67, 256, 130, 20, 6, false }, "Support Halvory", false),
        &AboutBox::Kagi_Action);
}

std::shared_ptr<fw::PushButton> AboutBox::PushButton1() const { return ControlAs<fw::PushButton>("PushButton1"); }
std::shared_ptr<fw::PushButton> AboutBox::PushButton2() const { return ControlAs<fw::PushButton>("PushButton2"); }
std::shared_ptr<fw::Label> AboutBox::StaticText2() const { return ControlAs<fw::Label>("StaticText2"); }
std::shared_ptr<fw::Label> AboutBox::StaticText1() const { return ControlAs<fw::Label>("StaticText1"); }
std::shared_ptr<fw::Label> AboutBox::StaticText3() const { return ControlAs<fw::Label>("StaticText3"); }
std::shared_ptr<fw::Label> AboutBox::StaticText4() const { return ControlAs<fw::Label>("StaticText4"); }
std::shared_ptr<fw::PushButton> AboutBox::Kagi() const { return ControlAs<fw::PushButton>("Kagi"); }

void AboutBox::PushButton1_Action(fw::PushButton&)
{
    fw::ShowURL(Links::AuthorMailURL());
}

void AboutBox::PushButton2_Action(fw::PushButton&)
{
    fw::ShowURL(Links::WebSiteURL());
}

// Bound only to StaticText4, so the sender is that label; it is cast back from the generic control
// so its text can be set.
void AboutBox::StaticText4_Open(fw::Control& sender)
{
    fw::RuntimeCheckCast<fw::Label>(sender.shared_from_this())->SetText(fw::getAppObject()->LongVersion());
}

void AboutBox::Kagi_Action(fw::PushButton&)
{
    fw::ShowURL(Links::OrderURL());
}
