// The colour button's geometry without a window: its size from the system
// metrics, where the drop-down arrow goes, and the swatch inside the frame.
#pragma once

#include "framework/base/ModuleExport.h"

struct PickerMetrics {
    int nArrowSize; // the arrow's width and height
    int cx;         // the button's new size
    int cy;
};

// nWidth is the button's current width; the height always follows the metrics.
TRESSLIN_API PickerMetrics CalcPickerMetrics(int cxEdge, int cyEdge, int cxThumb, int cyThumb, int nWidth);
// The arrow inside the button's rectangle (its own client coordinates).
TRESSLIN_API RECT PickerArrowRect(const RECT& rcButton, int nArrowSize, int cxEdge, int cyEdge);
// The colour swatch: inside the frame and left of the arrow.
TRESSLIN_API RECT PickerSwatchRect(const RECT& rcItem, const RECT& rcArrow);
