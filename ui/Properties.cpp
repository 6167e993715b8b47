// Properties: the property sheet over one menu object. The pages work on
// copies of the menu and of the style settings; only OK copies them back,
// and the edited font size then becomes that of the current breakpoint.
// m_nReserved1 to m_nReserved3 are not shown and never change.
#include "extension/OrvaneExtension.h"
#include "framework/win/PropertySheet.h"
#include "ui/PropertiesDlg.h"
#include "ui/StylePage.h"

namespace {

void CopyItems(const CMenuItemArray& from, CMenuItemArray& to)
{
    to.SetSize(from.GetSize());
    for (int i = 0; i < from.GetSize(); ++i)
        to[i] = from[i];
}

} // namespace

void COrvaneExtension::Properties(HWND hWndParent)
{
    CWnd* pParent = CWnd::FromHandle(hWndParent);

    CPropertySheet sheet(_T("Tresslin"), pParent, 0);
    sheet.m_psh.dwFlags |= PSH_HASHELP | PSH_NOAPPLYNOW;
    CPropertiesDlg general;
    general.m_psp.dwFlags |= PSP_HASHELP;
    CStylePage style;
    style.m_psp.dwFlags |= PSP_HASHELP;
    sheet.AddPage(&general);
    sheet.AddPage(&style);

    CopyItems(m_arrItems, general.m_arrItems);
    general.m_pDocument = &m_docSiteStructure;

    style.m_strFontName = m_strFontName;
    style.m_nFontSize = m_nFontSize;
    style.m_clrText = m_clrText;
    style.m_clrBackground = m_clrBackground;
    style.m_clrTextHover = m_clrTextHover;
    style.m_clrBackgroundHover = m_clrBackgroundHover;
    style.m_nFontStyle = m_nFontStyle;
    style.m_nPaddingLeft = m_nPaddingLeft;
    style.m_nPaddingTop = m_nPaddingTop;
    style.m_nPaddingRight = m_nPaddingRight;
    style.m_nPaddingBottom = m_nPaddingBottom;
    style.m_nAnimation = m_nAnimation;
    style.m_nDuration = m_nDuration;
    style.m_nEasing = m_nEasing;

    if (sheet.DoModal() != IDOK)
        return;

    CopyItems(general.m_arrItems, m_arrItems);
    m_strFontName = style.m_strFontName;
    m_nFontSize = style.m_nFontSize;
    m_clrText = style.m_clrText;
    m_clrBackground = style.m_clrBackground;
    m_clrTextHover = style.m_clrTextHover;
    m_clrBackgroundHover = style.m_clrBackgroundHover;
    m_nFontStyle = style.m_nFontStyle;
    m_nPaddingLeft = style.m_nPaddingLeft;
    m_nPaddingTop = style.m_nPaddingTop;
    m_nPaddingRight = style.m_nPaddingRight;
    m_nPaddingBottom = style.m_nPaddingBottom;
    m_nAnimation = style.m_nAnimation;
    m_nDuration = style.m_nDuration;
    m_nEasing = style.m_nEasing;
    StoreBreakpointData();
}
