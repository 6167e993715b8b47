// The image lists of the sheet's trees: pictures from the module's icon
// resources, in the order given, so that image n is the n-th icon; 16, 24 or
// 32 pixels square as the tree's resolution asks.
#pragma once

#include "framework/win/ImageList.h"

#include <initializer_list>

// The pictures' side for a window at nDpi: 16 up to 143 dots per inch, 24 up
// to 191, 32 from there on.
int TreeImageSize(UINT nDpi);

// nFlags: the list's colour depth with ILC_MASK. Returns the pictures' side.
int CreateTreeImages(CImageList& images, HWND hTree, UINT nFlags, std::initializer_list<UINT> icons);
