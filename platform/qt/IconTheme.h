#pragma once

// Private to platform/qt.

namespace fw {

// With no icon theme named by the desktop, Qt looks icons up in the
// freedesktop fallback theme, hicolor, which by convention holds the icons of
// applications only: the open-file dialog's arrows, folders and files are
// never found there, and the first lookup parses hicolor's index of some six
// hundred folders (a fifth of the instructions the dialog's start-up runs).
// In that case no theme is searched and Qt's built-in icons, the ones found
// anyway, are drawn at once. A desktop's own theme is searched as before.
void SkipFallbackOnlyIconTheme();

} // namespace fw
