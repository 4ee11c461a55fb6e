#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Dialogs.h"
#include "platform/Picture.h"
#include "platform/Random.h"
#include "platform/System.h"

class Win1MenuBar;
class HelpMenuBar;

// State kept outside the windows for the whole run, shared by the main
// window and the others. Start-up gives each its first value
// (app/ModuleValues.h); the settings file's records live with the settings
// file (app/Settings.h).

// Source of the random turns at "Scramble"; made when the application opens.
extern std::shared_ptr<fw::Random> Rnd;
// Swallows the one Action the "Retina" box raises while it opens.
extern bool IgnoreFirstRetinaAction;
// Where the main window stands on the screen: kept current as it moves,
// saved when it closes.
extern int32_t WinTop;
extern int32_t WinLeft;
// The "Rotate" box: whether scrambling turns pieces at random and a
// double-click turns one.
extern bool UseRotation;
// The capture scale "Retina" sets: 1 captures the board's tiles at screen
// resolution, 2 at double. A settings file without the line leaves 0, which
// cutting treats as 2.
extern int32_t ScaleFactor;
// The last scramble's deal: home slot j got piece Slots[j].
extern std::vector<int32_t> Slots;
// The last picture the player chose, decoded, and how many board points one
// of its pixels covers.
extern std::shared_ptr<fw::Picture> SourcePicture;
extern double PictureScale;
// The count of the counting pass in progress, and the count it last showed.
extern int32_t CorrectCount;
extern int32_t LastCorrectCount;
// Where the mouse pressed the piece pressed last; one pair for all pieces.
extern int32_t DragOffsetX;
extern int32_t DragOffsetY;
// The JPEG file type the open-file dialog filters by.
extern std::shared_ptr<fw::FileType> ImageJpegFileType;
// The shared menu bars, made on first use.
extern std::shared_ptr<Win1MenuBar> MainMenuBar;
extern std::shared_ptr<HelpMenuBar> SharedHelpMenuBar;
// The two sounds, each loaded at most once per run.
extern std::shared_ptr<fw::Sound> ApplauseSound;
extern bool ApplauseLoaded;
extern std::shared_ptr<fw::Sound> PingSound;
extern bool PingLoaded;
// Writes the settings file when the main window closes. The settings file
// belongs to start-up, which sets this; nil writes nothing.
extern void (*SaveSettingsHook)();
