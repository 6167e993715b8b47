// The image lists of the sheet's trees: 16 x 16 pictures from the module's
// icon resources, in the order given, so that image n is the n-th icon.
#pragma once

#include "framework/win/ImageList.h"

#include <initializer_list>

constexpr int kTreeImageSize = 16;

// nFlags: the list's colour depth with ILC_MASK.
void CreateTreeImages(CImageList& images, UINT nFlags, std::initializer_list<UINT> icons);
