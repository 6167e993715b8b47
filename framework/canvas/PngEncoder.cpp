#include "framework/canvas/PngEncoder.h"

#include "framework/base/Exceptions.h"

#include <array>

namespace {

const std::array<uint32_t, 256>& CrcTable()
{
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

void PutUInt32BE(CByteBuffer& out, uint32_t v)
{
    out.push_back(static_cast<BYTE>(v >> 24));
    out.push_back(static_cast<BYTE>(v >> 16));
    out.push_back(static_cast<BYTE>(v >> 8));
    out.push_back(static_cast<BYTE>(v));
}

// Appends length, type, data and the CRC of type and data.
void PutChunk(CByteBuffer& out, const char (&type)[5], const CByteBuffer& data)
{
    PutUInt32BE(out, static_cast<uint32_t>(data.size()));
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutUInt32BE(out, PngCrc32(out.data() + typeAt, out.size() - typeAt));
}

} // namespace

uint32_t PngCrc32(const BYTE* pData, size_t nLength, uint32_t nCrc)
{
    const auto& table = CrcTable();
    uint32_t c = nCrc ^ 0xFFFFFFFFu;
    for (size_t i = 0; i < nLength; ++i)
        c = table[(c ^ pData[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

uint32_t ZlibAdler32(const BYTE* pData, size_t nLength, uint32_t nAdler)
{
    uint32_t a = nAdler & 0xFFFF;
    uint32_t b = nAdler >> 16;
    while (nLength > 0) {
        // 5552 bytes is the longest run whose sums cannot overflow 32 bits.
        size_t run = nLength < 5552 ? nLength : 5552;
        nLength -= run;
        while (run--) {
            a += *pData++;
            b += a;
        }
        a %= 65521;
        b %= 65521;
    }
    return (b << 16) | a;
}

CByteBuffer EncodePngRgb(int nWidth, int nHeight, const uint32_t* pPixels, size_t nStride)
{
    // PNG allows 2^31 - 1; the raw data must also fit the memory we can address.
    if (nWidth < 1 || nHeight < 1 || !pPixels || nStride < static_cast<size_t>(nWidth) || nWidth > 0x7FFFFFFF / 3)
        AfxThrowInvalidArgException();

    // Raw scan lines: a filter byte (0, none) and then R, G, B per pixel.
    const size_t rowBytes = 1 + static_cast<size_t>(nWidth) * 3;
    CByteBuffer raw;
    raw.reserve(rowBytes * static_cast<size_t>(nHeight));
    for (int y = 0; y < nHeight; ++y) {
        const uint32_t* row = pPixels + static_cast<size_t>(y) * nStride;
        raw.push_back(0);
        for (int x = 0; x < nWidth; ++x) {
            raw.push_back(static_cast<BYTE>(row[x] >> 16));
            raw.push_back(static_cast<BYTE>(row[x] >> 8));
            raw.push_back(static_cast<BYTE>(row[x]));
        }
    }

    // zlib stream: header 78 01, stored blocks of at most 65535 bytes (final
    // flag, LEN and its complement, little-endian), Adler-32 big-endian.
    CByteBuffer zlib;
    zlib.reserve(raw.size() + raw.size() / 65535 * 5 + 16);
    zlib.push_back(0x78);
    zlib.push_back(0x01);
    size_t done = 0;
    do {
        const size_t len = raw.size() - done < 65535 ? raw.size() - done : 65535;
        const bool last = done + len == raw.size();
        zlib.push_back(last ? 1 : 0);
        zlib.push_back(static_cast<BYTE>(len));
        zlib.push_back(static_cast<BYTE>(len >> 8));
        zlib.push_back(static_cast<BYTE>(~len));
        zlib.push_back(static_cast<BYTE>(~len >> 8));
        zlib.insert(zlib.end(), raw.begin() + static_cast<ptrdiff_t>(done), raw.begin() + static_cast<ptrdiff_t>(done + len));
        done += len;
    } while (done < raw.size());
    PutUInt32BE(zlib, ZlibAdler32(raw.data(), raw.size()));

    CByteBuffer png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    CByteBuffer header;
    PutUInt32BE(header, static_cast<uint32_t>(nWidth));
    PutUInt32BE(header, static_cast<uint32_t>(nHeight));
    header.push_back(8); // bit depth
    header.push_back(2); // colour type: RGB
    header.push_back(0); // deflate
    header.push_back(0); // adaptive filtering (each row says "none")
    header.push_back(0); // not interlaced
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", zlib);
    PutChunk(png, "IEND", {});
    return png;
}
