#include "ui/StylePage.h"

#include "ui/StylePageIds.h"

IMPLEMENT_SERIAL(CStylePage, CPropertyPage, 0xFFFF)

CStylePage::CStylePage()
    : CPropertyPage(IDD_PROPERTIES_STYLE)
{
}

CStylePage::~CStylePage() = default;
