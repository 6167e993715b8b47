#include "ui/HelpFile.h"

#include "extension/DllMain.h"

#include <windows.h>
#include <commctrl.h>
#include <prsht.h>
#include <shellapi.h>

CString HelpFilePath(const CString& strModulePath)
{
    static const LPCWSTR kEndings[] = {L".orx64", L".orx", L".uorx"};
    for (LPCWSTR pszEnding : kEndings) {
        CString ending(pszEnding);
        int nStem = strModulePath.GetLength() - ending.GetLength();
        if (nStem >= 0 && strModulePath.Mid(nStem) == ending)
            return strModulePath.Left(nStem) + _T(".pdf");
    }
    return strModulePath;
}

void OpenHelpFile()
{
    WCHAR szPath[MAX_PATH + 1] = {};
    DWORD nLength = GetModuleFileNameW(ModuleInstance(), szPath, MAX_PATH);
    if (nLength == 0 || nLength >= MAX_PATH)
        return;
    CString strHelp = HelpFilePath(CString(szPath, static_cast<int>(nLength)));
    ShellExecuteW(nullptr, L"open", strHelp, nullptr, nullptr, SW_SHOWNORMAL);
}

void OpenHelpFileOnRequest(LPARAM lParam)
{
    if (reinterpret_cast<const NMHDR*>(lParam)->code == static_cast<UINT>(PSN_HELP))
        OpenHelpFile();
}
