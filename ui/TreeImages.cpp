/*
 * Builds a tree's image list from icon resources at a size suited to the window's resolution.
 */
#include "ui/TreeImages.h"

#include "framework/win/Dpi.h"
#include "framework/win/ResourceChain.h"

int TreeImageSize(UINT nDpi)
{
    return nDpi >= 192 ? 32 : nDpi >= 144 ? 24 : 16;
}

int CreateTreeImages(CImageList& images, HWND hTree, UINT nFlags, std::initializer_list<UINT> icons)
{
    const int nSize = TreeImageSize(AfxGetWindowDpi(hTree));
    // Starts with room for one picture and grows by one at a time.
    images.Create(nSize, nSize, nFlags, 1, 1);
    for (UINT nID : icons) {
        HICON hIcon = AfxLoadIcon(nID, nSize, nSize);
        images.Add(hIcon); // the list keeps a copy
        if (hIcon)
            DestroyIcon(hIcon);
    }
    return nSize;
}
