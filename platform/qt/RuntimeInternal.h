#pragma once

// Hooks shared by the files of the Qt runtime. Private to platform/qt.

#include <string>

class QPainter;
class QRectF;

namespace fw {

class Picture;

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

} // namespace fw
