#pragma once

// Tells the framework about every class in windows/ (the four windows and
// the help menu bar), so it can make them by name.
void RegisterSecondaryWindowClasses();
