/*
 * Stores each control's name and index, and counts every change to either in one process-wide
 * counter. Each change also tells the attached window, which may hold look-ups by name or index.
 * The control keeps its window only as a weak reference set by AttachToWindow.
 */
#include "platform/Control.h"

#include "platform/Window.h"

namespace fw {

namespace {
// Comparing two readings of ControlChangeCount shows whether any name or index changed in between.
uint64_t s_controlChanges = 0;
}

uint64_t ControlChangeCount()
{
    return s_controlChanges;
}

void NoteControlChange()
{
    ++s_controlChanges;
}

Control::Control() = default;
Control::~Control() = default;

void Control::Event_Open()
{
    if (OnOpen)
        OnOpen(*this);
}

void Control::AttachToWindow(const std::shared_ptr<Window>& window)
{
    m_window = window;
    WindowAttached();
}

void Control::SetIndex(int32_t value)
{
    // An unchanged value returns early, so neither the counter nor the window sees a change.
    if (value == m_index)
        return;
    m_index = value;
    NoteControlChange();
    // The window's remembered look-ups by name and index may now be wrong.
    if (auto window = m_window.lock())
        window->ControlNamesChanged();
}

void Control::SetName(const std::string& name)
{
    if (name == m_name)
        return;
    m_name = name;
    NoteControlChange();
    if (auto window = m_window.lock())
        window->ControlNamesChanged();
}

std::string Control::HandlerName(const std::string& event) const
{
    auto window = m_window.lock();
    return HandlerName(window.get(), event.c_str());
}

std::string Control::HandlerName(const Window* window, const char* event) const
{
    std::string owner = window ? window->ShortClassName() : ClassName();
    // With window short name Main, an empty name, class CheckBox and event Action, the result is
    // Main.CheckBox_Action.
    return owner + "." + (m_name.empty() ? ClassName() : m_name) + "_" + event;
}

} // namespace fw
