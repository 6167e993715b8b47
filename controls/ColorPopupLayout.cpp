/*
 * Turns margin, caption size and screen size into the popup's rectangles, and pixels or arrow keys
 * back into positions. PopupBoxSize comes first, since its result is an input to CalcPopupLayout,
 * PopupCellRect and PopupHitTest, which agree only when given the same margin and box size.
 */
#include "controls/ColorPopupLayout.h"

int PopupBoxSize(int nMargin, int nDpi)
{
    // At 120 dpi this is (2160 + 48) / 96 = 23, where the exact value is 22.5.
    int nBox = (18 * nDpi + 48) / 96; // rounded, as MulDiv rounds
    // A margin of 6 leaves 18 - 12 - 2 = 4 pixels, so the box becomes 19 and the swatch 5.
    if (nBox - 2 * nMargin - 2 < 5)
        nBox = 2 * nMargin + 7;
    return nBox;
}

PopupLayout CalcPopupLayout(const PopupLayoutInput& in)
{
    PopupLayout out = {};
    const int m = in.nMargin;
    const int cxCaption = in.cxText + 2 * m;
    const int cyCaption = in.cyText + 4 * m + 2;
    out.nColumns = kPopupColumns;
    out.nRows = in.nCount / kPopupColumns + (in.nCount % kPopupColumns ? 1 : 0);

    CRect& rc = out.rcWindow;
    rc.left = in.x;
    rc.top = in.y;
    rc.right = in.x + 2 * m + in.nBoxSize * out.nColumns;
    rc.bottom = in.y + 2 * m + in.nBoxSize * out.nRows;
    if (cxCaption > rc.Width())
        rc.right = rc.left + cxCaption;

    out.rcCustom.left = m;
    // Must be read before rc.bottom grows below: the height is still that of the grid with its
    // margins.
    out.rcCustom.top = rc.Height();
    out.rcCustom.right = rc.Width() - m;
    out.rcCustom.bottom = out.rcCustom.top + m + cyCaption;
    rc.bottom += 2 * m + m + cyCaption;

    if (rc.right > in.cxScreen)
        rc.OffsetRect(in.cxScreen - rc.right, 0);
    // Runs after the right-edge shift, so a popup wider than the screen keeps its left edge
    // visible.
    if (rc.left < 0)
        rc.OffsetRect(-rc.left, 0);
    // With y 700, height 200, owner height 20 and screen height 800, the top moves to 480 and the
    // bottom to 680, clear of an owner ending at 700.
    if (rc.bottom > in.cyScreen)
        rc.OffsetRect(0, -(rc.Height() + in.nOwnerHeight));
    return out;
}

RECT PopupCellRect(int nIndex, int nMargin, int nBoxSize)
{
    int nColumn = nIndex % kPopupColumns;
    int nRow = nIndex / kPopupColumns;
    RECT rc;
    rc.left = nColumn * nBoxSize + nMargin;
    rc.top = nRow * nBoxSize + nMargin;
    rc.right = rc.left + nBoxSize;
    rc.bottom = rc.top + nBoxSize;
    return rc;
}

int PopupHitTest(int x, int y, const PopupLayout& layout, int nMargin, int nBoxSize, int nCount, int nHot)
{
    // The custom button's rectangle is tested against the point shifted by
    // the margin too, as the popup always has.
    x -= nMargin;
    y -= nMargin;
    if (layout.rcCustom.PtInRect(CPoint(x, y)))
        return kPopupCustom;
    int nRow = y / nBoxSize;
    int nColumn = x / nBoxSize;
    if (nRow < 0 || nRow >= layout.nRows || nColumn < 0 || nColumn >= layout.nColumns)
        return nHot;
    int nIndex = nRow * layout.nColumns + nColumn;
    return nIndex < nCount ? nIndex : nHot;
}

int PopupKeyStep(PopupKey key, int nHot, int nCount)
{
    if (nHot == kPopupNone)
        return kPopupCustom;
    if (nHot == kPopupCustom)
        return key == PopupKey::Down || key == PopupKey::Right ? 0 : nCount - 1;
    int nNext = nHot;
    switch (key) {
    case PopupKey::Down: nNext = nHot + kPopupColumns; break;
    case PopupKey::Up: nNext = nHot - kPopupColumns; break;
    case PopupKey::Right: nNext = nHot + 1; break;
    case PopupKey::Left: nNext = nHot - 1; break;
    }
    // Down from 130 of 140 gives 144, which is past the end and so lands on the button.
    return nNext >= 0 && nNext < nCount ? nNext : kPopupCustom;
}
