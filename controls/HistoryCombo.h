// CHistoryCombo: an editable drop-down list that remembers what was typed
// into it across runs, oldest entry first, under
//   HKCU\Software\<registry key>\<profile>\<section>
// of the application object, one value "<section><n>" = "text|data" per
// entry. Each entry carries a data string that the control owns.
#pragma once

#include "framework/base/ModuleExport.h"
#include "framework/win/RegKeyEx.h"
#include "framework/win/Controls.h"

class TRESSLIN_API CHistoryCombo : public CComboBox {
    DECLARE_MESSAGE_MAP()

public:
    CHistoryCombo();
    ~CHistoryCombo() override;

    // Opens the section's key and appends its entries up to the first
    // missing, empty or unreadable value. Call once the window exists.
    void LoadHistory(LPCWSTR lpszSection);
    // Adds the edit field's trimmed text unless the history does not take it
    // (then -1) or holds it already in any letter case, and saves the whole
    // history. Returns the entry's index.
    int AddToHistory();
    // Writes every entry; values beyond the list are left in place.
    void SaveHistory();

    // The entry's data string (empty for an index outside the list).
    CString GetEntryData(int nIndex) const;

    int m_nMaxHistoryItems = 16;

protected:
    void OnDestroy();

    CString m_strSection;
    CRegKeyEx m_key;

private:
    CString ValueName(int nIndex) const;
    void FreeEntryData(int nIndex);
};
