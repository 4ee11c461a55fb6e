// Message boxes and message dialogs shown for real under the offscreen
// platform keep to the screen: one whose text is far too long for it fits the
// available area with its buttons on the screen and its text scrolling, and
// one that fits anyway is shown exactly as Qt makes it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

#include "platform/Dialogs.h"
#include "platform/Seams.h"

namespace {

constexpr qint64 ModalLimitMilliseconds = 20000;

// Runs `inspect` on the modal box once it is up; `inspect` answers it. A box
// that never comes up, or is still up long after, fails the test and is
// closed so the code that showed it returns.
class WhenModal {
public:
    explicit WhenModal(std::function<void(QMessageBox&)> inspect)
    {
        m_clock.start();
        QObject::connect(&m_poll, &QTimer::timeout, [this, inspect] {
            if (!m_seen) {
                m_box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (m_box) {
                    m_seen = true;
                    inspect(*m_box);
                    m_clock.restart();
                    return;
                }
            } else if (!m_box || !m_box->isVisible()) {
                m_poll.stop();
                return;
            }
            if (m_clock.elapsed() < ModalLimitMilliseconds)
                return;
            m_poll.stop();
            ADD_FAILURE() << (m_seen ? "the box was still open long after it was answered" : "no box came up");
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
        m_poll.start(5);
    }
    ~WhenModal() { EXPECT_TRUE(m_seen) << "no box came up"; }

private:
    QTimer m_poll;
    QElapsedTimer m_clock;
    QPointer<QMessageBox> m_box;
    bool m_seen = false;
};

QRect Available(const QWidget& box)
{
    return box.screen()->availableGeometry();
}

QRect OnScreen(const QWidget& widget)
{
    return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size());
}

// Lines of words, about `bytes` long, as an update's description might run.
std::string LongDescription(size_t bytes)
{
    std::string text;
    for (int line = 1; text.size() < bytes; ++line)
        text += "Line " + std::to_string(line) + ": new pieces, new pictures and a faster board for everyone.\n";
    return text;
}

class DialogScreenFitTest : public testing::Test {
protected:
    void SetUp() override { fw::Seams::ResetSeams(); }
    void TearDown() override { fw::Seams::ResetSeams(); }

    // Everything a player needs is on the screen.
    static void ExpectOnScreen(const QMessageBox& box)
    {
        const QRect area = Available(box);
        EXPECT_TRUE(area.contains(box.frameGeometry())) << "frame " << box.frameGeometry().height() << " high";
        EXPECT_FALSE(box.buttons().isEmpty());
        for (const QAbstractButton* button : box.buttons()) {
            EXPECT_TRUE(button->isVisible()) << button->text().toStdString();
            EXPECT_TRUE(area.contains(OnScreen(*button))) << button->text().toStdString();
        }
        // A text that scrolls can still be read: a fair width, some lines.
        for (const QPlainTextEdit* view : box.findChildren<QPlainTextEdit*>()) {
            if (!view->isVisible())
                continue;
            EXPECT_GE(view->width(), 200);
            EXPECT_GE(view->height(), 3 * view->fontMetrics().lineSpacing());
            EXPECT_TRUE(box.rect().contains(QRect(view->mapTo(&box, QPoint(0, 0)), view->size())));
        }
    }

    // The view that holds `text` whole and scrolls, if any.
    static const QPlainTextEdit* ScrollingView(const QMessageBox& box, const std::string& text)
    {
        for (const QPlainTextEdit* view : box.findChildren<QPlainTextEdit*>()) {
            if (view->isVisible() && view->toPlainText() == QString::fromStdString(text))
                return view;
        }
        return nullptr;
    }
};

TEST_F(DialogScreenFitTest, AnOfferWithAVeryLongDescriptionFitsAndItsButtonsWork)
{
    fw::MessageDialog dialog;
    dialog.Title = "New version available!";
    dialog.Message = "Version 1.4.0 is now available. (You are using version 1.3.0.) This is a free upgrade. "
                     "Would you like to automatically download this update (using your web browser)?";
    dialog.Explanation = LongDescription(250 * 1024);
    dialog.Icon = 3;
    dialog.CancelButton->Visible = true;
    dialog.AlternateActionButton->Caption = "Go to Website";
    dialog.AlternateActionButton->Visible = true;

    bool scrolls = false;
    WhenModal answer([&](QMessageBox& box) {
        ExpectOnScreen(box);
        // The description is all there, to be scrolled through.
        const QPlainTextEdit* view = ScrollingView(box, dialog.Explanation);
        ASSERT_NE(view, nullptr);
        scrolls = view->verticalScrollBar()->maximum() > 0;
        EXPECT_TRUE(view->isReadOnly());
        // The message above it is still a label, shown whole.
        EXPECT_EQ(box.text(), QString::fromStdString(dialog.Message));
        const auto* label = box.findChild<QLabel*>("qt_msgbox_label");
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->isVisible());
        for (QAbstractButton* button : box.buttons()) {
            if (button->text() == "Go to Website")
                button->click();
        }
    });
    EXPECT_EQ(dialog.ShowModal(), dialog.AlternateActionButton);
    EXPECT_TRUE(scrolls);

    // Return still presses the default button: the view does not take the
    // keyboard from it.
    WhenModal pressReturn([](QMessageBox& box) {
        QWidget* focus = box.focusWidget() ? box.focusWidget() : &box;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(focus, &press);
    });
    EXPECT_EQ(dialog.ShowModal(), dialog.ActionButton);
}

TEST_F(DialogScreenFitTest, AVeryLongMessageFitsBothAsMessageAndAsExplanation)
{
    // One long word, which wraps nowhere, and lines of words; and lines that
    // are each narrower than the screen, few enough to fit as they are, but
    // not once the box wraps them at its own width.
    const std::string word(200 * 1024, 'x');
    const std::string lines = LongDescription(200 * 1024);
    const int screenLines = QApplication::primaryScreen()->availableGeometry().height() / QFontMetrics(QApplication::font()).lineSpacing();
    std::string wrapped;
    for (int line = 0; line < screenLines * 2 / 3; ++line)
        wrapped += "Many words on every line of this text, more than the message box puts on one line of its own.\n";
    for (const std::string& text : { word, lines, wrapped }) {
        bool fits = false;
        WhenModal answer([&](QMessageBox& box) {
            ExpectOnScreen(box);
            fits = ScrollingView(box, text) != nullptr;
            box.accept();
        });
        fw::MsgBox(text);
        EXPECT_TRUE(fits);
    }

    // Both texts of a dialog too long: both scroll, and the buttons show.
    fw::MessageDialog dialog;
    dialog.Title = "Both";
    dialog.Message = lines;
    dialog.Explanation = lines + "the end";
    dialog.CancelButton->Visible = true;
    WhenModal answer([&](QMessageBox& box) {
        ExpectOnScreen(box);
        EXPECT_NE(ScrollingView(box, dialog.Message), nullptr);
        EXPECT_NE(ScrollingView(box, dialog.Explanation), nullptr);
        box.reject();
    });
    EXPECT_EQ(dialog.ShowModal(), dialog.CancelButton);
}

TEST_F(DialogScreenFitTest, ABoxThatFitsIsShownAsQtMakesIt)
{
    // Short texts, and a description of many lines that still fits.
    std::string tall;
    for (int line = 1; line <= 12; ++line)
        tall += "Line " + std::to_string(line) + "\n";
    for (const std::string& explanation : { std::string("New pieces."), tall }) {
        fw::MessageDialog dialog;
        dialog.Title = "New version available!";
        dialog.Message = "Version 1.4.0 is now available.";
        dialog.Explanation = explanation;
        dialog.Icon = 3;
        dialog.CancelButton->Visible = true;
        dialog.AlternateActionButton->Caption = "Go to Website";
        dialog.AlternateActionButton->Visible = true;

        // The same box as Qt makes it, shown without our help.
        QMessageBox plain;
        plain.setWindowTitle("New version available!");
        plain.setIcon(QMessageBox::Question);
        plain.setText("Version 1.4.0 is now available.");
        plain.setInformativeText(QString::fromStdString(explanation));
        plain.setTextFormat(Qt::PlainText);
        plain.addButton("OK", QMessageBox::AcceptRole);
        plain.addButton("Go to Website", QMessageBox::ActionRole);
        plain.addButton("Cancel", QMessageBox::RejectRole);
        for (QLabel* label : plain.findChildren<QLabel*>())
            label->setTextFormat(Qt::PlainText);
        plain.show();
        const QSize expected = plain.size();
        plain.hide();

        QSize shown;
        bool views = true;
        WhenModal answer([&](QMessageBox& box) {
            shown = box.size();
            views = !box.findChildren<QPlainTextEdit*>().isEmpty();
            box.reject();
        });
        dialog.ShowModal();
        EXPECT_EQ(shown, expected);
        EXPECT_FALSE(views);
    }
}

} // namespace
