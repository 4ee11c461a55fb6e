// The game as shipped, built without the test hooks, started with every
// hook's variable set: none of them steers it. It shows its real dialogs and
// message boxes, prints nothing, and quits only when the player does.
#include "RealGame.h"

namespace {

using namespace realgame;

const std::vector<std::string> EveryHook = {
    "TAVRINE_TEST_OPEN_DIALOG=cancel",
    "TAVRINE_TEST_MESSAGES=1",
    "TAVRINE_TEST_QUIT_WHEN_SHOWN=1",
    "TAVRINE_TEST_MENU_CHOICES=Show Help;About...",
    "TAVRINE_UPDATE_URL=http://127.0.0.1:9/Updates/tavrine.xml",
};

class UnhookedGameTest : public RealGameTest {
protected:
    bool NeedsTestHooks() const override { return false; }

    // The build's game without the hooks: bin/tavrine itself where the build
    // left them out, else the unhooked twin built beside it.
    fs::path Unhooked() const
    {
        return Executable().parent_path() / (GameHasTestHooks ? "tavrine_unhooked" : "tavrine");
    }
};

// The hooked game would answer the open dialog without building it, print a
// "shown:" line for each window, choose the two menu items and quit once its
// main window is up.
TEST_F(UnhookedGameTest, TheRealDialogShowsAndTheGameStaysUntilThePlayerQuits)
{
    GameProcess game(Unhooked(), m_root / "config", m_display, EveryHook);
    const std::string dialog = WaitForWindow(game, "Tavrine Image");
    ASSERT_NE(dialog, "") << "the open dialog did not show:\n" << game.Errors();
    Xdotool("windowfocus --sync " + dialog + " key Escape");
    const std::string main = WaitForWindow(game, "Tavrine");
    ASSERT_NE(main, "") << game.Errors();
    Xdotool("windowfocus --sync " + main + " key ctrl+q");
    EXPECT_EQ(game.Wait(), "exit 0");
    const std::string errors = game.Errors();
    for (const char* hookOutput : { "shown: ", "after ", "message: ", "no enabled menu item" })
        EXPECT_EQ(errors.find(hookOutput), std::string::npos) << hookOutput << " in:\n" << errors;
}

// Without its picture library the game stops with a message. The hooked game
// would print it and end at once; this one shows the real message box, and
// ends with status 1 once the player has read it.
TEST_F(UnhookedGameTest, TheRealMessageBoxShows)
{
    const fs::path executable = CopyApplicationFolder();
    fs::copy_file(Unhooked(), executable, fs::copy_options::overwrite_existing);
    fs::remove(executable.parent_path().parent_path() / "lib" / "libtavrine_pictures.so");

    GameProcess game(executable, m_root / "config", m_display, EveryHook);
    const std::string box = WaitForWindow(game, "Tavrine");
    ASSERT_NE(box, "") << "the message box did not show:\n" << game.Errors();
    Xdotool("windowfocus --sync " + box + " key Return");
    EXPECT_EQ(game.Wait(), "exit 1");
    EXPECT_EQ(game.Errors().find("message: "), std::string::npos) << game.Errors();
}

} // namespace
