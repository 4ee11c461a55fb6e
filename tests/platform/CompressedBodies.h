#pragma once

// Compressed response bodies for the tests of the HTTP socket, made here
// without any compression library so the tests do not share the code they
// check: stored deflate blocks for ordinary pages, and a run of zeros coded
// as back-references for a body that inflates far past its own size.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace compressed {

inline const std::array<uint32_t, 256>& CrcTable()
{
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t {};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

inline uint32_t Crc32(const std::string& data)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : data)
        crc = CrcTable()[(crc ^ byte) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

inline uint32_t Crc32OfZeros(uint64_t count)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (uint64_t i = 0; i < count; ++i)
        crc = CrcTable()[crc & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

inline uint32_t Adler32(const std::string& data)
{
    uint32_t a = 1, b = 0;
    for (unsigned char byte : data) {
        a = (a + byte) % 65521u;
        b = (b + a) % 65521u;
    }
    return (b << 16) | a;
}

// Deflate data of `data` in stored (uncompressed) blocks.
inline std::string Stored(const std::string& data)
{
    std::string out;
    size_t done = 0;
    do {
        const size_t length = std::min<size_t>(data.size() - done, 65535);
        const bool last = done + length == data.size();
        out += char(last ? 1 : 0); // BFINAL, BTYPE 00
        out += char(length & 0xFF);
        out += char(length >> 8);
        out += char(~length & 0xFF);
        out += char((~length >> 8) & 0xFF);
        out.append(data, done, length);
        done += length;
    } while (done < data.size());
    return out;
}

// Deflate data of `count` zero bytes in one block of fixed codes: a literal
// zero, then copies of 258 bytes from one byte back, then literal zeros for
// the rest. About 13 bits make 258 bytes.
inline std::string Zeros(uint64_t count)
{
    std::string out;
    uint32_t buffer = 0;
    int bits = 0;
    auto put = [&](uint32_t value, int length) { // least significant bit first
        buffer |= value << bits;
        bits += length;
        while (bits >= 8) {
            out += char(buffer & 0xFF);
            buffer >>= 8;
            bits -= 8;
        }
    };
    auto putCode = [&](uint32_t code, int length) { // Huffman codes go most significant bit first
        uint32_t reversed = 0;
        for (int i = 0; i < length; ++i)
            reversed |= ((code >> i) & 1u) << (length - 1 - i);
        put(reversed, length);
    };
    put(1, 1); // BFINAL
    put(1, 2); // fixed codes
    uint64_t left = count;
    if (left > 0) {
        putCode(0x30, 8); // literal 0
        --left;
    }
    for (; left >= 258; left -= 258) {
        putCode(0xC5, 8); // length symbol 285: 258 bytes
        putCode(0, 5); // distance 1
    }
    for (; left > 0; --left)
        putCode(0x30, 8);
    putCode(0, 7); // end of block
    if (bits > 0)
        put(0, 8 - bits);
    return out;
}

inline std::string LittleEndian32(uint32_t value)
{
    std::string out;
    for (int i = 0; i < 4; ++i)
        out += char((value >> (8 * i)) & 0xFF);
    return out;
}

// A gzip member around deflate data whose original has the given check
// value and size.
inline std::string GzipMember(const std::string& deflate, uint32_t crc, uint64_t size)
{
    std::string out("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff", 10);
    out += deflate;
    out += LittleEndian32(crc);
    out += LittleEndian32(uint32_t(size));
    return out;
}

inline std::string Gzip(const std::string& data)
{
    return GzipMember(Stored(data), Crc32(data), data.size());
}

// `count` zeros, gzip-coded into about a 160th of their size.
inline std::string GzipZeros(uint64_t count)
{
    return GzipMember(Zeros(count), Crc32OfZeros(count), count);
}

// The zlib format, which HTTP calls "deflate".
inline std::string Zlib(const std::string& data)
{
    std::string out("\x78\x01", 2);
    out += Stored(data);
    const uint32_t adler = Adler32(data);
    for (int i = 3; i >= 0; --i)
        out += char((adler >> (8 * i)) & 0xFF);
    return out;
}

} // namespace compressed
