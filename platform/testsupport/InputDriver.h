#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fw {

class RectControl;
class Window;

// Real input for tests of the game: each call builds the Qt events the
// platform would deliver and sends them through the application, so the
// controls, the keyboard tracking and the mouse position see what they would
// see from a player. Positions are window coordinates (points from the
// content area's top-left).
namespace Input {

// A press of the left button on whatever lies topmost at (x, y).
void MouseDown(Window& window, int32_t x, int32_t y);
// The mouse moves to (x, y); while the button is down the move goes to the
// control that took the press.
void MouseMove(Window& window, int32_t x, int32_t y);
// The button is released at (x, y).
void MouseUp(Window& window, int32_t x, int32_t y);
// Press, release, double-click press and release at (x, y).
void DoubleClick(Window& window, int32_t x, int32_t y);

// A key given by its classic Mac virtual key code goes down or up.
void KeyDown(int32_t macKeyCode);
void KeyUp(int32_t macKeyCode);
// Holds or releases Alt (Option) and Ctrl (Control).
void SetModifierKeys(bool alt, bool ctrl);

// Return pressed and released in the window.
void PressReturn(Window& window);
// A real click in the middle of a button or check box.
void Click(RectControl& control);

// The window's close box pressed: the window system asks the window to close,
// as it does for the player.
void CloseBox(Window& window);

// Runs the event loop for this long, so timers fire and queued work runs.
void ProcessEvents(int milliseconds);

// Runs the event loop until everything queued before the call has been
// delivered: a call posted behind it comes through after all of it. For
// checks that something already on its way does not arrive.
void DeliverQueuedEvents();

// What the window system is told about a window's frame.
struct FrameKind {
    bool Utility = false;
    bool Resizable = false;
    bool MinimizeButton = false;
    bool MaximizeButton = false;
    bool CloseButton = false;
};
FrameKind FrameOf(Window& window);

// An entry of a menu as the window's menu bar shows it: its text with the
// "&" of its access key, the shortcut as the desktop writes it ("Ctrl+P"),
// and whether it can be chosen.
struct ShownMenuEntry {
    std::string Text;
    std::string Shortcut;
    bool Separator = false;
    bool Enabled = false;
    bool Visible = false;
};
struct ShownMenu {
    std::string Title;
    std::vector<ShownMenuEntry> Entries;
};
// The window's menu bar as drawn, menus left to right, each as it shows when
// the player opens it (so after the enabling pass that opening runs). Empty
// when the window shows no menu bar.
std::vector<ShownMenu> MenusShown(Window& window);
// Opens the menu titled `menu` in the window's menu bar and clicks its entry
// `entry` (both texts as shown, access-key marks included); returns once
// the choice has run. False when there is no such entry or it cannot be
// chosen.
bool ChooseFromMenu(Window& window, const std::string& menu, const std::string& entry);
// Presses and releases the keys of a shortcut ("Ctrl+P") in the window, which
// is activated first, the way the window system delivers them; returns once
// what the keys started has run. False when no shortcut took the keys.
bool PressShortcut(Window& window, const std::string& keys);

} // namespace Input

} // namespace fw
