// The resize map's flags and where a recorded control goes when its dialog's
// client area has grown by (dx, dy) since the layout was recorded.
#pragma once

#include "framework/base/ModuleExport.h"

constexpr DWORD RESIZE_SIZE_X = 0x0001;  // right edge follows the width
constexpr DWORD RESIZE_SIZE_Y = 0x0002;  // bottom edge follows the height
constexpr DWORD RESIZE_MOVE_X = 0x0004;  // moves with the right edge
constexpr DWORD RESIZE_MOVE_Y = 0x0008;  // moves with the bottom edge
constexpr DWORD RESIZE_REPAINT = 0x0010; // invalidated whenever placed
constexpr DWORD RESIZE_GRIPPER = 0x4000; // the size gripper's own record
constexpr DWORD kResizePlacingFlags = 0x001F;

// rcCurrent is where the control stands now; edges the flags do not name
// stay there.
TRESSLIN_API RECT PlaceResizedControl(DWORD dwFlags, const RECT& rcRecorded, const RECT& rcCurrent, int dx,
                                               int dy);
