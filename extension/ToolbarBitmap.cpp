#include "extension/OrvaneExtension.h"

#ifdef _WIN32
#include "extension/ResourceIds.h"
#include "framework/win/ResourceChain.h"
#endif

// A new handle of the toolbar bitmap, which the caller owns. Builds without
// windows have no bitmap to give.
extern "C" HBITMAP GetToolbarBitmap()
{
#ifdef _WIN32
    return AfxLoadBitmap(IDB_TOOLBAR);
#else
    return nullptr;
#endif
}
