/*
 * Derives the path of a PDF from the module's own path and hands it to the shell, with a message
 * box when that fails. The Help button arrives here as a PSN_HELP notification, and F1 becomes a
 * posted press of that same button, so both routes end in OpenHelpFile.
 */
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
        // For "menu.orx64" the stem is 10 - 6 = 4 characters long and the result is "menu.pdf". A
        // path shorter than the ending gives a negative stem and is passed over.
        int nStem = strModulePath.GetLength() - ending.GetLength();
        if (nStem >= 0 && strModulePath.Mid(nStem) == ending)
            return strModulePath.Left(nStem) + _T(".pdf");
    }
    return strModulePath;
}

void OpenHelpFile(HWND hOwner)
{
    WCHAR szPath[MAX_PATH + 1] = {};
    // A path that does not fit comes back cut, with the buffer size as its length, so that value
    // counts as failure too.
    DWORD nLength = GetModuleFileNameW(ModuleInstance(), szPath, MAX_PATH);
    if (nLength == 0 || nLength >= MAX_PATH)
        return;
    CString strHelp = HelpFilePath(CString(szPath, static_cast<int>(nLength)));
    DWORD dwAttributes = GetFileAttributesW(strHelp);
    LPCWSTR pszProblem = nullptr;
    // A folder of that name does not count as the document. ShellExecuteW reports success by a
    // value above 32.
    if (dwAttributes == INVALID_FILE_ATTRIBUTES || (dwAttributes & FILE_ATTRIBUTE_DIRECTORY))
        pszProblem = L"The help document was not found. It was looked for at:";
    else if (reinterpret_cast<INT_PTR>(ShellExecuteW(hOwner, L"open", strHelp, nullptr, nullptr, SW_SHOWNORMAL)) <= 32)
        pszProblem = L"The help document could not be opened (no program to show PDF files?):";
    if (pszProblem)
        MessageBoxW(hOwner, CString(pszProblem) + L"\n\n" + strHelp, L"Tresslin", MB_OK | MB_ICONINFORMATION);
}

void OpenHelpFileOnRequest(LPARAM lParam)
{
    const NMHDR* pHeader = reinterpret_cast<const NMHDR*>(lParam);
    if (pHeader->code == static_cast<UINT>(PSN_HELP))
        OpenHelpFile(pHeader->hwndFrom);
}

BOOL PressHelpOnF1(const MSG* pMsg, HWND hPage)
{
    if (pMsg->message != WM_KEYDOWN || pMsg->wParam != VK_F1)
        return FALSE;
    // Posted, as a click on the button would come: the message box or the
    // viewer then opens from the sheet's own loop.
    if (HWND hSheet = ::GetParent(hPage))
        PostMessageW(hSheet, PSM_PRESSBUTTON, PSBTN_HELP, 0);
    return TRUE;
}
