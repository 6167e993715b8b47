/*
 * Keeps a combo box's entries in step with numbered registry values. LoadHistory opens the key and
 * fills the list; AddToHistory adds the typed text and has SaveHistory write everything back.
 * Without a successful LoadHistory the key stays closed and additions last only as long as the
 * control. Each entry's item data is a heap CString that FreeEntryData deletes.
 */
#include "controls/HistoryCombo.h"

#include "controls/HistoryRules.h"
#include "framework/win/App.h"

BEGIN_MESSAGE_MAP(CHistoryCombo, CComboBox)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CHistoryCombo::CHistoryCombo() = default;
CHistoryCombo::~CHistoryCombo() = default;

CString CHistoryCombo::ValueName(int nIndex) const
{
    CString strName;
    strName.Format(_T("%s%d"), m_strSection, nIndex);
    return strName;
}

void CHistoryCombo::LoadHistory(LPCWSTR lpszSection)
{
    CWinApp* pApp = AfxGetApp();
    // Without the application's key and profile there is no place of its
    // own to keep a history in.
    if (!pApp || !pApp->m_pszRegistryKey || !pApp->m_pszProfileName)
        return;
    CString strKey;
    strKey.Format(_T("Software\\%s\\%s\\%s"), pApp->m_pszRegistryKey, pApp->m_pszProfileName, lpszSection);
    if (m_key.Create(HKEY_CURRENT_USER, strKey, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS) != ERROR_SUCCESS)
        return;
    m_strSection = lpszSection;

    for (int n = 0;; ++n) {
        // One character more than is read, so that a value stored without its
        // terminator still ends inside the buffer.
        WCHAR szValue[kHistoryValueChars + 1] = {};
        // In bytes, and set again on each pass because the call receives its address.
        DWORD dwSize = kHistoryValueChars * sizeof(WCHAR);
        if (m_key.ReadString(szValue, ValueName(n), &dwSize) != ERROR_SUCCESS || !szValue[0])
            break;
        CString strText;
        CString strData;
        SplitHistoryValue(szValue, strText, strData);
        int nIndex = AddString(strText);
        if (nIndex < 0)
            break;
        SetItemDataPtr(nIndex, new CString(strData));
    }
}

int CHistoryCombo::AddToHistory()
{
    CString strText = GetWindowText();
    strText.Trim();
    if (!IsHistoryTextTaken(strText))
        return -1;
    int nIndex = FindStringExact(0, strText);
    if (nIndex < 0) {
        // At the limit entry 0 makes room. Its string is freed first, as deleting the entry loses
        // the pointer.
        if (GetCount() >= m_nMaxHistoryItems) {
            FreeEntryData(0);
            DeleteString(0);
        }
        nIndex = AddString(strText);
        if (nIndex >= 0)
            SetItemDataPtr(nIndex, new CString);
    }
    SaveHistory();
    return nIndex;
}

void CHistoryCombo::SaveHistory()
{
    if (!m_key.m_hKey)
        return;
    // Every value is rewritten because dropping entry 0 moves the others down: what was stored
    // under 1 now belongs under 0.
    for (int i = 0; i < GetCount(); ++i)
        m_key.WriteString(JoinHistoryValue(GetLBText(i), GetEntryData(i)), ValueName(i));
}

CString CHistoryCombo::GetEntryData(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return CString();
    auto* pData = static_cast<CString*>(GetItemDataPtr(nIndex));
    return pData ? *pData : CString();
}

void CHistoryCombo::FreeEntryData(int nIndex)
{
    delete static_cast<CString*>(GetItemDataPtr(nIndex));
    // Cleared so that GetEntryData returns an empty string instead of following a deleted pointer.
    SetItemDataPtr(nIndex, nullptr);
}

void CHistoryCombo::OnDestroy()
{
    CComboBox::OnDestroy();
    for (int i = 0; i < GetCount(); ++i)
        FreeEntryData(i);
}
