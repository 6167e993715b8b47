// The design view's operations of the host's interface.
#include "extension/OrvaneExtension.h"

#include "designview/DesignView.h"

void COrvaneExtension::Draw(HDC hDC, const RECT* lpRect)
{
    if (!hDC || !lpRect)
        return;
    m_nItemHeight = DrawDesignView(hDC, *lpRect, m_arrItems, SettingsOf(*this));
}

void COrvaneExtension::GetMinimumSize(int& nWidth, int& nHeight)
{
    GetDesignViewMinimumSize(SettingsOf(*this), nWidth, nHeight);
}
