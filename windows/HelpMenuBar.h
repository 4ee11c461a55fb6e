#pragma once

#include <memory>

#include "platform/MenuItem.h"

// The help window's menu bar: File with "Print Help", and the Edit menu for
// the help text. Built once; every help window of the run shows the same one.
class HelpMenuBar : public fw::MenuBar {
public:
    std::string ClassName() const override { return "HelpMenuBar"; }

    // Builds the File menu, then the Edit menu.
    void Constructor();
    void Untitled0();
    void Untitled1();
};

// The help menu bar, built when first asked for.
std::shared_ptr<HelpMenuBar> HelpMenuBarInstance();
