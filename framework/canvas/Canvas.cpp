// The parts of the drawing layer that are the same over GDI and Cairo: who
// owns a handle, and how a context takes one.
#include "framework/canvas/Canvas.h"

CGdiObject::~CGdiObject()
{
    DeleteObject();
}

BOOL CGdiObject::Attach(HGDIOBJ hObject)
{
    DeleteObject();
    m_hObject = hObject;
    return hObject != nullptr;
}

BOOL CDC::Attach(HDC hDC)
{
    m_hDC = m_hAttribDC = hDC;
    return hDC != nullptr;
}

HDC CDC::Detach()
{
    HDC hDC = m_hDC;
    m_hDC = m_hAttribDC = nullptr;
    return hDC;
}

HGDIOBJ CDC::SelectObject(CGdiObject* pObject)
{
    return pObject ? SelectObject(pObject->m_hObject) : nullptr;
}
