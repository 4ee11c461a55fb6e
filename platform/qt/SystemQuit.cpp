// The system asking the game to quit: SIGTERM (a logout through systemd,
// `kill`), SIGHUP (the terminal closed), SIGINT (Ctrl+C in it), or the
// session manager at a logout. Each is the Quit item's quit, so the windows
// close in their usual order and the main window's Close event saves the
// settings; the exit status is 0.
//
// A request can come at any moment, also while a modal dialog runs a loop of
// its own with the code that opened it waiting below. So the request cancels
// every modal dialog (and any dialog that opens afterwards), as the player's
// Cancel would, and ends the main loop; the windows are closed only once the
// loop has returned, when no handler is half done and every window is still
// open for the code that resumes after its dialog.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <memory>

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QWidget>

#include "platform/qt/RuntimeInternal.h"

namespace fw {

namespace {

constexpr int kQuitSignals[] = { SIGTERM, SIGHUP, SIGINT };

// Set by the first signal, by the session manager's quit and once the main
// loop has ended: from then on a signal ends the process at once. Whoever
// sends a second signal has seen the first one not end the game (a quit stuck
// behind a hung display server or file system) and wants it gone.
std::atomic<int> s_ending { 1 };
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs a lock-free flag");

// The self-pipe: the handler writes a byte, the event loop reads it.
int s_wakeRead = -1;
int s_wakeWrite = -1;

extern "C" void OnQuitSignal(int signal)
{
    // Only async-signal-safe calls here. The exit status of the second signal
    // is the one a shell shows for a process the signal killed.
    if (s_ending.exchange(1) != 0)
        _exit(128 + signal);
    const int saved = errno;
    const char byte = 1;
    const ssize_t written = ::write(s_wakeWrite, &byte, 1);
    (void)written;
    errno = saved;
}

bool InstallHandlers()
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    s_wakeRead = ends[0];
    s_wakeWrite = ends[1];
    for (int signal : kQuitSignals) {
        struct sigaction current {};
        ::sigaction(signal, nullptr, &current);
        // A signal ignored by whoever started the game stays ignored: that is
        // how `nohup` keeps a program running when its terminal closes.
        if (current.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = &OnQuitSignal;
        // Interrupted system calls of Qt's own threads carry on.
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, nullptr);
    }
    return true;
}

// The one instance lives while the main loop runs.
class SystemQuitWatcher : public QObject {
public:
    SystemQuitWatcher(QEventLoop& mainLoop, int wakeRead)
        : m_mainLoop(mainLoop)
    {
        if (wakeRead >= 0) {
            m_wake = std::make_unique<QSocketNotifier>(wakeRead, QSocketNotifier::Read);
            connect(m_wake.get(), &QSocketNotifier::activated, this, [this] {
                char bytes[16];
                while (::read(s_wakeRead, bytes, sizeof bytes) > 0) { }
                Request();
            });
        }
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool Requested() const { return m_requested; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Qt's session management delivers the session manager's "die" as a
        // Quit event to the application.
        if (event->type() == QEvent::Quit && watched == QCoreApplication::instance()) {
            Request();
            return true;
        }
        // Code that resumes after a cancelled dialog may open another; it is
        // answered the same way.
        if (m_requested && event->type() == QEvent::Show)
            Cancel(watched);
        return false;
    }

private:
    void Request()
    {
        if (m_requested)
            return;
        m_requested = true;
        s_ending.store(1);
        // An open popup menu closes first; one that runs a loop of its own
        // ends it by closing.
        for (int i = 0; i < 16 && QApplication::activePopupWidget(); ++i)
            QApplication::activePopupWidget()->close();
        const auto topLevels = QApplication::topLevelWidgets();
        for (QWidget* widget : topLevels) {
            if (widget->isVisible())
                Cancel(widget);
        }
        // Loops opened inside this one keep running until their dialogs
        // are gone; this one returns after them.
        m_mainLoop.exit(0);
    }

    static void Cancel(QObject* object)
    {
        auto* dialog = qobject_cast<QDialog*>(object);
        if (!dialog || !dialog->isModal())
            return;
        // Posted: a dialog that is only being shown enters its loop after
        // this, and the rejection must reach that loop to end it. A dialog
        // deleted first takes the posted call with it.
        QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
    }

    QEventLoop& m_mainLoop;
    std::unique_ptr<QSocketNotifier> m_wake;
    bool m_requested = false;
};

std::unique_ptr<SystemQuitWatcher> s_watcher;

} // namespace

void WatchSystemQuit(QEventLoop& mainLoop)
{
    static const bool installed = InstallHandlers();
    // Armed before the watcher exists: a signal in between leaves its byte in
    // the pipe, and the watcher finds it there.
    s_ending.store(0);
    s_watcher = std::make_unique<SystemQuitWatcher>(mainLoop, installed ? s_wakeRead : -1);
}

bool SystemQuitRequested()
{
    return s_watcher && s_watcher->Requested();
}

void TakeInQueuedWindowEvents()
{
    // The request came from outside the window system's stream of events:
    // a move the window system confirmed just before it may still wait in
    // the queue, and the window reports a move one posted call later. Input
    // stays where it is; the player's clicks do not run after a quit.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QCoreApplication::sendPostedEvents();
}

void StopWatchingSystemQuit()
{
    s_ending.store(1);
    s_watcher.reset();
}

} // namespace fw
