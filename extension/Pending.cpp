// Operations whose subsystems are still being built. Each returns what an
// empty menu would give, and moves to its own file when its subsystem lands.
#include "extension/OrvaneExtension.h"

void COrvaneExtension::Draw(HDC, const RECT*) {}
void COrvaneExtension::Properties(HWND) {}
CString COrvaneExtension::GetHtml(LPCWSTR) { return CString(); }
int COrvaneExtension::CopyFiles(LPCWSTR, LPCWSTR) { return 0; }
void COrvaneExtension::GetMinimumSize(int& nWidth, int& nHeight) { nWidth = nHeight = 0; }
int COrvaneExtension::GetURLCount() { return 0; }
CString COrvaneExtension::GetURL(int) { return CString(); }
void COrvaneExtension::SetURL(int, LPCWSTR) {}
CString COrvaneExtension::GetAssetFileName(int) { return CString(); }
CString COrvaneExtension::GetDocumentReadyScript() { return CString(); }
void COrvaneExtension::IncludeResource(CStringArray&) {}
CString COrvaneExtension::GetCSS() { return CString(); }
void COrvaneExtension::IncludeFonts(CStringArray&) {}
void COrvaneExtension::BuildMenu(CMenuItem*, CString&, int) {}
void COrvaneExtension::CopyLinkedFiles(LPCWSTR, CMenuItem*) {}
CMenuItem* COrvaneExtension::GetMenuItem(int, int&, CMenuItem*) { return nullptr; }
CString COrvaneExtension::GetPublishSubFolder(LPCWSTR) { return CString(); }
CString COrvaneExtension::GetRealURL(LPCWSTR) { return CString(); }
int COrvaneExtension::GetURLCountMenu(CMenuItem*) { return 0; }
CString COrvaneExtension::PrepareImagesFolder(LPCWSTR, LPCWSTR) { return CString(); }

extern "C" HBITMAP GetToolbarBitmap()
{
    return nullptr;
}
