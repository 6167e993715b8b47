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

// The style settings shown on the Style page, which names its members as the
// object does: copied in before the sheet runs and back on OK.
template <class FROM, class TO>
void CopySettings(const FROM& from, TO& to)
{
    to.m_strFontName = from.m_strFontName;
    to.m_nFontSize = from.m_nFontSize;
    to.m_clrText = from.m_clrText;
    to.m_clrBackground = from.m_clrBackground;
    to.m_clrTextHover = from.m_clrTextHover;
    to.m_clrBackgroundHover = from.m_clrBackgroundHover;
    to.m_nFontStyle = from.m_nFontStyle;
    to.m_nPaddingLeft = from.m_nPaddingLeft;
    to.m_nPaddingTop = from.m_nPaddingTop;
    to.m_nPaddingRight = from.m_nPaddingRight;
    to.m_nPaddingBottom = from.m_nPaddingBottom;
    to.m_nAnimation = from.m_nAnimation;
    to.m_nDuration = from.m_nDuration;
    to.m_nEasing = from.m_nEasing;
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

    CopySettings(*this, style);

    if (sheet.DoModal() != IDOK)
        return;

    CopyItems(general.m_arrItems, m_arrItems);
    CopySettings(style, *this);
    StoreBreakpointData();
}
