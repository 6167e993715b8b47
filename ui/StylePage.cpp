/*
 * Shows the menu's style settings on a property page and takes the user's changes back into the
 * inherited setting members. DoDataExchange carries font style, paddings, animation values and
 * colours both ways. The font name and size travel apart from it: OnInitDialog selects their
 * entries, and the selection handlers write the members. A stored font or size that the lists lack
 * therefore survives until the user picks another.
 */
#include "ui/StylePage.h"

#include "framework/win/Dpi.h"
#include "model/FontSizes.h"
#include "ui/HelpFile.h"
#include "ui/StylePageIds.h"

#include <cwchar>

namespace {

constexpr int kPaddingMin = 0;
constexpr int kPaddingMax = 99;

} // namespace

IMPLEMENT_SERIAL(CStylePage, CPropertyPage, 0xFFFF)

BEGIN_MESSAGE_MAP(CStylePage, CPropertyPage)
    ON_CBN_SELCHANGE(IDC_STYLE_FONT, OnFontChange)
    ON_CBN_SELCHANGE(IDC_STYLE_SIZE, OnSizeChange)
END_MESSAGE_MAP()

CStylePage::CStylePage()
    : CPropertyPage(IDD_PROPERTIES_STYLE)
{
    // The lists' "no selection" until the sheet fills the page.
    m_nFontStyle = -1;
    m_nAnimation = -1;
    m_nEasing = -1;
}

CStylePage::~CStylePage() = default;

BOOL CStylePage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    OpenHelpFileOnRequest(lParam);
    // The notification goes on to the base class whether or not it asked for help.
    return CPropertyPage::OnNotify(wParam, lParam, pResult);
}

BOOL CStylePage::PreTranslateMessage(MSG* pMsg)
{
    // When PressHelpOnF1 takes the key, the base class does not see the message.
    return PressHelpOnF1(pMsg, m_hWnd) || CPropertyPage::PreTranslateMessage(pMsg);
}

void CStylePage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_STYLE_DURATION_SPIN, m_spinDuration);
    DDX_Control(pDX, IDC_STYLE_BACKGROUND, m_btnBackground);
    DDX_Control(pDX, IDC_STYLE_BACKGROUND_HOVER, m_btnBackgroundHover);
    DDX_Control(pDX, IDC_STYLE_TEXT, m_btnText);
    DDX_Control(pDX, IDC_STYLE_TEXT_HOVER, m_btnTextHover);
    // The size and font lists are only attached here; their values are not exchanged, so OK relies
    // on OnFontChange and OnSizeChange having kept the members current.
    DDX_Control(pDX, IDC_STYLE_SIZE, m_cbSize);
    DDX_Control(pDX, IDC_STYLE_FONT, m_cbFont);
    // The setting is the entry's position in the list, with -1 for none: reordering the entries
    // would change what stored settings mean. The same holds for animation and easing.
    DDX_CBIndex(pDX, IDC_STYLE_FONT_STYLE, m_nFontStyle);
    DDX_Control(pDX, IDC_STYLE_PADDING_TOP_SPIN, m_spinPaddingTop);
    DDX_Control(pDX, IDC_STYLE_PADDING_RIGHT_SPIN, m_spinPaddingRight);
    DDX_Control(pDX, IDC_STYLE_PADDING_LEFT_SPIN, m_spinPaddingLeft);
    DDX_Control(pDX, IDC_STYLE_PADDING_BOTTOM_SPIN, m_spinPaddingBottom);
    DDX_Text(pDX, IDC_STYLE_PADDING_BOTTOM, m_nPaddingBottom);
    DDX_Text(pDX, IDC_STYLE_PADDING_LEFT, m_nPaddingLeft);
    DDX_Text(pDX, IDC_STYLE_PADDING_RIGHT, m_nPaddingRight);
    DDX_Text(pDX, IDC_STYLE_PADDING_TOP, m_nPaddingTop);
    DDX_CBIndex(pDX, IDC_STYLE_ANIMATION, m_nAnimation);
    DDX_Text(pDX, IDC_STYLE_DURATION, m_nDuration);
    DDX_CBIndex(pDX, IDC_STYLE_EASING, m_nEasing);
    DDX_PickerColor(pDX, IDC_STYLE_BACKGROUND_HOVER, m_clrBackgroundHover);
    DDX_PickerColor(pDX, IDC_STYLE_BACKGROUND, m_clrBackground);
    DDX_PickerColor(pDX, IDC_STYLE_TEXT_HOVER, m_clrTextHover);
    DDX_PickerColor(pDX, IDC_STYLE_TEXT, m_clrText);
}

BOOL CStylePage::OnInitDialog()
{
    // Attaches the controls and loads the exchanged values; the lists and spin buttons below
    // cannot be used before it.
    CPropertyPage::OnInitDialog();

    // A font missing from the list shows Arial instead, but m_strFontName keeps the stored name,
    // because a selection made by the program sends no CBN_SELCHANGE.
    if (m_cbFont.SelectString(-1, m_strFontName) == CB_ERR)
        m_cbFont.SelectString(0, _T("Arial"));

    for (const FontSize& size : kFontSizes) {
        CString strSize;
        strSize.Format(_T("%d"), size.nPoints);
        // AddString returns where the entry really landed, so the selection is right even if the
        // list sorts its texts.
        int nIndex = m_cbSize.AddString(strSize);
        if (size.nPoints == m_nFontSize)
            m_cbSize.SetCurSel(nIndex);
    }

    for (CSpinButtonCtrl* pSpin : {&m_spinPaddingTop, &m_spinPaddingRight, &m_spinPaddingLeft, &m_spinPaddingBottom})
        pSpin->SetRange(kPaddingMin, kPaddingMax);
    for (int nID : {IDC_STYLE_PADDING_LEFT_SPIN, IDC_STYLE_PADDING_RIGHT_SPIN, IDC_STYLE_PADDING_TOP_SPIN,
             IDC_STYLE_PADDING_BOTTOM_SPIN, IDC_STYLE_DURATION_SPIN})
        WidenSpinForDpi(GetDlgItem(nID)->m_hWnd);
    return TRUE;
}

void CStylePage::WidenSpinForDpi(HWND hSpin)
{
    // The spin button keeps the width it was made with whatever the
    // resolution, so its arrows shrink beside a scaled field: it gets the
    // width of a scroll bar at the window's resolution, taken from its
    // field, and the pair keeps its place and its overlap. Its height is
    // its field's already: a right-aligned spin button takes its buddy's.
    HWND hBuddy = reinterpret_cast<HWND>(::SendMessageW(hSpin, UDM_GETBUDDY, 0, 0));
    // Without a buddy there is no field to take the width from, so the spin button stays as it is.
    if (!hBuddy)
        return;
    // Both rectangles are fetched in screen coordinates and mapped to the page's, which
    // SetWindowPos expects for child windows.
    RECT spin = {};
    RECT buddy = {};
    ::GetWindowRect(hSpin, &spin);
    ::GetWindowRect(hBuddy, &buddy);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&spin), 2);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&buddy), 2);
    int nWidth = AfxGetSystemMetricsForDpi(SM_CXVSCROLL, AfxGetWindowDpi(m_hWnd));
    // A spin button that is wide enough is left alone, so a second call changes nothing.
    if (spin.right - spin.left >= nWidth)
        return;
    // The right edge stays fixed and the field gives up the room. With a field from 10 to 50, a
    // spin button from 48 to 60 and nWidth 26, the overlap is 2: the spin button moves to 34 and
    // the field becomes 60 - 26 + 2 - 10 = 26 wide, ending at 36.
    int nOverlap = buddy.right - spin.left;
    int nRight = spin.right;
    ::SetWindowPos(hSpin, nullptr, nRight - nWidth, spin.top, nWidth, spin.bottom - spin.top,
        SWP_NOZORDER | SWP_NOACTIVATE);
    ::SetWindowPos(hBuddy, nullptr, 0, 0, nRight - nWidth + nOverlap - buddy.left, buddy.bottom - buddy.top,
        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CStylePage::OnFontChange()
{
    // Reads the entry by its index, since the combo box's own text may not have changed yet when
    // CBN_SELCHANGE arrives.
    int nSelected = m_cbFont.GetCurSel();
    if (nSelected != CB_ERR)
        m_strFontName = m_cbFont.GetLBText(nSelected);
}

void CStylePage::OnSizeChange()
{
    int nSelected = m_cbSize.GetCurSel();
    // The entries are the plain decimal numbers written in OnInitDialog, so "12" gives 12.
    if (nSelected != CB_ERR)
        m_nFontSize = static_cast<int>(std::wcstol(m_cbSize.GetLBText(nSelected), nullptr, 10));
}
