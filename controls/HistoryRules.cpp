#include "controls/HistoryRules.h"

BOOL IsHistoryTextTaken(const CString& strText)
{
    if (strText.IsEmpty() || strText.Find(_T("./")) >= 0 || strText.Compare(_T("http://")) == 0)
        return FALSE;
    // A typed entry is stored as its text and "|"; a value the loader cannot
    // read would end every later load there, losing the newer entries.
    return JoinHistoryValue(strText, CString()).GetLength() < kHistoryValueChars;
}

void SplitHistoryValue(const CString& strValue, CString& strText, CString& strData)
{
    int nFirst = strValue.Find(_T('|'));
    if (nFirst < 0) {
        strText = strValue;
        strData.Empty();
        return;
    }
    strText = strValue.Left(nFirst);
    int nSecond = strValue.Find(_T('|'), nFirst + 1);
    strData = nSecond < 0 ? strValue.Mid(nFirst + 1) : strValue.Mid(nFirst + 1, nSecond - nFirst - 1);
}

CString JoinHistoryValue(const CString& strText, const CString& strData)
{
    CString strValue = strText;
    strValue += _T('|');
    strValue += strData;
    return strValue;
}
