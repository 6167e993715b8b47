#include "ui/TreeImages.h"

#include "framework/win/ResourceChain.h"

void CreateTreeImages(CImageList& images, UINT nFlags, std::initializer_list<UINT> icons)
{
    images.Create(kTreeImageSize, kTreeImageSize, nFlags, 1, 1);
    for (UINT nID : icons) {
        HICON hIcon = AfxLoadIcon(nID, kTreeImageSize, kTreeImageSize);
        images.Add(hIcon); // the list keeps a copy
        if (hIcon)
            DestroyIcon(hIcon);
    }
}
