// GDI objects that windows paint with beyond the canvas layer's: logical
// palettes, bitmaps and memory contexts for drawing off screen. Each owns its
// handle; select a bitmap or palette with CSelection (or put the previous one
// back) before it goes.
#pragma once

#include "framework/canvas/Canvas.h"

class FW_API CPalette : public CGdiObject {
public:
    BOOL CreatePalette(const LOGPALETTE* lpLogPalette);
    HPALETTE GetSafePalette() const { return static_cast<HPALETTE>(m_hObject); }
};

class FW_API CBitmap : public CGdiObject {
public:
    BOOL CreateCompatibleBitmap(HDC hDC, int nWidth, int nHeight);
};

// A memory context compatible with hCompatible, deleted when it goes.
class FW_API CMemoryDC : public CDC {
public:
    explicit CMemoryDC(HDC hCompatible);
    ~CMemoryDC() override;
};
