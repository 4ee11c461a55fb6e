// The desktop's logout through the session manager: Qt's session management
// hands the manager's "die" to the application as a Quit event. It is the
// Quit item's quit, taken once the handlers have returned: the windows close
// front first, a modal dialog is answered as by Cancel first, and the loop
// returns 0. (The signals take the same road; the real game's tests send
// them.)
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/PropertyList.h"
#include "platform/Seams.h"
#include "platform/Window.h"

namespace {

std::vector<std::string> g_log;

inline constexpr char kBoard[] = "Board.Board";
inline constexpr char kNotes[] = "Notes.Notes";

// Logs its Close; the board quits from its Close as the game's main window
// does.
template <const char* Name>
class LoggedWindow : public fw::Window {
public:
    std::string ClassName() const override { return Name; }
    void Layout() override
    {
        fw::RuntimeMassPropertySetter(*this, fw::PropertyList().Int("Width", 200).Int("Height", 100).Bool("Visible", true));
    }
    void Event_Close() override
    {
        g_log.push_back(ShortClassName());
        if (std::string(Name) == kBoard)
            fw::Quit(0);
    }
};

class Session : public fw::Application {
public:
    std::string ClassName() const override { return "Session"; }
    std::function<void()> OnOpen;
    void Event_Open() override
    {
        // The board first; the notes open later and so lie in front.
        fw::ImplicitInstance<LoggedWindow<kBoard>>(kBoard);
        fw::ImplicitInstance<LoggedWindow<kNotes>>(kNotes);
        if (OnOpen)
            OnOpen();
    }
};

void SessionManagerSaysDie()
{
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
}

class SystemQuitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fw::RuntimeResetForTests();
        fw::Seams::ResetSeams();
        fw::RegisterClass({ kBoard, "Window", {}, {} });
        fw::RegisterClass({ kNotes, "Window", {}, {} });
        g_log.clear();
        m_session = std::make_shared<Session>();
        fw::RuntimeRegisterAppObject(m_session);
    }
    void TearDown() override
    {
        fw::Seams::ResetSeams();
        fw::RuntimeResetForTests();
    }
    std::shared_ptr<Session> m_session;
};

TEST_F(SystemQuitTest, TheSessionsQuitClosesTheWindowsFrontFirstAsTheQuitItemDoes)
{
    m_session->OnOpen = [] { QTimer::singleShot(0, &SessionManagerSaysDie); };
    EXPECT_EQ(fw::RuntimeRun(), 0);
    EXPECT_EQ(g_log, (std::vector<std::string> { "Notes", "Board" }));
    EXPECT_TRUE(fw::OpenWindows().empty());
}

// The logout comes while a real message box waits for the player. The box
// is answered, the handler that showed it finishes with every window still
// open, and only then do the windows close.
TEST_F(SystemQuitTest, TheSessionsQuitAnswersAModalBoxAndLetsItsHandlerFinishFirst)
{
    m_session->OnOpen = [] {
        QTimer::singleShot(0, [] {
            // Delivered inside the box's own loop.
            QTimer::singleShot(0, &SessionManagerSaysDie);
            // A box still up after ten seconds fails the test rather than
            // hanging it.
            QTimer::singleShot(10000, [] {
                if (QWidget* modal = QApplication::activeModalWidget()) {
                    g_log.push_back("box left open");
                    modal->close();
                }
            });
            fw::MsgBox("Your picture is ready.");
            g_log.push_back(std::to_string(fw::OpenWindows().size()) + " windows open after the box");
        });
    };
    EXPECT_EQ(fw::RuntimeRun(), 0);
    EXPECT_EQ(g_log, (std::vector<std::string> { "2 windows open after the box", "Notes", "Board" }));
}

} // namespace
