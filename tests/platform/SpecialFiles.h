#pragma once

// Files that are no regular files, named like pictures, for the tests of
// opening them: a named pipe, a local socket, a folder. And a guard for code
// that might block on the pipe: past its deadline it writes nothing into the
// pipe and closes it again, which ends any open or read waiting there, so a
// test that goes wrong fails instead of hanging.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace specialfiles {

inline bool MakePipe(const std::string& path)
{
    return ::mkfifo(path.c_str(), 0600) == 0;
}

// A bound local socket; the returned descriptor keeps it (close it after).
inline int MakeSocket(const std::string& path)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return -1;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

class PipeDeadline {
public:
    PipeDeadline(std::string pipe, std::chrono::seconds limit)
        : m_pipe(std::move(pipe))
    {
        m_thread = std::thread([this, limit] {
            std::unique_lock lock(m_mutex);
            if (m_done.wait_for(lock, limit, [this] { return m_finished; }))
                return;
            m_expired = true;
            // A reader blocked in open() lets this open through; one blocked
            // in read() sees the end of the pipe once it closes. Tried until
            // the code under test returns, in case it was between the two.
            while (!m_finished) {
                const int fd = ::open(m_pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0)
                    ::close(fd);
                m_done.wait_for(lock, std::chrono::milliseconds(50), [this] { return m_finished; });
            }
        });
    }

    ~PipeDeadline() { Finish(); }

    // The code under test has returned; whether the deadline passed first.
    bool Finish()
    {
        {
            std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_all();
        if (m_thread.joinable())
            m_thread.join();
        return m_expired;
    }

private:
    std::string m_pipe;
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    bool m_expired = false;
    std::thread m_thread;
};

} // namespace specialfiles
