/*
 * Sets up a menu object and answers the simpler calls of the host. The constructor zeroes the
 * plain fields, then SetDefaults fills in the starting settings, the sample items and the first
 * breakpoint entry. The setters record what the host passes in, and the remaining operations
 * return fixed values or do nothing.
 */
#include "extension/OrvaneExtension.h"

#include "extension/SampleMenu.h"

COrvaneExtension::COrvaneExtension()
    : m_rcPosition{0, 0, 0, 0},
      m_nID(0),
      m_nFontSize(0),
      m_nReserved1(0),
      m_clrText(0),
      m_clrBackground(0),
      m_clrTextHover(0),
      m_clrBackgroundHover(0),
      m_nItemHeight(0),
      m_nReserved2(0),
      m_nFontStyle(0),
      m_nPaddingLeft(0),
      m_nPaddingTop(0),
      m_nPaddingRight(0),
      m_nPaddingBottom(0),
      m_nAnimation(0),
      m_nDuration(0),
      m_nEasing(0),
      m_nReserved3(0),
      m_nCurrentBreakpoint(-1),
      m_mapBreakpoints(10)
{
    // Needs m_nCurrentBreakpoint already set, since SetDefaults stores the font size under it: a
    // new object starts with "-1" mapped to "10".
    SetDefaults();
}

COrvaneExtension::~COrvaneExtension()
{
    // Members go in reverse order of declaration: the breakpoint map, the font
    // name, the publish folders, the items, the site structure.
}

void COrvaneExtension::SetDefaults()
{
    m_nID = 0;
    m_strFontName = _T("Arial");
    m_nFontSize = 10;
    m_nReserved1 = 0;
    // COLORREF keeps red in the low byte; in these four colours the three bytes are equal, so the
    // order does not show.
    m_clrText = 0xFFFFFF;
    m_clrBackground = 0x424242;
    m_clrTextHover = 0x000000;
    m_clrBackgroundHover = 0xA9A9A9;
    m_nReserved2 = 2;
    m_nFontStyle = 0;
    m_nPaddingLeft = 20;
    m_nPaddingTop = 10;
    m_nPaddingRight = 20;
    m_nPaddingBottom = 10;
    m_nAnimation = 1;
    m_nDuration = 200;
    m_nEasing = 0;
    m_nReserved3 = 0x424242;
    AppendSampleMenu(m_arrItems); // after what is there: the array is not emptied
    StoreBreakpointData();
}

// Writes the same "%d" key that LoadBreakpointData and GetBreakPointCSS look up. With breakpoint
// 768 and size 12, "768" maps to "12"; an earlier value is replaced whole, including fields after
// a "|".
void COrvaneExtension::StoreBreakpointData()
{
    CString key;
    CString value;
    key.Format(_T("%d"), m_nCurrentBreakpoint);
    value.Format(_T("%d"), m_nFontSize);
    m_mapBreakpoints.SetAt(key, value);
}

int COrvaneExtension::GetVersion()
{
    return 10;
}

void COrvaneExtension::Move(const RECT* lpRect)
{
    if (lpRect)
        m_rcPosition = *lpRect;
}

void COrvaneExtension::SetSiteStructure(LPCWSTR lpszXml)
{
    m_docSiteStructure.Parse(lpszXml);
}

void COrvaneExtension::SetID(int nID)
{
    m_nID = nID;
}

void COrvaneExtension::SetPublishFolders(CStringArray& arrFolders)
{
    // Emptied first, so the new list replaces the old; arrFolders must therefore not be this
    // member itself.
    m_arrPublishFolders.RemoveAll();
    for (int i = 0; i < arrFolders.GetSize(); ++i)
        m_arrPublishFolders.Add(arrFolders.ElementAt(i));
}

// The operations the host's interface has but a menu does not use.

CString COrvaneExtension::GetHeaderHtml() { return CString(); }
CString COrvaneExtension::GetBkColor() { return CString(); }
CString COrvaneExtension::GetBkImage() { return CString(); }
CString COrvaneExtension::GetUniqueName() { return CString(); }
CString COrvaneExtension::GetStartofPageHTML() { return CString(); }
CString COrvaneExtension::GetBeginOfBodyHTML() { return CString(); }
CString COrvaneExtension::GetEndOfBodyHTML() { return CString(); }
CString COrvaneExtension::GetTheme() { return CString(); }
void COrvaneExtension::SetUniqueName(LPCWSTR) {}
void COrvaneExtension::SetAssetFileName(int, LPCWSTR) {}
void COrvaneExtension::SetRootFolder(LPCWSTR) {}
void COrvaneExtension::SetSharedFolder(LPCWSTR) {}
void COrvaneExtension::SetStyleSheet(LPCWSTR) {}
int COrvaneExtension::UseDIV() { return 1; }
int COrvaneExtension::GetDisplayMode() { return 1; }
int COrvaneExtension::IncludePngFix() { return 0; }
// With a count of 0 no index is valid, so GetAssetFileName returns an empty string for each.
int COrvaneExtension::GetAssetCount() { return 0; }
CString COrvaneExtension::GetAssetFileName(int) { return CString(); }
