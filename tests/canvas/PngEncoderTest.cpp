/*
 * Tests the PNG encoder in three ways: against known CRC values, by taking its output apart, and,
 * outside Windows, by letting cairo decode it. ReadChunks walks the encoded bytes and checks their
 * framing, then Inflate turns the IDAT data back into scan lines that are compared with expected
 * bytes. The small picture comes from a literal pixel array, the larger ones from a
 * CDrawingSurface painted through a CSurfaceDC.
 */
#include "canvas/SurfaceProbe.h"

#include "framework/base/Exceptions.h"
#include "framework/canvas/PngEncoder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>

#ifndef _WIN32
#include <cairo.h>
#endif

namespace {

uint32_t ReadUInt32BE(const BYTE* p)
{
    // The bytes are widened before shifting because a BYTE promotes to signed int, where 0x89 <<
    // 24 would run into the sign bit.
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

struct Chunk {
    std::string type;
    CByteBuffer data;
};

// Splits a PNG into its chunks, checking the signature and every CRC.
std::vector<Chunk> ReadChunks(const CByteBuffer& png)
{
    static const BYTE kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<Chunk> chunks;
    EXPECT_GE(png.size(), 8u);
    EXPECT_EQ(std::memcmp(png.data(), kSignature, 8), 0);
    size_t at = 8;
    // 12 bytes is a chunk without data: 4 for the length, 4 for the type, 4 for the CRC. IEND has
    // just this size.
    while (at + 12 <= png.size()) {
        const uint32_t length = ReadUInt32BE(&png[at]);
        EXPECT_LE(at + 12 + length, png.size());
        // EXPECT_LE records the failure but does not stop, so the loop must leave here before
        // slicing past the end of the buffer.
        if (at + 12 + length > png.size())
            break;
        Chunk chunk;
        chunk.type.assign(reinterpret_cast<const char*>(&png[at + 4]), 4);
        chunk.data.assign(png.begin() + static_cast<ptrdiff_t>(at + 8), png.begin() + static_cast<ptrdiff_t>(at + 8 + length));
        // The CRC covers the type and the data but not the length field, hence the start at + 4
        // and the length + 4.
        EXPECT_EQ(ReadUInt32BE(&png[at + 8 + length]), PngCrc32(&png[at + 4], length + 4)) << chunk.type;
        chunks.push_back(std::move(chunk));
        at += 12 + length;
    }
    // Fails when bytes are left over after the last whole chunk.
    EXPECT_EQ(at, png.size());
    return chunks;
}

// The scan lines of a zlib stream, inflated (which checks its Adler-32).
CByteBuffer Inflate(const CByteBuffer& zlib, size_t nRawBytes)
{
    // One spare byte lets a stream that is one byte too long show up as a wrong size; a longer one
    // makes uncompress fail.
    CByteBuffer raw(nRawBytes + 1);
    // In and out: the capacity going in, the number of bytes written coming back.
    uLongf length = static_cast<uLongf>(raw.size());
    EXPECT_EQ(uncompress(raw.data(), &length, zlib.data(), static_cast<uLong>(zlib.size())), Z_OK);
    raw.resize(length);
    return raw;
}

} // namespace

TEST(PngEncoderTest, ChecksumsMatchTheirPublishedCheckValues)
{
    const char* digits = "123456789";
    EXPECT_EQ(PngCrc32(reinterpret_cast<const BYTE*>(digits), 9), 0xCBF43926u);
    // IEND carries no data, so the CRC of its type alone is the one stored in the file.
    EXPECT_EQ(PngCrc32(reinterpret_cast<const BYTE*>("IEND"), 4), 0xAE426082u);
}

TEST(PngEncoderTest, SmallImageHasTheExpectedChunksAndScanLines)
{
    const uint32_t pixels[] = {
        0x00FF0000, 0x0000FF00, 0x000000FF, 0xDEAD, // the fourth is outside the image
        0x00FFFFFF, 0x00000000, 0x00123456, 0xBEEF,
    };
    // The stride of 4 counts pixels, not bytes: the second row starts at pixels[4] although the
    // image is 3 wide.
    const CByteBuffer png = EncodePngRgb(3, 2, pixels, 4);
    const std::vector<Chunk> chunks = ReadChunks(png);
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(chunks[0].type, "IHDR");
    // Width 3 and height 2 in big-endian order, 8 bits a channel, colour type 2 (RGB), then
    // compression, filter and interlace methods 0.
    EXPECT_EQ(chunks[0].data, (CByteBuffer{0, 0, 0, 3, 0, 0, 0, 2, 8, 2, 0, 0, 0}));
    EXPECT_EQ(chunks[1].type, "IDAT");
    EXPECT_EQ(chunks[2].type, "IEND");
    EXPECT_TRUE(chunks[2].data.empty());
    // Two rows of one filter byte and 3 * 3 colour bytes: 2 * 10 = 20.
    const CByteBuffer raw = Inflate(chunks[1].data, 20);
    // The leading 0 of a row is its filter type, none; 0x00123456 comes out as 0x12, 0x34, 0x56.
    EXPECT_EQ(raw, (CByteBuffer{0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, //
                                0, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0x12, 0x34, 0x56}));
}

// A picture of few colours deflates to a small part of its scan lines.
TEST(PngEncoderTest, LargeImageIsDeflated)
{
    CDrawingSurface surface(300, 100); // 100 rows of 901 bytes
    CSurfaceDC dc(surface);
    for (int i = 0; i < 100; ++i)
        dc.SetPixel(i * 3, i, RGB(i, 255 - i, 7));
    const std::vector<Chunk> chunks = ReadChunks(surface.EncodePng());
    ASSERT_EQ(chunks.size(), 3u);
    // The limit is a twentieth of the raw size, 90100 / 20 = 4505 bytes.
    EXPECT_LT(chunks[1].data.size(), 100u * 901u / 20);
    const CByteBuffer raw = Inflate(chunks[1].data, 100u * 901u);
    ASSERT_EQ(raw.size(), 100u * 901u);
    // The loop painted x = 42 * 3 = 126 in this row; the 1 in the offsets below skips the filter
    // byte.
    const BYTE* row42 = &raw[42 * 901];
    EXPECT_EQ(row42[0], 0);
    EXPECT_EQ(row42[1 + 126 * 3], 42);
    EXPECT_EQ(row42[1 + 126 * 3 + 1], 255 - 42);
    EXPECT_EQ(row42[1 + 126 * 3 + 2], 7);
    // The neighbour at x = 125 was never painted and must still have full red.
    EXPECT_EQ(row42[1 + 125 * 3], 0xFF);
}

TEST(PngEncoderTest, RefusesAnEmptyImage)
{
    const uint32_t pixel = 0;
    EXPECT_THROW(EncodePngRgb(0, 1, &pixel, 1), CInvalidArgException);
    EXPECT_THROW(EncodePngRgb(1, 0, &pixel, 1), CInvalidArgException);
    EXPECT_THROW(EncodePngRgb(2, 1, &pixel, 1), CInvalidArgException); // stride shorter than a row
}

#ifndef _WIN32
namespace {

// A read position in a buffer it does not own; the buffer must outlive the decoding.
struct ByteReader {
    const CByteBuffer* data;
    size_t at;
};

cairo_status_t ReadBytes(void* closure, unsigned char* out, unsigned int length)
{
    auto* reader = static_cast<ByteReader*>(closure);
    // A cairo read callback cannot report a partial read, so a request beyond the end fails as a
    // whole and leaves the position alone.
    if (reader->at + length > reader->data->size())
        return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, reader->data->data() + reader->at, length);
    reader->at += length;
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

TEST(PngEncoderTest, AnIndependentDecoderReadsThePixelsBack)
{
    CDrawingSurface surface(300, 100);
    CSurfaceDC dc(surface);
    for (int i = 0; i < 100; ++i)
        dc.SetPixel(i * 3, i, RGB(i, 255 - i, 7));
    const CByteBuffer png = surface.EncodePng();
    ByteReader reader{&png, 0};
    cairo_surface_t* decoded = cairo_image_surface_create_from_png_stream(ReadBytes, &reader);
    ASSERT_EQ(cairo_surface_status(decoded), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(decoded), 300);
    EXPECT_EQ(cairo_image_surface_get_height(decoded), 100);
    const unsigned char* data = cairo_image_surface_get_data(decoded);
    const int stride = cairo_image_surface_get_stride(decoded);
    int differences = 0;
    for (int y = 0; y < 100; ++y) {
        // The stride is in bytes, so it is applied to the char pointer before the cast to pixels.
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < 300; ++x) {
            const COLORREF expected = surface.GetPixel(x, y);
            const uint32_t p = row[x];
            // Cairo keeps red in bits 16 to 23, a COLORREF in its lowest byte, so the colour is
            // rebuilt before comparing. The top byte is ignored, and a mismatch adds 1.
            differences += RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF) != expected;
        }
    }
    // Counting gives one failure message instead of up to 30000.
    EXPECT_EQ(differences, 0);
    cairo_surface_destroy(decoded);
}
#endif
