// Item data blocks of combo-box entries: a heap copy that an owner-drawn or
// self-filling list attaches to an entry and frees, entry by entry, when its
// window goes. Entries without a block hold 0, which frees nothing.
#pragma once

#include "framework/base/Types.h"

#include <cstddef>

class CComboBox;

// A heap copy of nSize bytes at pData.
FW_API void* AfxNewItemBlock(const void* pData, size_t nSize);
// Frees the block of every entry of the list and sets the entry's data to 0.
FW_API void AfxFreeItemBlocks(CComboBox& combo);
