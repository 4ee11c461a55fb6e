/*
 * Runs one update check in a window. Opening it sends a GET for the update document, and the
 * socket's PageReceived or Error handler then decides the outcome. PageReceived pulls four
 * elements from the reply and compares the version with the running one. It then either reports
 * the version current and closes this window and the self-test window, or offers the upgrade
 * through askUpgrade. The tag helpers only forward to UpdateDocument.
 */
#include "windows/updateWindow.h"

#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/PropertyPresets.h"
#include "platform/Strings.h"
#include "platform/System.h"
#include "puzzle/Window1.h"
#include "windows/Links.h"
#include "windows/UpdateCheck.h"
#include "windows/UpdateDocument.h"
#include "windows/selfTest.h"

namespace {

fw::PropertyList BarProperties()
{
    // The bar starts at 0 of 100; Event_Open later sets its maximum to 0.
    auto list = fw::ControlProperties({ 20, 46, 260, 12, 1 });
    list.Int("Value", 0).Int("Maximum", 100);
    return list;
}

fw::PropertyList SocketProperties()
{
    fw::PropertyList list;
    // Empty proxy and address with port 0; the request's URL comes from Event_Open's Get.
    list.Text("httpProxyAddress", "").Int("httpProxyPort", 0).Text("Address", "").Int("Port", 0).Bool("yield", false);
    return list;
}

} // namespace

void StartUpdateCheck()
{
    // Showing starts the check, because opening the window runs Event_Open, which sends the
    // request.
    updateWindowInstance()->Show();
}

void updateWindow::Layout()
{
    fw::RuntimeMassPropertySetter(*this, fw::WindowProperties("Update", 300, 120, 1, true));
}

void updateWindow::CreateControls0()
{
    Place<fw::Label>("StaticText1", fw::TextSize { 12 },
        fw::LabelProperties({ 20, 19, 266, 20, 0 }, "Checking for update...", "Arial", false, 0, false));
    Place<fw::ProgressBar>("ProgressBar1", BarProperties());
    // Place binds only Action and Open; the socket's two events are bound
    // here, after its property list like every other handler.
    auto socket = Place<fw::HTTPSocket>("hp", SocketProperties());
    socket->OnPageReceived = Bind(&updateWindow::hp_PageReceived);
    socket->OnError = Bind(&updateWindow::hp_Error);
    Place<fw::PushButton>("PushButton1", fw::ButtonProperties({ 208, 80, 72, 20, 3 }, "Cancel", true, true, false),
        &updateWindow::PushButton1_Action);
}

std::shared_ptr<fw::Label> updateWindow::StaticText1() const { return ControlAs<fw::Label>("StaticText1"); }
std::shared_ptr<fw::ProgressBar> updateWindow::ProgressBar1() const { return ControlAs<fw::ProgressBar>("ProgressBar1"); }
std::shared_ptr<fw::HTTPSocket> updateWindow::hp() const { return ControlAs<fw::HTTPSocket>("hp"); }
std::shared_ptr<fw::PushButton> updateWindow::PushButton1() const { return ControlAs<fw::PushButton>("PushButton1"); }

void updateWindow::Event_Open()
{
    fw::Deref(ProgressBar1()).SetMaximum(0);
    // Fetches Links::UpdateURL(), so a SetUpdateURL replacement applies to every check started
    // after it.
    fw::Deref(hp()).Get(Links::UpdateURL());
    Window1Instance()->SetFocus();
}

void updateWindow::hp_PageReceived(fw::HTTPSocket&, const std::string&, int32_t,
    const std::shared_ptr<fw::InternetHeaders>&, const std::string& content)
{
    // An empty reply gets no answer: the window closes silently, without any message.
    if (content.empty()) {
        Close();
        return;
    }
    std::string version = returnValue(content, "CurrentVersion");
    std::string description = returnValue(content, "Description");
    // Only a Free element that fw::StrEq finds equal to "Yes" picks the free wording.
    bool free = fw::StrEq(returnValue(content, "Free"), "Yes");
    std::string downloadURL = returnValue(content, "DownloadURLOSX");

    fw::Deref(ProgressBar1()).SetVisible(false);

    auto app = fw::getAppObject();
    // Any version text that does not name the running version, older ones included, leads to the
    // offer. A CurrentVersion with no end tag reads as "", which counts as 0.0.0.
    if (UpdateDocument::SameVersion(version, app->MajorVersion(), app->MinorVersion(), app->BugVersion())) {
        auto status = StaticText1();
        fw::Deref(status).SetText("This version is current.");
        // Refreshed so the new status text is drawn before the message box below can block.
        status->Refresh(true);
        if (!automaticCheck())
            fw::MsgBox("You are using the current version. No update is available.");
        Close();
        // Closes the self-test window as well, as hp_Error does.
        selfTestInstance()->Close();
    } else {
        askUpgrade(version, description, downloadURL, free);
    }
}

void updateWindow::hp_Error(fw::HTTPSocket&, int32_t code)
{
    fw::Beep();
    fw::MsgBox(std::string("There was a communication error ") + "with the website. Please try "
        + "again later. (Code: " + fw::Str(int64_t(code)) + ")");
    // Closes through updateWindowInstance rather than this, then gives focus back to Window1.
    updateWindowInstance()->Close();
    selfTestInstance()->Close();
    Window1Instance()->SetFocus();
}

void updateWindow::PushButton1_Action(fw::PushButton&)
{
    Close();
}

// These three helpers only forward to UpdateDocument, whose plain functions do the parsing.
std::string updateWindow::startTag(const std::string& name) const
{
    return UpdateDocument::startTag(name);
}

std::string updateWindow::endTag(const std::string& name) const
{
    return UpdateDocument::endTag(name);
}

std::string updateWindow::returnValue(const std::string& data, const std::string& name) const
{
    return UpdateDocument::returnValue(data, name);
}

void updateWindow::askUpgrade(const std::string& version, const std::string& description, const std::string& downloadURL, bool free)
{
    auto dialog = std::make_shared<fw::MessageDialog>();
    dialog->Title = "New version available!";
    dialog->Message = UpdateDocument::OfferMessage(version, fw::getAppObject()->ShortVersion(), free);
    dialog->Explanation = description;
    fw::Deref(dialog->CancelButton).Visible = true;
    fw::Deref(dialog->AlternateActionButton).Caption = "Go to Website";
    dialog->AlternateActionButton->Visible = true;
    dialog->Icon = 3;

    auto pressed = dialog->ShowModal();
    // A null result matches no branch, so nothing happens and the window stays open.
    if (pressed && pressed == dialog->CancelButton) {
        Close();
    } else if (pressed && pressed == dialog->ActionButton) {
        // The address comes from a page fetched over plain HTTP, so anyone on
        // the way could put a file: or another local handler's address there.
        // Only a web address goes to the browser, tested as ShowURL tests it,
        // so what is chosen here is opened; anything else leads to the
        // maker's site instead.
        fw::ShowURL(fw::IsWebURL(downloadURL) ? downloadURL : Links::WebSiteURL());
        Close();
    } else if (pressed && pressed == dialog->AlternateActionButton) {
        // Unlike the other two buttons, this one leaves the update window open.
        fw::ShowURL(Links::WebSiteURL());
    }
}
