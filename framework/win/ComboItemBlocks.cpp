/*
 * Copies plain bytes into raw heap blocks for combo-box entries and frees them again.
 */
#include "framework/win/ComboItemBlocks.h"

#include "framework/win/Controls.h"

#include <cstring>
#include <new>

void* AfxNewItemBlock(const void* pData, size_t nSize)
{
    void* pBlock = ::operator new(nSize);
    std::memcpy(pBlock, pData, nSize);
    return pBlock;
}

void AfxFreeItemBlocks(CComboBox& combo)
{
    int nCount = combo.GetCount();
    for (int i = 0; i < nCount; ++i) {
        LRESULT lData = combo.SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(i));
        if (lData == CB_ERR || lData == 0)
            continue;
        ::operator delete(reinterpret_cast<void*>(lData));
        // Zeroed so that a second pass, or a later reader, does not meet a freed block.
        combo.SetItemData(i, 0);
    }
}
