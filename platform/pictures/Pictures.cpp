// The picture library: decodes JPEG files, turns pictures in steps of 90
// degrees and captures the screen. The framework binds its functions by
// their declaration texts.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QImage>

#include "platform/pictures/JpegDecoder.h"
#include "platform/pictures/PictureData.h"



namespace {

const PictureHost* g_host = nullptr;

// The views that show a decoded photo are at most this many pixels on their
// shorter side, so decoding for display stops reducing there; the rest of the
// pixels are decoded when something asks for them.
constexpr int32_t kDisplayShortSide = 500;
// Larger files are not read into memory at all; no picture within the pixel
// limit needs one this large.
constexpr off_t kMaxFileBytes = off_t(1) << 30;

using Bytes = std::shared_ptr<const std::vector<uint8_t>>;

Bytes ReadFile(const char* path)
{
    if (!path)
        return nullptr;
    // Only a regular file can hold a picture. A named pipe would block the
    // open until something writes into it (the game shows no window
    // meanwhile), and opening a device can have effects of its own, so
    // anything else is refused by its type before it is opened, and again
    // after an open that cannot wait, in case the name changed in between.
    struct stat info {};
    if (::stat(path, &info) != 0 || !S_ISREG(info.st_mode))
        return nullptr;
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return nullptr;
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kMaxFileBytes;
    auto bytes = std::make_shared<std::vector<uint8_t>>();
    if (ok) {
        bytes->resize(size_t(info.st_size));
        size_t done = 0;
        while (done < bytes->size()) {
            const ssize_t n = ::read(fd, bytes->data() + done, bytes->size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += size_t(n);
        }
        ok = done == bytes->size();
    }
    ::close(fd);
    return ok ? bytes : nullptr;
}

// Hands the decoded pixels to a QImage without copying them.
QImage ToImage(jpegdecoder::Image&& decoded)
{
    auto* pixels = new std::vector<uint32_t>(std::move(decoded.pixels));
    QImage image(reinterpret_cast<uchar*>(pixels->data()), decoded.storedWidth, decoded.storedHeight,
        qsizetype(decoded.storedWidth) * 4, QImage::Format_ARGB32_Premultiplied,
        [](void* info) { delete static_cast<std::vector<uint32_t>*>(info); }, pixels);
    if (image.isNull())
        delete pixels;
    return image;
}

QImage DecodeFull(const Bytes& bytes, bool allowDamaged)
{
    jpegdecoder::Options options;
    options.allowDamaged = allowDamaged;
    auto decoded = jpegdecoder::Decode(bytes->data(), bytes->size(), options);
    return decoded ? ToImage(std::move(*decoded)) : QImage();
}

enum class Turn { CounterClockwise, Half, Clockwise };

// Exact permutations of the pixels: nothing is interpolated. The quarter
// turns move blocks of 2 by 2 pixels at a time, read as two short rows and
// written as two short rows of the turned picture, going along bands of two
// rows so the rows being read stay in cache. The half turn reverses groups of
// four. Both are written so that the compiler makes vector code of them.
QImage TurnImage(const QImage& source, Turn turn)
{
    if (source.isNull())
        return source;
    const QImage in = source.format() == QImage::Format_ARGB32_Premultiplied
        ? source
        : source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = in.width(), h = in.height();
    const bool swaps = turn != Turn::Half;
    QImage out(swaps ? h : w, swaps ? w : h, QImage::Format_ARGB32_Premultiplied);
    if (out.isNull())
        return out;
    const uchar* inBits = in.constBits();
    uchar* outBits = out.bits();
    const qsizetype inStride = in.bytesPerLine();
    const qsizetype outStride = out.bytesPerLine();
    auto inRow = [inBits, inStride](int y) { return reinterpret_cast<const uint32_t*>(inBits + inStride * y); };
    auto outRow = [outBits, outStride](int y) { return reinterpret_cast<uint32_t*>(outBits + outStride * y); };

    if (turn == Turn::Half) {
        for (int y = 0; y < h; ++y) {
            const uint32_t* row = inRow(y);
            uint32_t* target = outRow(h - 1 - y);
            int x = 0;
            for (; x + 4 <= w; x += 4) {
                uint32_t group[4], turned[4];
                std::memcpy(group, row + x, sizeof group);
                for (int i = 0; i < 4; ++i)
                    turned[i] = group[3 - i];
                std::memcpy(target + (w - 4 - x), turned, sizeof turned);
            }
            for (; x < w; ++x)
                target[w - 1 - x] = row[x];
        }
        return out;
    }

    // Where the pixel at (x, y) goes: counter-clockwise to (y, w - 1 - x),
    // clockwise to (h - 1 - y, x).
    const bool clockwise = turn == Turn::Clockwise;
    auto place = [&](int x, int y, uint32_t pixel) {
        if (clockwise)
            outRow(x)[h - 1 - y] = pixel;
        else
            outRow(w - 1 - x)[y] = pixel;
    };
    const int fullW = w & ~1, fullH = h & ~1;
    for (int y0 = 0; y0 < fullH; y0 += 2) {
        const uint32_t* upper = inRow(y0);
        const uint32_t* lower = inRow(y0 + 1);
        for (int x0 = 0; x0 < fullW; x0 += 2) {
            uint32_t top[2], bottom[2];
            std::memcpy(top, upper + x0, sizeof top);
            std::memcpy(bottom, lower + x0, sizeof bottom);
            if (clockwise) {
                // Column x0 + i, read bottom to top, is row x0 + i from
                // column h - 2 - y0 on.
                const uint32_t first[2] = { bottom[0], top[0] }, second[2] = { bottom[1], top[1] };
                std::memcpy(outRow(x0) + (h - 2 - y0), first, sizeof first);
                std::memcpy(outRow(x0 + 1) + (h - 2 - y0), second, sizeof second);
            } else {
                // Column x0 + i, read top to bottom, is row w - 1 - x0 - i
                // from column y0 on.
                const uint32_t first[2] = { top[0], bottom[0] }, second[2] = { top[1], bottom[1] };
                std::memcpy(outRow(w - 1 - x0) + y0, first, sizeof first);
                std::memcpy(outRow(w - 2 - x0) + y0, second, sizeof second);
            }
        }
        // The column right of the last whole block.
        for (int x = fullW; x < w; ++x) {
            place(x, y0, upper[x]);
            place(x, y0 + 1, lower[x]);
        }
    }
    // The row below the last whole block.
    for (int y = fullH; y < h; ++y) {
        const uint32_t* row = inRow(y);
        for (int x = 0; x < w; ++x)
            place(x, y, row[x]);
    }
    return out;
}

void* TurnPicture(const void* input, Turn turn)
{
    const auto* picture = static_cast<const PictureData*>(input);
    if (!picture || picture->stored.isNull())
        return nullptr;
    auto* result = new PictureData;
    const bool swaps = turn != Turn::Half;
    result->width = swaps ? picture->height : picture->width;
    result->height = swaps ? picture->width : picture->height;
    result->stored = TurnImage(picture->stored, turn);
    if (result->stored.isNull()) {
        delete result;
        return nullptr;
    }
    // A picture still waiting for its full-size pixels turns them when
    // they come.
    if (picture->decodeFull) {
        auto full = picture->decodeFull;
        result->decodeFull = [full, turn]() { return TurnImage(full(), turn); };
    }
    return result;
}

} // namespace

TAVRINE_EXPORT void* TavrineOpenAsJPEG(const char* path, bool allowDamaged)
{
    const Bytes bytes = ReadFile(path);
    if (!bytes)
        return nullptr;
    jpegdecoder::Options options;
    options.allowDamaged = allowDamaged;
    options.minShortSide = kDisplayShortSide;
    auto decoded = jpegdecoder::Decode(bytes->data(), bytes->size(), options);
    if (!decoded)
        return nullptr;
    auto* picture = new PictureData;
    picture->width = decoded->width;
    picture->height = decoded->height;
    picture->stored = ToImage(std::move(*decoded));
    if (picture->stored.isNull()) {
        delete picture;
        return nullptr;
    }
    if (picture->Reduced())
        picture->decodeFull = [bytes, allowDamaged]() { return DecodeFull(bytes, allowDamaged); };
    return picture;
}

TAVRINE_EXPORT void* TavrineRotate90(const void* picture)
{
    return TurnPicture(picture, Turn::CounterClockwise);
}

TAVRINE_EXPORT void* TavrineRotate180(const void* picture)
{
    return TurnPicture(picture, Turn::Half);
}

TAVRINE_EXPORT void* TavrineRotate270(const void* picture)
{
    return TurnPicture(picture, Turn::Clockwise);
}

TAVRINE_EXPORT void* TavrineScreenshotRect(int32_t left, int32_t top, int32_t width, int32_t height)
{
    if (!g_host || !g_host->captureScreen)
        return nullptr;
    return g_host->captureScreen(left, top, width, height);
}

TAVRINE_EXPORT void TavrinePluginAttach(const PictureHost* host)
{
    g_host = host;
}

TAVRINE_PLUGIN_TABLE(PictureFunctions {
    .OpenAsJPEGMBS = &TavrineOpenAsJPEG,
    .Rotate90MBS = &TavrineRotate90,
    .Rotate180MBS = &TavrineRotate180,
    .Rotate270MBS = &TavrineRotate270,
    .ScreenshotRectMBS = &TavrineScreenshotRect,
})
