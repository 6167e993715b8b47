/*
 * Ties BeginPaint and EndPaint, or GetWindowDC and ReleaseDC, to an object's lifetime; each
 * destructor detaches the handle from CDC before giving it back.
 */
#include "framework/win/PaintDC.h"

#include "framework/win/Wnd.h"

CPaintDC::CPaintDC(CWnd* pWnd)
    : m_ps{}, m_hWnd(pWnd ? pWnd->m_hWnd : nullptr)
{
    Attach(BeginPaint(m_hWnd, &m_ps));
}

CPaintDC::~CPaintDC()
{
    Detach();
    EndPaint(m_hWnd, &m_ps);
}

CWindowDC::CWindowDC(CWnd* pWnd)
    : m_hWnd(pWnd ? pWnd->m_hWnd : nullptr)
{
    Attach(GetWindowDC(m_hWnd));
}

CWindowDC::~CWindowDC()
{
    HDC hDC = Detach();
    if (hDC)
        ReleaseDC(m_hWnd, hDC);
}
