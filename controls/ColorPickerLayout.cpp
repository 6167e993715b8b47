/*
 * Turns system metrics into rectangles: CalcPickerMetrics gives the arrow size that
 * PickerArrowRect needs, and the arrow's width in turn narrows PickerSwatchRect.
 */
#include "controls/ColorPickerLayout.h"

#include "framework/base/Geometry.h"

#include <algorithm>

PickerMetrics CalcPickerMetrics(int cxEdge, int cyEdge, int cxThumb, int cyThumb, int nWidth)
{
    int w = std::max(5 * cxEdge, cxThumb);
    int h = std::max(5 * cyEdge, cyThumb);
    PickerMetrics m;
    m.nArrowSize = std::max(w, h);
    // Edges of 2 and thumbs of 17 give an arrow of 17, a width of at least 38 and a height of 21.
    m.cx = std::max(nWidth, 2 * (m.nArrowSize + cxEdge));
    m.cy = m.nArrowSize + 2 * cyEdge;
    return m;
}

RECT PickerArrowRect(const RECT& rcButton, int nArrowSize, int cxEdge, int cyEdge)
{
    RECT rc;
    rc.left = rcButton.right - nArrowSize - cxEdge;
    rc.top = rcButton.top + cyEdge;
    rc.right = rcButton.right - cxEdge;
    rc.bottom = rcButton.bottom - cyEdge;
    return rc;
}

RECT PickerSwatchRect(const RECT& rcItem, const RECT& rcArrow)
{
    RECT rc = {rcItem.left + 3, rcItem.top + 3, rcItem.right - 3, rcItem.bottom - 3};
    rc.right -= CRect(rcArrow).Width();
    // With a null pen Rectangle leaves out the last row, which this pixel gives back.
    rc.bottom += 1;
    return rc;
}
