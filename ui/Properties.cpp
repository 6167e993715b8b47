// Properties: the property sheet over one menu object. The pages work on
// copies of the menu and of the style settings; only OK copies them back,
// and the edited font size then becomes that of the current breakpoint.
// m_nReserved1 to m_nReserved3 are not shown and never change.
#include "extension/OrvaneExtension.h"
#include "framework/win/PropertySheet.h"
#include "ui/PropertiesDlg.h"
#include "ui/StylePage.h"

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

    general.m_arrItems = m_arrItems;
    general.m_pDocument = &m_docSiteStructure;

    CopySettings(*this, static_cast<CMenuSettings&>(style));

    if (sheet.DoModal() != IDOK)
        return;

    m_arrItems = general.m_arrItems;
    CopySettings(static_cast<const CMenuSettings&>(style), *this, true);
    StoreBreakpointData();
}
