// The four commands of the main menu bar that the application object handles.
#include "app/App.h"
#include "windows/AboutBox.h"
#include "windows/Help.h"
#include "windows/HelpPrinting.h"
#include "windows/selfTest.h"

bool App::CheckforUpdateCheckNow_Action()
{
    // Only the version window: the check itself starts from its button.
    selfTestInstance()->Show();
    return true;
}

bool App::HelpShowHelp_Action()
{
    HelpInstance()->Show();
    return true;
}

bool App::FilePrintHelp_Action()
{
    // Closed whether or not anything was printed: the window was most
    // likely made just for this command.
    PrintHelpText([] { return HelpInstance()->TextArea1(); });
    HelpInstance()->Close();
    return true;
}

bool App::HelpAboutBox_Action()
{
    AboutBoxInstance()->Show();
    return true;
}
