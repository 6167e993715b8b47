#include "ui/PropertiesDlg.h"

#include "ui/PropertiesDlgIds.h"

CPropertiesDlg::CPropertiesDlg()
    : CPropertyPage(IDD_PROPERTIES_GENERAL)
{
}

CPropertiesDlg::~CPropertiesDlg()
{
    delete m_pDragImage;
}

void CPropertiesDlg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_MENU_TREE, m_ctrlTree);
}
