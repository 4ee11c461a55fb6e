/*
 * Builds the generated board picture and checks one piece's picture against the tile it should
 * show. MakeBoardPicture paints each pixel with TilePixel for its tile and place in that tile.
 * ComparePieceWithTile maps each piece pixel back through SourceInTile for the turn code, so a
 * wrong tile, shift or turn shows up as differing pixels.
 */
#include "tests/support/BoardPicture.h"

#include <cstdio>
#include <vector>

namespace gametest {

using namespace GameRules;

std::shared_ptr<fw::Picture> MakeBoardPicture()
{
    constexpr int32_t side = GridSize * TileSize;
    std::vector<uint32_t> pixels(size_t(side) * side);
    for (int32_t y = 0; y < side; ++y)
        for (int32_t x = 0; x < side; ++x)
            pixels[size_t(y) * side + x]
                = TilePixel(GridSize * (y / TileSize) + x / TileSize, x % TileSize, y % TileSize);
    return fw::PictureFromPixels(side, side, pixels);
}

std::string ComparePieceWithTile(const fw::Picture* picture, int32_t tile, int32_t code)
{
    if (!picture)
        return "piece has no picture";
    // A missing picture or one of the wrong size is reported before any pixel is read.
    if (picture->Width() != TileSize || picture->Height() != TileSize)
        return "piece picture is " + std::to_string(picture->Width()) + "x" + std::to_string(picture->Height());
    int32_t differences = 0;
    std::string first;
    for (int32_t y = 0; y < TileSize; ++y) {
        for (int32_t x = 0; x < TileSize; ++x) {
            // The scratch-area label lies above the board's last two columns
            // (from window x 518), so what the screen shows there is its own.
            auto [u, v] = SourceInTile(code, x, y);
            // The skip tests the source column u, not x, so which piece pixels are skipped changes
            // with the turn code.
            if (tile % GridSize == GridSize - 1 && u >= 98)
                continue;
            uint32_t expected = TilePixel(tile, u, v);
            uint32_t actual = picture->Pixel(x, y);
            // Every differing pixel is counted, but the post-increment means only the first one
            // writes the message.
            if (actual != expected && differences++ == 0) {
                char text[160];
                std::snprintf(text, sizeof text, "tile %d code %d: pixel (%d,%d) is %08X, expected %08X", tile,
                    code, x, y, actual, expected);
                first = text;
            }
        }
    }
    if (differences)
        return first + " (" + std::to_string(differences) + " pixels differ)";
    return "";
}

} // namespace gametest
