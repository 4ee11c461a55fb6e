#pragma once

// Every plug-in library the application folder's lib/ holds, by the name of
// its table. Start-up looks for each file (it loads only the picture library
// then), so a folder copied without one is refused before the player has a
// game to lose; the others are loaded when their feature is first used.
#include <array>

#include "platform/plugins/NetworkFunctions.h"
#include "platform/plugins/PictureFunctions.h"
#include "platform/plugins/PrintingFunctions.h"
#include "platform/plugins/SoundFunctions.h"

inline constexpr std::array<const char*, 4> ApplicationLibraries {
    PictureFunctions::kLibrary,
    SoundFunctions::kLibrary,
    NetworkFunctions::kLibrary,
    PrintingFunctions::kLibrary,
};
