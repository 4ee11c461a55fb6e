#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace fw {

// An Xvfb of the caller's own, for tests and benchmarks that run the real
// game on a real X server; stopped when the object goes. It asks the server
// for a free display number (-displayfd), so servers started side by side
// never meet, and keeps it from resetting when its last client leaves
// (-noreset): a game started during a reset has its connection refused.
class PrivateXServer {
public:
    // `screen` is Xvfb's WIDTHxHEIGHTxDEPTH; `extra` arguments follow the
    // rest (for instance "-fbdir" and a folder).
    explicit PrivateXServer(const std::string& screen = "1280x1024x24", const std::vector<std::string>& extra = {});
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    // ":N", or "" when the server did not start within 20 s.
    const std::string& Display() const { return m_display; }
    // The server's process: a test may stop it to make the display hang.
    pid_t Pid() const { return m_pid; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

} // namespace fw
