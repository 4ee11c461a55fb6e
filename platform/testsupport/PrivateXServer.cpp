/*
 * Starts Xvfb as a child process on a free display and waits up to 20 s for the display number,
 * which the server writes to a pipe handed to it as descriptor 3. The number, with a leading
 * colon, becomes the display name; any failure leaves the name empty. The destructor stops and
 * reaps the child.
 */
#include "platform/testsupport/PrivateXServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

extern char** environ;

namespace fw {

PrivateXServer::PrivateXServer(const std::string& screen, const std::vector<std::string>& extra)
{
    int numberPipe[2];
    // Without the pipe nothing is started: the pid stays -1 and the display stays empty.
    if (::pipe2(numberPipe, O_CLOEXEC) != 0)
        return;
    std::vector<std::string> args { "Xvfb", "-displayfd", "3", "-noreset", "-nolisten", "tcp", "-screen", "0", screen };
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (auto& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The write end becomes descriptor 3 in the child, matching "-displayfd 3"; dup2 clears
    // close-on-exec on the copy, so only that descriptor outlives the exec.
    posix_spawn_file_actions_adddup2(&actions, numberPipe[1], 3);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, argv.data(), environ) != 0)
        m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(numberPipe[1]);
    // The server writes its display number once it accepts clients.
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    pollfd ready { numberPipe[0], POLLIN, 0 };
    // Each poll waits at most 100 ms, so the deadline is checked often. Once the server exits,
    // with the parent's write end closed, the pipe reports a hangup and the read below returns 0,
    // ending the loop.
    while (m_pid > 0 && std::chrono::steady_clock::now() < deadline && ::poll(&ready, 1, 100) >= 0) {
        if (!(ready.revents & (POLLIN | POLLHUP)))
            continue;
        char c;
        // The number ends at the newline; a failed read or end of file stops with whatever digits
        // came, and none at all leaves the display empty.
        if (::read(numberPipe[0], &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    ::close(numberPipe[0]);
    if (!number.empty())
        m_display = ":" + number;
}

PrivateXServer::~PrivateXServer()
{
    // SIGTERM and then waitpid, so no zombie is left; a server that never started is not touched.
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
    }
}

} // namespace fw
