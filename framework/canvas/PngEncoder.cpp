#include "framework/canvas/PngEncoder.h"

#include "framework/base/Exceptions.h"

#include <zlib.h>

namespace {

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

// The zlib stream of the bytes, at the best compression. zlib counts in 32
// bits, so the input goes in runs of at most 1 GB and the output comes out
// in pieces.
CByteBuffer Deflate(const CByteBuffer& raw)
{
    struct Stream : z_stream {
        Stream() : z_stream{} {}
        ~Stream() { deflateEnd(this); }
    } stream;
    if (deflateInit(&stream, Z_BEST_COMPRESSION) != Z_OK)
        AfxThrowMemoryException();
    constexpr size_t kInputRun = size_t(1) << 30;
    CByteBuffer piece(size_t(1) << 18);
    CByteBuffer out;
    size_t done = 0;
    int flush = Z_NO_FLUSH;
    while (flush != Z_FINISH) {
        const size_t run = raw.size() - done < kInputRun ? raw.size() - done : kInputRun;
        stream.next_in = const_cast<Bytef*>(raw.data() + done);
        stream.avail_in = static_cast<uInt>(run);
        done += run;
        flush = done == raw.size() ? Z_FINISH : Z_NO_FLUSH;
        do {
            stream.next_out = piece.data();
            stream.avail_out = static_cast<uInt>(piece.size());
            if (deflate(&stream, flush) == Z_STREAM_ERROR)
                AfxThrowMemoryException();
            out.insert(out.end(), piece.begin(), piece.end() - stream.avail_out);
        } while (stream.avail_out == 0);
    }
    return out;
}

} // namespace

uint32_t PngCrc32(const BYTE* pData, size_t nLength, uint32_t nCrc)
{
    // zlib's CRC-32 is PNG's; its length argument is 32 bits wide.
    uLong crc = nCrc;
    while (nLength > 0) {
        const uInt run = nLength < (1u << 30) ? static_cast<uInt>(nLength) : 1u << 30;
        crc = crc32(crc, pData, run);
        pData += run;
        nLength -= run;
    }
    return static_cast<uint32_t>(crc);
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

    CByteBuffer zlib = Deflate(raw);
    CByteBuffer().swap(raw);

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
