/*
 * Sets up the application object's side of the game. RegisterProgramClasses records a descriptor
 * for each program class, AddAppMenuHandlers ties four menu item names to App's actions, and App's
 * events then run. Event_Open loads the settings before it creates the random source and shows the
 * main window. Event_EnableMenuItems turns on three items each time it runs.
 */
#include "app/App.h"

#include "module/Globals.h"
#include "app/Settings.h"
#include "puzzle/DraggableCanvas.h"
#include "puzzle/Win1MenuBar.h"
#include "puzzle/Window1.h"
#include "windows/Registration.h"

namespace {

// Enables one item of the main menu bar, found by its menu's name, then its own.
void EnableItem(const char* menuName, const char* itemName)
{
    auto menu = fw::Deref(Win1MenuBarInstance(), "menu bar").Child(menuName);
    fw::Deref(fw::Deref(menu, menuName).Child(itemName), itemName).SetEnabled(true);
}

// Builds a descriptor with only a name and a base, and no DescribeClass type behind it;
// directiveClass is registered this way, with an empty base.
fw::ClassDescriptor DescribeAbstract(const std::string& name, const std::string& base)
{
    fw::ClassDescriptor descriptor;
    descriptor.Name = name;
    descriptor.Base = base;
    return descriptor;
}

} // namespace

std::shared_ptr<App> AppInstance()
{
    return fw::RuntimeCheckCast<App>(fw::getAppObject());
}

void AddAppMenuHandlers()
{
    AppInstance()->AddMenuHandler("CheckforUpdateCheckNow",
        fw::WeakHandler(AppInstance(), &App::CheckforUpdateCheckNow_Action));
    AppInstance()->AddMenuHandler("HelpShowHelp", fw::WeakHandler(AppInstance(), &App::HelpShowHelp_Action));
    AppInstance()->AddMenuHandler("FilePrintHelp", fw::WeakHandler(AppInstance(), &App::FilePrintHelp_Action));
    AppInstance()->AddMenuHandler("HelpAboutBox", fw::WeakHandler(AppInstance(), &App::HelpAboutBox_Action));
}

void RegisterProgramClasses()
{
    fw::RegisterClass(fw::DescribeClass<App>("App", "Application"));
    fw::RegisterClass(fw::DescribeClass<Window1>(Window1::FullClassName, "Window"));
    fw::RegisterClass(fw::DescribeClass<Window1Snaps>(Window1Snaps::FullClassName, "DraggableCanvas"));
    fw::RegisterClass(fw::DescribeClass<DraggableCanvas>("DraggableCanvas", "Canvas"));
    fw::RegisterClass(fw::DescribeClass<Win1MenuBar>("Win1MenuBar", "MenuBar"));
    fw::RegisterClass(DescribeAbstract("directiveClass", ""));
    RegisterSecondaryWindowClasses();
}

void App::Event_Open()
{
    // LoadSettings runs before Window1Instance, so WinTop, WinLeft, UseRotation and ScaleFactor
    // are already set when the window is first fetched.
    LoadSettings();
    Rnd = std::make_shared<fw::Random>();
    IgnoreFirstRetinaAction = true;
    auto window = Window1Instance();
    window->Show();
}

void App::Event_EnableMenuItems()
{
    EnableItem("HelpMenu", "HelpShowHelp");
    EnableItem("HelpMenu", "HelpAboutBox");
    EnableItem("FileMenu", "FilePrintHelp");
}
