#include "platform/RectControl.h"

#include <algorithm>

#include <QApplication>

#include "platform/Strings.h"
#include "platform/Window.h"
#include "platform/qt/RectControlImpl.h"
#include "platform/qt/WindowImpl.h"

namespace fw {

// ---------------------------------------------------------------------------
// Qt-side helpers shared by the controls

RectControlImpl::RectControlImpl(QWidget* widget)
    : m_widget(widget)
{
}

RectControlImpl::~RectControlImpl()
{
    if (m_widget) {
        m_widget->hide();
        // Later: the control may be let go inside one of its widget's events.
        m_widget->deleteLater();
    }
}

void RectControlImpl::UpdateFocusReach()
{
    QWidget* widget = m_widget.data();
    QWidget* content = widget ? widget->parentWidget() : nullptr;
    if (!content)
        return;
    if (widget->geometry().intersects(content->rect())) {
        if (m_parkedPolicy) {
            widget->setFocusPolicy(*m_parkedPolicy);
            m_parkedPolicy.reset();
        }
        return;
    }
    if (!m_parkedPolicy) {
        m_parkedPolicy = widget->focusPolicy();
        widget->setFocusPolicy(Qt::NoFocus);
    }
    // The window's focus widget is remembered while the window is inactive
    // too, and would be given the focus back on the next activation.
    QWidget* focused = widget->window()->focusWidget();
    if (focused && (focused == widget || widget->isAncestorOf(focused)))
        focused->clearFocus();
}

QWidget* ContentOf(const RectControl& control)
{
    auto window = control.GetWindow();
    return window ? window->Impl().Content() : nullptr;
}

// Far taller than any screen, and safe for Qt's glyph cache.
constexpr int32_t LargestTextPixels = 4096;

QFont FontFor(const RectControl& control)
{
    QFont font = QApplication::font();
    const std::string& family = control.TextFont();
    if (!family.empty() && family != "System" && family != "SmallSystem")
        font.setFamily(ToQString(family));
    // Rounded to whole pixels; a size past any screen (a layout can say
    // anything, up to infinity) is held at one no window could show whole,
    // where converting it would overflow.
    if (control.TextSize() > 0)
        font.setPixelSize(std::clamp(ToInt32(control.TextSize()), 1, LargestTextPixels));
    font.setBold(control.Bold());
    font.setItalic(control.Italic());
    font.setUnderline(control.Underline());
    return font;
}

QString ToQString(const std::string& text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

std::string FromQString(const QString& text)
{
    return text.toUtf8().toStdString();
}

// ---------------------------------------------------------------------------
// RectControl

RectControl::RectControl() = default;
RectControl::~RectControl() = default;

void RectControl::Constructor()
{
}

// A setter given the value the control already has returns at once: the
// snapping timer sets every piece that lies home to the same place twenty
// times a second, and the widget work after a change (geometry, enabling,
// visibility, focus reach) is only worth doing for a change.
void RectControl::SetLeft(int32_t value)
{
    if (value == m_left)
        return;
    m_left = value;
    NoteControlChange();
    GeometryChanged();
}

void RectControl::SetTop(int32_t value)
{
    if (value == m_top)
        return;
    m_top = value;
    NoteControlChange();
    GeometryChanged();
}

void RectControl::MoveTo(int32_t left, int32_t top)
{
    if (left == m_left && top == m_top)
        return;
    m_left = left;
    m_top = top;
    NoteControlChange();
    GeometryChanged();
}

void RectControl::SetWidth(int32_t value)
{
    if (value == m_width)
        return;
    m_width = value;
    NoteControlChange();
    GeometryChanged();
}

void RectControl::SetHeight(int32_t value)
{
    if (value == m_height)
        return;
    m_height = value;
    NoteControlChange();
    GeometryChanged();
}

void RectControl::SetVisible(bool value)
{
    if (value == m_visible)
        return;
    m_visible = value;
    NoteControlChange();
    GeometryChanged();
}

void RectControl::SetEnabled(bool value)
{
    if (value == m_enabled)
        return;
    m_enabled = value;
    NoteControlChange();
    GeometryChanged();
}

void RectControl::SetInitialParent(const std::string& name)
{
    m_initialParent = name;
    if (auto window = GetWindow())
        window->Restack();
}

int32_t RectControl::MouseX() const
{
    auto window = GetWindow();
    return window ? window->MouseX() : 0;
}

int32_t RectControl::MouseY() const
{
    auto window = GetWindow();
    return window ? window->MouseY() : 0;
}

void RectControl::Refresh(bool)
{
    if (m_impl && m_impl->Widget())
        m_impl->Widget()->update();
}

void RectControl::SetTextFont(const std::string& value)
{
    if (value == m_textFont)
        return;
    m_textFont = value;
    StyleChanged();
}

void RectControl::SetTextSize(double points)
{
    const double size = points < 0 ? 0 : points;
    if (size == m_textSize)
        return;
    m_textSize = size;
    StyleChanged();
}

void RectControl::SetBold(bool value)
{
    if (value == m_bold)
        return;
    m_bold = value;
    StyleChanged();
}

void RectControl::SetItalic(bool value)
{
    if (value == m_italic)
        return;
    m_italic = value;
    StyleChanged();
}

void RectControl::SetUnderline(bool value)
{
    if (value == m_underline)
        return;
    m_underline = value;
    StyleChanged();
}

void RectControl::GeometryChanged()
{
    QWidget* widget = m_impl ? m_impl->Widget() : nullptr;
    if (!widget)
        return;
    // Clamped for Qt, which keeps the far edges as ints; the values the
    // program set are kept as they were.
    widget->setGeometry(ClampPosition(m_left), ClampPosition(m_top), std::clamp(m_width, 0, QWIDGETSIZE_MAX),
        std::clamp(m_height, 0, QWIDGETSIZE_MAX));
    widget->setEnabled(m_enabled);
    widget->setVisible(m_visible);
    m_impl->UpdateFocusReach();
}

void RectControl::StyleChanged()
{
    QWidget* widget = m_impl ? m_impl->Widget() : nullptr;
    if (!widget)
        return;
    widget->setFont(FontFor(*this));
    widget->update();
}

std::unique_ptr<RectControlImpl> RectControl::CreateImpl()
{
    QWidget* content = ContentOf(*this);
    if (!content)
        return nullptr;
    return std::make_unique<RectControlImpl>(new QWidget(content));
}

void RectControl::WindowAttached()
{
    if (m_impl)
        return;
    m_impl = CreateImpl();
    GeometryChanged();
    StyleChanged();
    if (auto window = GetWindow())
        window->Restack();
}

} // namespace fw
