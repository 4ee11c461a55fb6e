// The main menu bar: its menus and entries as the player sees them in the
// main window, what each entry gives the player when chosen, one object for
// the whole run, and the three entries the application enables.
#include <filesystem>

#include "platform/testsupport/InputDriver.h"
#include "puzzle/Win1MenuBar.h"
#include "tests/support/GameFixture.h"
#include "tests/support/PrintedPages.h"
#include "windows/AboutBox.h"
#include "windows/Help.h"
#include "windows/selfTest.h"
#include "windows/updateWindow.h"

namespace {

namespace Input = fw::Input;

// Adds two window queries to the game fixture for the menu tests.
class Win1MenuBarTest : public GameFixture {
protected:
    // True when the runtime holds an implicit instance of the window class with this full name.
    static bool Open(const char* fullClassName) { return bool(fw::RuntimeGetImplicitWindow(fullClassName)); }
    // The first window in the runtime's list of open windows, or null when none is open; the tests
    // compare it with the window an entry should bring forward.
    static std::shared_ptr<fw::Window> Front()
    {
        auto open = fw::OpenWindows();
        return open.empty() ? nullptr : open.front();
    }
};

// The expected look of one menu entry; a null text marks a separator, and ExpectMenu then ignores
// its shortcut and enabled flag.
struct Shown {
    const char* text; // nullptr: a separator
    const char* shortcut;
    bool enabled;
};

// The title is checked first, then the exact entry count. Because that count check is an ASSERT, a
// mismatch stops here before indexing. Every entry must be visible; a separator is checked only
// for its Separator flag; any other entry is checked for its text, its shortcut and whether it is
// enabled.
void ExpectMenu(const Input::ShownMenu& menu, const char* title, const std::vector<Shown>& entries)
{
    EXPECT_EQ(menu.Title, title);
    ASSERT_EQ(menu.Entries.size(), entries.size()) << title;
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto& entry = menu.Entries[i];
        const auto& want = entries[i];
        SCOPED_TRACE(std::string(title) + " entry " + std::to_string(i));
        EXPECT_TRUE(entry.Visible);
        if (!want.text) {
            EXPECT_TRUE(entry.Separator);
            continue;
        }
        EXPECT_FALSE(entry.Separator);
        EXPECT_EQ(entry.Text, want.text);
        EXPECT_EQ(entry.Shortcut, want.shortcut);
        EXPECT_EQ(entry.Enabled, want.enabled);
    }
}

TEST_F(Win1MenuBarTest, TheMainWindowShowsFourMenusWithTheirEntriesAndKeys)
{
    auto window = OpenMainWindow();
    const auto menus = Input::MenusShown(*window);
    ASSERT_EQ(menus.size(), 4u);
    ExpectMenu(menus[0], "&File", { { "Print Help", "Ctrl+P", true }, { nullptr, "", false }, { "&Quit", "Ctrl+Q", true } });
    // Nothing in the main window can be edited, so the editing commands
    // cannot be chosen there.
    ExpectMenu(menus[1], "&Edit",
        { { "&Undo", "Ctrl+Z", false }, { nullptr, "", false }, { "Cu&t", "Ctrl+X", false },
            { "&Copy", "Ctrl+C", false }, { "&Paste", "Ctrl+V", false }, { "&Delete", "", false },
            { nullptr, "", false }, { "Select &All", "Ctrl+A", false } });
    ExpectMenu(menus[2], "Check for Update", { { "Check Now", "", true } });
    // "About..." stays in the Help menu on this desktop.
    ExpectMenu(menus[3], "Help ", { { "Show Help", "", true }, { "About...", "", true } });
}

TEST_F(Win1MenuBarTest, EachEntryGivesThePlayerItsWindow)
{
    auto main = OpenMainWindow();

    ASSERT_TRUE(Input::ChooseFromMenu(*main, "Help ", "Show Help"));
    EXPECT_TRUE(Open(Help::FullClassName));
    EXPECT_FALSE(Open(AboutBox::FullClassName));
    EXPECT_EQ(Front(), fw::RuntimeGetImplicitWindow(Help::FullClassName));
    // Closing each window before choosing the next entry lets the following Open checks start with
    // none of them open.
    HelpInstance()->Close();

    ASSERT_TRUE(Input::ChooseFromMenu(*main, "Help ", "About..."));
    EXPECT_TRUE(Open(AboutBox::FullClassName));
    EXPECT_FALSE(Open(Help::FullClassName));
    EXPECT_EQ(Front(), fw::RuntimeGetImplicitWindow(AboutBox::FullClassName));
    AboutBoxInstance()->Close();

    // The version window, not the check itself: that waits for its button.
    ASSERT_TRUE(Input::ChooseFromMenu(*main, "Check for Update", "Check Now"));
    EXPECT_TRUE(Open(selfTest::FullClassName));
    EXPECT_FALSE(Open(updateWindow::FullClassName));
    EXPECT_FALSE(Open(Help::FullClassName));
    EXPECT_FALSE(Open(AboutBox::FullClassName));
    EXPECT_EQ(Front(), fw::RuntimeGetImplicitWindow(selfTest::FullClassName));

    // None of the three choices raised a message or a beep.
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(beeps, 0);
}

TEST_F(Win1MenuBarTest, PrintHelpByEntryOrKeysPrintsTheHelpTextAndQuitEndsTheGame)
{
    namespace fs = std::filesystem;
    // The process id in the directory name keeps concurrent runs apart.
    const fs::path dir = fs::temp_directory_path() / ("tavrine-main-menu-" + std::to_string(getpid()));
    fs::create_directories(dir);
    int dialogs = 0;
    std::string printTo;
    // Every print asks this seam for a destination; it counts the asks and answers with whatever
    // path printTo holds at that moment.
    fw::Seams::SetPrinterDialogAnswer([&] {
        ++dialogs;
        return printTo;
    });
    auto main = OpenMainWindow();

    printTo = (dir / "by-entry.pdf").string();
    ASSERT_TRUE(Input::ChooseFromMenu(*main, "&File", "Print Help"));
    EXPECT_EQ(dialogs, 1);
    std::string printed;
    for (const auto& page : PrintedPages::PageTexts(printTo))
        printed += page;
    EXPECT_NE(printed.find("Tavrine"), std::string::npos) << "the help text is printed";
    EXPECT_FALSE(Open(Help::FullClassName)) << "and the help window made for it is gone";
    EXPECT_FALSE(Open(AboutBox::FullClassName));

    printTo = (dir / "by-keys.pdf").string();
    // When the shortcut reaches nothing, a failure is recorded, but the test still goes on to
    // Quit.
    if (Input::PressShortcut(*main, "Ctrl+P")) {
        EXPECT_EQ(dialogs, 2);
        EXPECT_GE(PrintedPages::PageCount(printTo), 1);
        EXPECT_FALSE(Open(Help::FullClassName));
    } else {
        ADD_FAILURE() << "Ctrl+P reached no shortcut of the main window";
    }

    ASSERT_TRUE(Input::ChooseFromMenu(*main, "&File", "&Quit"));
    EXPECT_TRUE(fw::QuitRequested());
    EXPECT_EQ(fw::QuitCode(), 0);
    EXPECT_FALSE(main->IsOpen());
    EXPECT_TRUE(fs::exists(SettingsPath())) << "closing the main window wrote the settings";
    // The dialog count is still 2, so quitting printed nothing more.
    EXPECT_EQ(dialogs, 2);
    fs::remove_all(dir);
}

TEST_F(Win1MenuBarTest, OneBarServesEveryCallAndEveryMainWindow)
{
    auto bar = Win1MenuBarInstance();
    EXPECT_EQ(Win1MenuBarInstance(), bar);
    auto window = OpenMainWindow();
    EXPECT_EQ(window->GetMenuBar(), bar);
    window->Close();
    // After the runtime is reset, Window1Instance makes a new main window, which must install the
    // bar made before the reset.
    fw::RuntimeResetForTests();
    EXPECT_EQ(Window1Instance()->GetMenuBar(), bar) << "a window made later installs the same bar";
}

TEST_F(Win1MenuBarTest, TheWindowsMenuAccessorsFindEveryItem)
{
    auto window = OpenMainWindow();
    EXPECT_EQ(window->FilePrintHelp()->Text(), "Print Help");
    EXPECT_EQ(window->FileQuit()->Text(), "&Quit");
    EXPECT_EQ(window->CheckforUpdateMenu()->Text(), "Check for Update");
    EXPECT_EQ(window->HelpAboutBox()->Text(), "About...");
    // A separator item's text is "-".
    EXPECT_EQ(window->UntitledMenu0()->Text(), "-");
    EXPECT_EQ(window->EditClear()->Text(), "&Delete");
}

TEST_F(Win1MenuBarTest, EnablingTurnsOnTheThreeApplicationEntriesOnly)
{
    auto bar = Win1MenuBarInstance();
    // All four entries are disabled first, so that any entry turned on below is seen to have been
    // turned on by the event.
    for (const char* name : { "HelpShowHelp", "HelpAboutBox", "FilePrintHelp", "CheckforUpdateCheckNow" })
        bar->Lookup(name)->SetEnabled(false);
    AppInstance()->Event_EnableMenuItems();
    EXPECT_TRUE(bar->Lookup("HelpShowHelp")->Enabled());
    EXPECT_TRUE(bar->Lookup("HelpAboutBox")->Enabled());
    EXPECT_TRUE(bar->Lookup("FilePrintHelp")->Enabled());
    // The update check entry is left as it was, disabled.
    EXPECT_FALSE(bar->Lookup("CheckforUpdateCheckNow")->Enabled());
}

} // namespace
