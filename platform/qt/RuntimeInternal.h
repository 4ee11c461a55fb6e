#pragma once

// Hooks shared by the files of the Qt runtime. Private to platform/qt.

#include <cstdint>
#include <string>

class QEventLoop;
class QPainter;
class QRectF;

namespace fw {

class Picture;

// How many event handlers of the program the framework has started so far;
// a screen capture tells by it whether anything but the handler that is
// capturing has run since it last brought a window's pixels up to date.
uint64_t HandlersStarted();
// Installs the application-wide filter that tracks the keyboard's state and
// each window's mouse position from the input events the application gets.
void InstallInputTracker();
// Ends the sound player; the next sound played starts a new one that loads
// lib<name>.so (tests of a player library that does not match the game).
void UseSoundLibraryForTests(const std::string& name);
// Ends the sound player as the game's end does, giving it `grace`
// milliseconds (the game's own when negative) to end by itself; how it ended
// ("exit N", "killed", "signal N", "not started").
std::string StopSoundPlayerForTests(int graceMilliseconds = -1);
// Draws a picture's pixels into `target` (in points), one pixel per point
// when the rectangle has the picture's size.
void DrawPictureInto(QPainter& painter, const Picture& picture, const QRectF& target);

// The system asking the game to quit (SIGTERM, SIGHUP, SIGINT, the session
// manager) while `mainLoop` runs: every modal dialog is cancelled and the loop
// ends; the caller then quits as the Quit item does. A second signal, or any
// signal once the loop has ended, ends the process at once with 128 + its
// number.
void WatchSystemQuit(QEventLoop& mainLoop);
// Whether the system asked to quit while the loop ran.
bool SystemQuitRequested();
// Delivers what the window system has already reported (a move), without
// waiting and without the player's input.
void TakeInQueuedWindowEvents();
// The loop has ended and the process is on its way out.
void StopWatchingSystemQuit();

} // namespace fw
