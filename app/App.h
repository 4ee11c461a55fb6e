#pragma once

#include <memory>

#include "platform/Application.h"

// The game's Application. Its Open event is where the game starts (settings,
// then the main window), and it answers the menu items that belong to no
// window: help, printing the help, about and the update check.
class App : public fw::Application {
public:
    std::string ClassName() const override { return "App"; }

    void Event_Open() override;
    void Event_EnableMenuItems() override;
    bool CheckforUpdateCheckNow_Action();
    bool HelpShowHelp_Action();
    bool FilePrintHelp_Action();
    bool HelpAboutBox_Action();
    void Constructor() {}
};

std::shared_ptr<App> AppInstance();
// Installs App's four menu handlers under their item names.
void AddAppMenuHandlers();
// Registers the descriptors of every class of the program.
void RegisterProgramClasses();
