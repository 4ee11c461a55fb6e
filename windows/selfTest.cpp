#include "windows/selfTest.h"

#include "platform/Application.h"
#include "platform/PropertyPresets.h"
#include "windows/UpdateCheck.h"

void selfTest::Layout()
{
    fw::RuntimeMassPropertySetter(*this, fw::WindowProperties("Self Test", 212, 102, 0, false));
}

void selfTest::CreateControls0()
{
    Place<fw::Label>("StaticText1", fw::LabelProperties({ 43, 20, 61, 20, 0 }, "Version:", "System", true, 0, false));
    // "1.3.0 Intel" is a placeholder: StaticText2_Open replaces it with the
    // running version before the window shows.
    Place<fw::Label>("StaticText2", fw::LabelProperties({ 102, 20, 69, 20, 1 }, "1.3.0 Intel", "System", true, 2, false),
        &selfTest::StaticText2_Open);
    Place<fw::PushButton>("PushButton1",
        fw::ButtonProperties({ 28, 61, 157, 21, 2 }, "Check for Updates", true), &selfTest::PushButton1_Action);
}

std::shared_ptr<fw::Label> selfTest::StaticText1() const { return ControlAs<fw::Label>("StaticText1"); }
std::shared_ptr<fw::Label> selfTest::StaticText2() const { return ControlAs<fw::Label>("StaticText2"); }
std::shared_ptr<fw::PushButton> selfTest::PushButton1() const { return ControlAs<fw::PushButton>("PushButton1"); }

void selfTest::StaticText2_Open(fw::Control& sender)
{
    fw::RuntimeCheckCast<fw::Label>(sender.shared_from_this())->SetText(fw::getAppObject()->LongVersion());
}

void selfTest::PushButton1_Action(fw::PushButton&)
{
    // The update window must exist and be in front before this window goes.
    StartUpdateCheck();
    selfTestInstance()->Close();
}
