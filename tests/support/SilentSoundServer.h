// A sound server that takes every connection and never answers, as a wedged
// PulseAudio or PipeWire does; the sound side names it in PULSE_SERVER. It
// holds the connections until it ends.
#pragma once

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class SilentSoundServer {
public:
    explicit SilentSoundServer(const std::string& path)
    {
        m_listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
            || ::listen(m_listener, 64) != 0)
            return;
        m_thread = std::thread([this] {
            for (;;) {
                const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
                if (connection < 0)
                    return;
                std::lock_guard lock(m_mutex);
                m_connections.push_back(connection);
                m_changed.notify_all();
            }
        });
    }
    ~SilentSoundServer()
    {
        ::shutdown(m_listener, SHUT_RDWR);
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_listener);
        for (int connection : m_connections)
            ::close(connection);
    }
    SilentSoundServer(const SilentSoundServer&) = delete;
    SilentSoundServer& operator=(const SilentSoundServer&) = delete;

    bool Listening() const { return m_thread.joinable(); }

    size_t Connections()
    {
        std::lock_guard lock(m_mutex);
        return m_connections.size();
    }

    // Whether more than `count` connections came by the deadline.
    bool WaitForMoreThan(size_t count, std::chrono::seconds deadline)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, deadline, [&] { return m_connections.size() > count; });
    }

    // Whether every client that connected has gone (its end closed) by the
    // deadline: a process that ends closes its connections.
    bool WaitUntilClientsGone(std::chrono::seconds deadline)
    {
        std::vector<pollfd> open;
        {
            std::lock_guard lock(m_mutex);
            for (int connection : m_connections)
                open.push_back({ connection, POLLIN, 0 });
        }
        const auto end = std::chrono::steady_clock::now() + deadline;
        while (!open.empty()) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0 || ::poll(open.data(), open.size(), int(left.count())) < 0)
                return false;
            std::erase_if(open, [](const pollfd& p) {
                char byte;
                return (p.revents & (POLLIN | POLLHUP)) && ::recv(p.fd, &byte, 1, MSG_DONTWAIT) == 0;
            });
            for (auto& p : open)
                p.revents = 0;
        }
        return true;
    }

private:
    int m_listener = -1;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<int> m_connections;
};
