// Runs the real executable on a real X server, the way a player starts it.
// Each test has an Xvfb of its own, so tests that run side by side never
// take each other's focus or keys; xdotool plays the player's keys and mouse.
// Without Xvfb and xdotool (or outside ctest) the tests that use this skip
// and say why.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/testsupport/PrivateXServer.h"

#include "tests/support/TestProgress.h"

extern char** environ;

namespace realgame {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

inline constexpr auto ExitDeadline = std::chrono::seconds(20);
inline constexpr auto WindowDeadline = std::chrono::seconds(20);
// Whether bin/tavrine was built with the hooks that answer its dialogs,
// print its messages and quit it (TAVRINE_TEST_HOOKS).
inline constexpr bool GameHasTestHooks = TAVRINE_GAME_HAS_TEST_HOOKS;

inline std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

inline std::string ReadWholeFile(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One start of the game with its own settings folder and error log.
class GameProcess {
public:
    GameProcess(const fs::path& executable, const fs::path& folder, const std::string& display,
        const std::vector<std::string>& extra)
        : m_log(folder / "stderr.txt")
    {
        std::vector<std::string> environment;
        for (char** entry = environ; *entry; ++entry) {
            const std::string text = *entry;
            if (text.rfind("DISPLAY=", 0) == 0 || text.rfind("QT_QPA_PLATFORM=", 0) == 0
                || text.rfind("TAVRINE_TEST_", 0) == 0 || text.rfind("XDG_CONFIG_HOME=", 0) == 0
                || text.rfind("ASAN_OPTIONS=", 0) == 0)
                continue;
            environment.push_back(text);
        }
        environment.push_back(SanitizerOptions());
        environment.push_back("DISPLAY=" + display);
        environment.push_back("QT_QPA_PLATFORM=xcb");
        environment.push_back("XDG_CONFIG_HOME=" + folder.string());
        environment.insert(environment.end(), extra.begin(), extra.end());
        std::vector<char*> envp;
        for (auto& text : environment)
            envp.push_back(text.data());
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, m_log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::string path = executable.string();
        char* argv[] = { path.data(), nullptr };
        if (posix_spawn(&m_pid, path.c_str(), &actions, nullptr, argv, envp.data()) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }

    ~GameProcess()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }

    pid_t Pid() const { return m_pid; }

    // "exit N", "signal N", or "hung" when it had not ended by the deadline
    // (it is then killed).
    std::string Wait()
    {
        if (m_pid <= 0)
            return "not started";
        const auto deadline = Clock::now() + ExitDeadline;
        int status = 0;
        for (;;) {
            const pid_t done = ::waitpid(m_pid, &status, WNOHANG);
            if (done == m_pid)
                break;
            if (done < 0 || Clock::now() > deadline) {
                ::kill(m_pid, SIGKILL);
                ::waitpid(m_pid, nullptr, 0);
                m_pid = -1;
                return "hung";
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        m_pid = -1;
        if (WIFEXITED(status))
            return "exit " + std::to_string(WEXITSTATUS(status));
        return "signal " + std::to_string(WTERMSIG(status));
    }

    std::string Errors() const { return ReadWholeFile(m_log); }

    // The test's AddressSanitizer options, and whole allocation stacks for
    // the game (a build without the sanitizer ignores them). On an X server
    // Qt's accessibility bridge starts a D-Bus thread of Qt's own, which a
    // quit during its start-up leaves unfreed; the leak suppression names
    // Qt's D-Bus call, and the quick frame-pointer walk stops inside Qt's
    // libraries before reaching it. The call is the sixth frame of the
    // leaked block's stack: twelve frames reach it and add about half what
    // the default thirty would to each start.
    static std::string SanitizerOptions()
    {
        std::string options = Variable("ASAN_OPTIONS");
        return "ASAN_OPTIONS=" + options + (options.empty() ? "" : ":") + "fast_unwind_on_malloc=0:malloc_context_size=12";
    }

private:
    fs::path m_log;
    pid_t m_pid = -1;
};

class RealGameTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (Variable("TAVRINE_BINARY_DIR").empty() || std::system("command -v Xvfb xdotool >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "needs the build (TAVRINE_BINARY_DIR, set by ctest), Xvfb and xdotool";
        if (NeedsTestHooks() && !GameHasTestHooks)
            GTEST_SKIP() << "bin/tavrine was built without its test hooks: configure with -DTAVRINE_TEST_HOOKS=ON";
        m_server = std::make_unique<fw::PrivateXServer>();
        m_display = m_server->Display();
        ASSERT_NE(m_display, "") << "Xvfb did not start";
        m_root = fs::temp_directory_path() / ("tavrine-real-" + std::to_string(getpid()));
        fs::remove_all(m_root);
        fs::create_directories(m_root / "config");
    }

    void TearDown() override
    {
        if (!m_root.empty())
            fs::remove_all(m_root);
    }

    fs::path Executable() const { return fs::path(Variable("TAVRINE_BINARY_DIR")) / "bin" / "tavrine"; }

    // A copy of the application folder under the test's own folder, as a
    // packager or a player might lay it out; the copy's executable.
    fs::path CopyApplicationFolder(const std::string& name = "Tavrine")
    {
        const fs::path app = m_root / name;
        const fs::path built = Executable().parent_path().parent_path();
        fs::create_directories(app / "bin");
        fs::copy_file(Executable(), app / "bin" / "tavrine");
        fs::copy(built / "Resources", app / "Resources", fs::copy_options::recursive);
        fs::copy(built / "lib", app / "lib", fs::copy_options::recursive);
        return app / "bin" / "tavrine";
    }

    // Starts the game `runs` times, lets `during` act on each run, and counts
    // how the runs ended. The errors of the first run that ended otherwise
    // than `expected` are kept for the failure message.
    std::map<std::string, int> Tally(int runs, const fs::path& executable, const std::vector<std::string>& extra,
        const std::string& expected, const std::function<void(GameProcess&)>& during = {})
    {
        std::map<std::string, int> outcomes;
        for (int run = 0; run < runs; ++run) {
            GameProcess game(executable, m_root / "config", m_display, extra);
            if (during)
                during(game);
            // The game did not get as far as `during` needed: it is killed
            // here rather than waited for.
            if (HasFatalFailure())
                break;
            const std::string outcome = game.Wait();
            ++outcomes[outcome];
            if (outcome != expected && m_firstUnexpected.empty())
                m_firstUnexpected = outcome + " in run " + std::to_string(run + 1) + ":\n" + game.Errors();
            m_lastErrors = game.Errors();
            testsupport::NoteProgress();
        }
        return outcomes;
    }

    // The game's visible top-level window of this exact title, or "" when it
    // has not shown by the deadline.
    std::string WaitForWindow(const GameProcess& game, const std::string& title)
    {
        const auto deadline = Clock::now() + WindowDeadline;
        while (Clock::now() < deadline) {
            std::string found = Xdotool("search --all --onlyvisible --pid " + std::to_string(game.Pid()) + " --name '^"
                + title + "$'");
            if (size_t end = found.find('\n'); end != std::string::npos)
                return found.substr(0, end);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return "";
    }

    // Runs xdotool on the private server; its standard output.
    std::string Xdotool(const std::string& arguments)
    {
        const std::string command = "env DISPLAY=" + m_display + " timeout 10 xdotool " + arguments + " 2>/dev/null";
        std::string output;
        if (FILE* pipe = ::popen(command.c_str(), "r")) {
            char buffer[256];
            while (std::fgets(buffer, sizeof buffer, pipe))
                output += buffer;
            ::pclose(pipe);
        }
        return output;
    }

    std::unique_ptr<fw::PrivateXServer> m_server;
    std::string m_display;
    fs::path m_root;
    std::string m_firstUnexpected;
    std::string m_lastErrors;

    // A test that needs none of the TAVRINE_TEST_ variables returns false,
    // and runs where the build left the hooks out too.
    virtual bool NeedsTestHooks() const { return true; }

    // Waits for `text` on the game's error output (the message seam writes
    // every message box there); False at the deadline.
    bool WaitForErrorText(const GameProcess& game, const std::string& text)
    {
        const auto deadline = Clock::now() + WindowDeadline;
        while (Clock::now() < deadline) {
            if (game.Errors().find(text) != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
};

using Outcomes = std::map<std::string, int>;

} // namespace realgame
