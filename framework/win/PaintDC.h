// Device contexts of a window, over the canvas layer's CDC: CPaintDC for a
// WM_PAINT handler (BeginPaint and EndPaint), CWindowDC for the whole window
// including its frame. Each releases its context when it goes.
#pragma once

#include "framework/canvas/Canvas.h"

class CWnd;

class FW_API CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;

    PAINTSTRUCT m_ps;

private:
    HWND m_hWnd;
};

class FW_API CWindowDC : public CDC {
public:
    explicit CWindowDC(CWnd* pWnd);
    ~CWindowDC() override;

private:
    HWND m_hWnd;
};
