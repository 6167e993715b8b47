#include "extension/OrvaneExtension.h"

#include <new>

namespace {

const WCHAR kProductName[] = _T("Tresslin");

// lstrcpyn's rule: at most nSize - 1 characters and a terminating zero; a
// size of 0 writes nothing. The result is the text's length, or nSize when
// that is smaller.
int CopyText(WCHAR* lpszBuffer, UINT nSize, const WCHAR* lpszText)
{
    UINT length = static_cast<UINT>(WideLength(lpszText));
    if (lpszBuffer && nSize > 0) {
        UINT n = length < nSize - 1 ? length : nSize - 1;
        for (UINT i = 0; i < n; ++i)
            lpszBuffer[i] = lpszText[i];
        lpszBuffer[n] = 0;
    }
    return static_cast<int>(nSize < length ? nSize : length);
}

} // namespace

extern "C" {

COrvaneExtension* CreateExtensionObject()
{
    return new (std::nothrow) COrvaneExtension;
}

void DeleteExtensionObject(COrvaneExtension* pObject)
{
    delete pObject;
}

int GetDescription(WCHAR* lpszBuffer, UINT nSize)
{
    return CopyText(lpszBuffer, nSize, kProductName);
}

int GetToolbarText(WCHAR* lpszBuffer, UINT nSize)
{
    return CopyText(lpszBuffer, nSize, kProductName);
}

} // extern "C"
