// A PNG writer small enough to carry on every platform: 8-bit RGB, no
// filtering, the image data in zlib's stored (uncompressed) blocks. The files
// are larger than a compressing writer's but every decoder reads them.
#pragma once

#include "framework/base/Allocator.h"
#include "framework/base/Types.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Bytes of a file; running out of memory raises CMemoryException.
using CByteBuffer = std::vector<BYTE, FwAllocator<BYTE>>;

// Encodes nHeight rows of nWidth pixels, 0x00RRGGBB each; row y starts at
// pPixels + y * nStride (in pixels). Raises CInvalidArgException for a size
// below 1 or beyond PNG's limits.
FW_API CByteBuffer EncodePngRgb(int nWidth, int nHeight, const uint32_t* pPixels, size_t nStride);

// The CRC-32 of PNG chunks and zlib's Adler-32, for tests that check them.
FW_API uint32_t PngCrc32(const BYTE* pData, size_t nLength, uint32_t nCrc = 0);
FW_API uint32_t ZlibAdler32(const BYTE* pData, size_t nLength, uint32_t nAdler = 1);
