/*
 * Computes a control's new rectangle from its recorded edges plus the growth: with dx 20, edges 10
 * and 60 become 30 and 80 when moved.
 */
#include "controls/DialogResizeLayout.h"

RECT PlaceResizedControl(DWORD dwFlags, const RECT& rcRecorded, const RECT& rcCurrent, int dx, int dy)
{
    RECT rc = rcCurrent;
    if (dwFlags & (RESIZE_SIZE_X | RESIZE_MOVE_X)) {
        rc.right = rcRecorded.right + dx;
        if (dwFlags & RESIZE_MOVE_X)
            rc.left = rcRecorded.left + dx;
    }
    if (dwFlags & (RESIZE_SIZE_Y | RESIZE_MOVE_Y)) {
        rc.bottom = rcRecorded.bottom + dy;
        if (dwFlags & RESIZE_MOVE_Y)
            rc.top = rcRecorded.top + dy;
    }
    return rc;
}
