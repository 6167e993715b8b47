// Reading pixels back from a drawing surface, for the tests of the canvas and
// of the design view.
#pragma once

#include "framework/canvas/Canvas.h"

#include <string>

struct PixelBox {
    int left = 0;
    int top = 0;
    int right = 0; // one past the last column with a pixel
    int bottom = 0;
    int count = 0; // pixels found
    bool IsEmpty() const { return count == 0; }
};

// The pixels of the area whose colour is not clrBackground.
inline PixelBox FindInk(const CDrawingSurface& surface, const RECT& area, COLORREF clrBackground)
{
    PixelBox box;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (surface.GetPixel(x, y) == clrBackground)
                continue;
            if (box.count == 0) {
                box = PixelBox{x, y, x + 1, y + 1, 0};
            } else {
                box.left = x < box.left ? x : box.left;
                box.right = x + 1 > box.right ? x + 1 : box.right;
                box.bottom = y + 1;
            }
            ++box.count;
        }
    }
    return box;
}

inline int CountColor(const CDrawingSurface& surface, const RECT& area, COLORREF clr)
{
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x)
            count += surface.GetPixel(x, y) == clr;
    }
    return count;
}

// Empty when the area of a equals the area of b moved by (dx, dy); else the
// first difference, for the failure message.
inline std::string CompareArea(const CDrawingSurface& a, const RECT& area, const CDrawingSurface& b, int dx = 0, int dy = 0)
{
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            const COLORREF ca = a.GetPixel(x, y);
            const COLORREF cb = b.GetPixel(x + dx, y + dy);
            if (ca != cb)
                return "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " + std::to_string(ca) + ", (" +
                       std::to_string(x + dx) + ", " + std::to_string(y + dy) + ") is " + std::to_string(cb);
        }
    }
    return std::string();
}

// A context attached to a surface for the length of a test.
class CSurfaceDC : public CDC {
public:
    explicit CSurfaceDC(const CDrawingSurface& surface) { Attach(surface.GetSafeHdc()); }
    ~CSurfaceDC() override { Detach(); }
};
