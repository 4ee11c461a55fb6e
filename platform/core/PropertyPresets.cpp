/*
 * Builds the property lists that describe a window, a timer and each kind of control, filling
 * every key the caller does not choose with a fixed default. ControlProperties writes the
 * position, size and state keys every control shares, and each control builder starts from its
 * result and appends its own keys. FontProperties and NoDataBinding append to the caller's list
 * and return that same list, so a builder can append with them and return in one step.
 */
#include "platform/PropertyPresets.h"

namespace fw {

// Only the title, size, frame and minimize button vary; every other key is fixed, such as size
// bounds of 64 to 32000, no resizing and no maximize button.
PropertyList WindowProperties(const std::string& title, int32_t width, int32_t height, int32_t frame,
    bool minimizeButton)
{
    PropertyList list;
    list.Int("Placement", 0)
        .Int("Width", width)
        .Int("Height", height)
        .Int("MinWidth", 64)
        .Int("MinHeight", 64)
        .Int("MaxWidth", 32000)
        .Int("MaxHeight", 32000)
        .Int("Frame", frame)
        .Bool("Composite", false)
        .Bool("HasBackColor", false)
        .Colour("BackColor", RGB(255, 255, 255))
        .Text("Title", title)
        .Bool("Visible", true)
        .Bool("FullScreen", false)
        .Bool("MenuBarVisible", true)
        .Bool("CloseButton", true)
        .Bool("Resizeable", false)
        .Bool("LiveResize", false)
        .Bool("MaximizeButton", false)
        .Bool("MinimizeButton", minimizeButton)
        .Bool("FullScreenButton", false)
        .Int("MacProcID", 0);
    return list;
}

PropertyList ControlProperties(const ControlFrame& frame)
{
    PropertyList list;
    // An empty Name leaves the key out altogether rather than writing it as empty text.
    if (!frame.Name.empty())
        list.Text("Name", frame.Name);
    // The single LockLeftTop flag sets both LockLeft and LockTop, while the right and bottom locks
    // are always off; InitialParent is written even when frame.Parent is empty.
    list.Int("Left", frame.Left)
        .Int("Top", frame.Top)
        .Int("Width", frame.Width)
        .Int("Height", frame.Height)
        .Int("TabIndex", frame.TabIndex)
        .Bool("LockLeft", frame.LockLeftTop)
        .Bool("LockTop", frame.LockLeftTop)
        .Bool("LockRight", false)
        .Bool("LockBottom", false)
        .Int("TabPanelIndex", 0)
        .Bool("TabStop", true)
        .Bool("Enabled", true)
        .Bool("Visible", true)
        .Text("HelpTag", "")
        .Bool("AutoDeactivate", true)
        .Text("InitialParent", frame.Parent);
    return list;
}

// Italic and underline are always off; only the font name and weight come from the caller.
PropertyList& FontProperties(PropertyList& list, const std::string& font, bool bold)
{
    return list.Text("TextFont", font).Bool("Bold", bold).Bool("Italic", false).Bool("Underline", false);
}

// Both binding keys are written as empty text.
PropertyList& NoDataBinding(PropertyList& list)
{
    return list.Text("DataSource", "").Text("DataField", "");
}

PropertyList ButtonProperties(const ControlFrame& frame, const std::string& caption, bool isDefault, bool isCancel,
    bool bold)
{
    auto list = ControlProperties(frame);
    list.Text("Caption", caption).Bool("Default", isDefault).Bool("Cancel", isCancel).Int("ButtonStyle", 0);
    return FontProperties(list, "System", bold);
}

PropertyList LabelProperties(const ControlFrame& frame, const std::string& text, const std::string& font, bool bold,
    int32_t align, bool multiline)
{
    auto list = ControlProperties(frame);
    list.Text("Text", text).Int("TextAlign", align).Colour("TextColor", RGB(0, 0, 0));
    FontProperties(list, font, bold);
    list.Bool("Multiline", multiline).Bool("Selectable", false).Bool("Transparent", false);
    return NoDataBinding(list);
}

PropertyList CheckBoxProperties(const ControlFrame& frame, const std::string& caption, bool value)
{
    auto list = ControlProperties(frame);
    // State repeats Value as a number: true gives 1, false gives 0.
    list.Text("Caption", caption).Bool("Value", value).Int("State", value ? 1 : 0);
    FontProperties(list, "System", true);
    return NoDataBinding(list);
}

PropertyList CanvasProperties(const ControlFrame& frame)
{
    auto list = ControlProperties(frame);
    list.Bool("Transparent", true)
        .Bool("AcceptFocus", false)
        .Bool("AcceptTabs", false)
        .Bool("UseFocusRing", true)
        .Bool("DoubleBuffer", false)
        .Bool("EraseBackground", true);
    return list;
}

PropertyList FramedRectangleProperties(const ControlFrame& frame)
{
    auto list = ControlProperties(frame);
    list.Colour("FillColor", RGB(255, 255, 255))
        .Int("BorderWidth", 1)
        .Colour("TopLeftColor", RGB(0, 0, 0))
        .Colour("BottomRightColor", RGB(0, 0, 0));
    return list;
}

// A timer has no frame, so it skips ControlProperties and carries only Name, Mode 0 and Period.
PropertyList TimerProperties(const std::string& name, int32_t period)
{
    PropertyList list;
    list.Text("Name", name).Int("Mode", 0).Int("Period", period);
    return list;
}

} // namespace fw
