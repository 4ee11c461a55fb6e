#pragma once

// A generated board picture whose every pixel says which tile it belongs to
// and where in that tile it lies, so a wrong tile, a shift or a wrong turn of
// a piece all show in its pixels.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "platform/Picture.h"
#include "puzzle/GameRules.h"

namespace gametest {

constexpr int32_t Pieces = GameRules::PieceCount;

// The board pixel at (u, v) of tile i: red names the tile, green and blue the
// place inside it.
constexpr uint32_t TilePixel(int32_t tile, int32_t u, int32_t v)
{
    return 0xFF000000u | uint32_t(10 * tile + 8) << 16 | uint32_t(2 * u + 28) << 8 | uint32_t(2 * v + 28);
}

// The place in its tile that pixel (x, y) of a piece turned `code` quarter
// turns clockwise (negative: counter-clockwise) came from.
inline std::pair<int32_t, int32_t> SourceInTile(int32_t code, int32_t x, int32_t y)
{
    constexpr int32_t last = GameRules::TileSize - 1;
    switch (((code % 4) + 4) % 4) {
    case 1:
        return { y, last - x };
    case 2:
        return { last - x, last - y };
    case 3:
        return { last - y, x };
    default:
        return { x, y };
    }
}

inline uint32_t TurnedTilePixel(int32_t tile, int32_t code, int32_t x, int32_t y)
{
    auto [u, v] = SourceInTile(code, x, y);
    return TilePixel(tile, u, v);
}

// A 500 by 500 board of 25 tiles in the pattern above.
std::shared_ptr<fw::Picture> MakeBoardPicture();

// Compares every pixel of a piece with its tile turned by `code`; returns a
// description of the first difference, or "" when they agree.
std::string ComparePieceWithTile(const fw::Picture* picture, int32_t tile, int32_t code);

} // namespace gametest
