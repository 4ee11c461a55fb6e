#pragma once

// "Scramble"'s shuffle: random turns first if "Rotate" is on, then a random
// deal of the pieces over the home slots.
void ScramblePieces();
void RandomRotatePieces();
