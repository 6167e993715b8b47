/*
 * The create methods pass each new GDI handle straight to Attach and return its result; the memory
 * context deletes its own handle.
 */
#include "framework/win/GdiObjects.h"

BOOL CPalette::CreatePalette(const LOGPALETTE* lpLogPalette)
{
    return Attach(::CreatePalette(lpLogPalette));
}

BOOL CBitmap::CreateCompatibleBitmap(HDC hDC, int nWidth, int nHeight)
{
    return Attach(::CreateCompatibleBitmap(hDC, nWidth, nHeight));
}

CMemoryDC::CMemoryDC(HDC hCompatible)
{
    Attach(::CreateCompatibleDC(hCompatible));
}

CMemoryDC::~CMemoryDC()
{
    if (HDC hDC = Detach())
        ::DeleteDC(hDC);
}
