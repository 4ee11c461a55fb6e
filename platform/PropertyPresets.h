#pragma once

#include <cstdint>
#include <string>

#include "platform/PropertyList.h"

namespace fw {

// Property lists as the window designer stores them, its defaults filled in,
// so a window states only what differs. Every window builds its lists from
// these; a list for a kind of control that only one window has starts from
// ControlProperties and adds that control's own entries.

// A window's list: the given title, content size, frame kind and minimise
// button; fixed size, a close button, no maximise or full-screen button,
// no back colour of its own, visible with its menu bar.
PropertyList WindowProperties(const std::string& title, int32_t width, int32_t height, int32_t frame,
    bool minimizeButton);

// Where a control sits and what it is tied to.
struct ControlFrame {
    int32_t Left;
    int32_t Top;
    int32_t Width;
    int32_t Height;
    int32_t TabIndex;
    // Whether the control keeps its left and top edges when the window
    // changes size (the right and bottom edges are never kept).
    bool LockLeftTop = true;
    // The control it lies inside; "" for the window itself.
    std::string Parent = "";
    // Stored in the list when given: the main window's lists carry their
    // control's name, the dialogs' lists do not.
    std::string Name = "";
};

// What every control with a place stores: its name if given, its frame and
// edge locks, a tab stop, enabled and visible, no help tag, its parent.
PropertyList ControlProperties(const ControlFrame& frame);

// The font of a control that shows text, neither italic nor underlined.
PropertyList& FontProperties(PropertyList& list, const std::string& font, bool bold);

// No data source or field: the designer stores both empty on labels, lists
// and check boxes.
PropertyList& NoDataBinding(PropertyList& list);

// A push button in the System font: its caption, whether Return (default)
// and Escape (cancel) press it.
PropertyList ButtonProperties(const ControlFrame& frame, const std::string& caption, bool isDefault,
    bool isCancel = false, bool bold = true);

// A label in black: its text in the given font, aligned left (0), centred
// (1) or right (2); neither selectable nor transparent.
PropertyList LabelProperties(const ControlFrame& frame, const std::string& text, const std::string& font, bool bold,
    int32_t align, bool multiline);

// A check box in the bold System font, ticked or not.
PropertyList CheckBoxProperties(const ControlFrame& frame, const std::string& caption, bool value);

// A canvas that shows what lies under it until it is given a picture, and
// never takes the focus.
PropertyList CanvasProperties(const ControlFrame& frame);

// White, framed by a black line one point wide.
PropertyList FramedRectangleProperties(const ControlFrame& frame);

// A stopped timer with its period in milliseconds.
PropertyList TimerProperties(const std::string& name, int32_t period);

} // namespace fw
