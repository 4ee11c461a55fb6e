#include "app/App.h"
#include "app/ModuleValues.h"
#include "platform/Application.h"
#include "puzzle/PictureLoading.h"
#include "puzzle/PicturePlugins.h"

#ifdef TAVRINE_TEST_HOOKS
#include <cstdlib>

#include "platform/testsupport/EnvironmentSeams.h"
#include "windows/Links.h"
#endif

namespace {

// Calls `routine` with `argument` when the framework asks.
void ExceptionHelper(void* routine, void* argument)
{
    reinterpret_cast<void (*)(void*)>(routine)(argument);
}

int FrameworkInitialized()
{
    return 0;
}

#ifdef TAVRINE_TEST_HOOKS
// Only a build configured with TAVRINE_TEST_HOOKS has this: the environment
// variables through which tests and benchmarks answer the game's dialogs,
// drive its menu, quit it and point its update check at a server of their
// own. The game as shipped reads none of them, so nothing in a player's
// environment can steer it.
void InstallTestHooks()
{
    fw::InstallEnvironmentSeams();
    if (const char* url = std::getenv("TAVRINE_UPDATE_URL"); url && *url)
        Links::SetUpdateURL(url);
}
#endif

} // namespace

int main(int argc, char** argv)
{
    fw::RuntimeInit(argc, argv);
#ifdef TAVRINE_TEST_HOOKS
    InstallTestHooks();
#endif
    RegisterProgramClasses();
    InitModuleValues();
    fw::RuntimeSetExceptionHelper(&ExceptionHelper);
    fw::RuntimeInitExternalClasses();
    // A missing plug-in library ends start-up with a message naming it; the
    // way out is then the same as after the event loop, so nothing the
    // framework started is left running when main returns.
    fw::DispatchEvent("LoadPicturePlugins", [] { LoadPicturePlugins(); });
    if (!fw::QuitRequested()) {
        // The main window asks for a picture the moment App opens it, and its
        // dialog filters by this type.
        InitFileTypes();

        auto app = std::make_shared<App>();
        app->Constructor();
        fw::RuntimeRegisterAppObject(app);
        app.reset();
        // Before the loop runs, so no menu choice can find its handler missing.
        AddAppMenuHandlers();
        fw::RunFrameworkInitialization(&FrameworkInitialized);

        fw::RuntimeRun();
    }

    ReleaseModuleValues();
    return fw::RuntimeExit();
}
