// The rules of the address history, without a window or a registry: which
// typed texts are kept, and how an entry's text and data string share one
// stored value ("text|data").
#pragma once

#include "framework/base/ModuleExport.h"
#include "framework/base/String.h"

// Characters of the buffer a stored value is read into; a value that long or
// longer cannot be read back.
constexpr int kHistoryValueChars = 260;

// Whether a trimmed text is added to the history: not empty, no "./" (a
// relative address), not "http://" alone, and short enough that its stored
// value can be loaded again.
TRESSLIN_API BOOL IsHistoryTextTaken(const CString& strText);
// Text before the first "|", data between the first and the second; the
// rest is dropped.
TRESSLIN_API void SplitHistoryValue(const CString& strValue, CString& strText, CString& strData);
TRESSLIN_API CString JoinHistoryValue(const CString& strText, const CString& strData);
