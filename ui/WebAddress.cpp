/*
 * Recognises a scheme at the start of a typed address and completes an address that has none.
 */
#include "ui/WebAddress.h"

namespace {

bool IsAsciiLetter(WCHAR ch)
{
    return (ch >= L'a' && ch <= L'z') || (ch >= L'A' && ch <= L'Z');
}

bool IsAsciiDigit(WCHAR ch)
{
    return ch >= L'0' && ch <= L'9';
}

// A scheme: a letter, then letters, digits, "+", "-" or ".", then ":" not
// followed by a digit.
bool HasScheme(const CString& strURL)
{
    int nLength = strURL.GetLength();
    if (nLength == 0 || !IsAsciiLetter(strURL[0]))
        return false;
    for (int i = 1; i < nLength; ++i) {
        WCHAR ch = strURL[i];
        // "mailto:" ends at its colon and counts as a scheme; in "localhost:8080" the 8 makes the
        // colon a port.
        if (ch == L':')
            return i + 1 == nLength || !IsAsciiDigit(strURL[i + 1]);
        // A slash ends the search, so a colon later in a path is not taken for a scheme's.
        if (!IsAsciiLetter(ch) && !IsAsciiDigit(ch) && ch != L'+' && ch != L'-' && ch != L'.')
            return false;
    }
    return false;
}

} // namespace

bool IsProposedScheme(const CString& strURL)
{
    return strURL == _T("http://") || strURL == _T("mailto:");
}

CString CompleteWebAddress(const CString& strURL)
{
    if (strURL.IsEmpty() || HasScheme(strURL))
        return strURL;
    // The first character exists: empty text has returned above.
    switch (strURL[0]) {
    case L'/':
    case L'.':
    case L'#':
    case L'?':
        return strURL;
    default:
        return _T("http://") + strURL;
    }
}
