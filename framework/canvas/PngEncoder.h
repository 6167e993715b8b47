// A PNG writer: 8-bit RGB, no filtering, the image data deflated by zlib,
// whose stream is the one the format is defined over.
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
// below 1 or beyond PNG's limits, CMemoryException when memory runs out.
FW_API CByteBuffer EncodePngRgb(int nWidth, int nHeight, const uint32_t* pPixels, size_t nStride);

// The CRC-32 of PNG chunks, for tests that check them.
FW_API uint32_t PngCrc32(const BYTE* pData, size_t nLength, uint32_t nCrc = 0);
