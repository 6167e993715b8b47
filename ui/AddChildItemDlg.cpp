#include "ui/AddChildItemDlg.h"

#include "framework/win/CommonDialogs.h"
#include "icons/IconTable.h"
#include "output/FileLink.h"
#include "site/SiteStructure.h"
#include "ui/AddChildItemDlgIds.h"
#include "ui/SelectPageDlg.h"
#include "ui/TargetExchange.h"
#include "ui/WebAddress.h"


namespace {

constexpr int kTargetSameWindow = 0;
constexpr int kTargetNewWindow = 1;
constexpr int kTargetNamed = 2;

const LPCWSTR kHistorySection = L"URL_History";

// Posted when the link-type list closes, so that it is handled after the
// selection change that the closing may bring, in whichever order they come.
constexpr UINT WM_LINK_TYPE_CLOSED = WM_APP + 0x119;

// Posted when the URL field takes the focus, so that it is handled after the
// dialog manager has selected the field's text on Tab or an access key.
constexpr UINT WM_URL_FOCUSED = WM_APP + 0x11A;

// The controls of the link row, of which a state shows some.
const int kLinkRow[] = {IDC_ITEM_URL, IDC_ITEM_PAGE_NAME, IDC_ITEM_FILE_NAME, IDC_ITEM_SMART_LINK,
                        IDC_ITEM_SELECT_PAGE, IDC_ITEM_BROWSE};

struct LinkStateRow {
    LPCWSTR pszLabel;
    int nShown[2];    // 0 ends the list
    BOOL bTargets;    // target list and value enabled
    BOOL bBookmarks;  // bookmark list enabled
};

// Indexed by LinkRowState.
const LinkStateRow kLinkStates[] = {
    {L"&URL:", {IDC_ITEM_URL, 0}, TRUE, FALSE},
    {L"&Page:", {IDC_ITEM_PAGE_NAME, IDC_ITEM_SELECT_PAGE}, TRUE, TRUE},
    {L"T&o:", {IDC_ITEM_URL, 0}, FALSE, FALSE},
    {L"Filename:", {IDC_ITEM_FILE_NAME, IDC_ITEM_BROWSE}, TRUE, FALSE},
    {L"Type:", {0, 0}, TRUE, FALSE},
};

} // namespace

BEGIN_MESSAGE_MAP(CAddChildItemDlg, CDialog)
    ON_EN_CHANGE(IDC_ITEM_TEXT, OnTextChange)
    ON_CBN_SELCHANGE(IDC_ITEM_LINK_TYPE, OnLinkTypeChange)
    ON_CBN_DROPDOWN(IDC_ITEM_LINK_TYPE, OnLinkTypeDropDown)
    ON_CBN_CLOSEUP(IDC_ITEM_LINK_TYPE, OnLinkTypeCloseUp)
    ON_MESSAGE(WM_LINK_TYPE_CLOSED, OnLinkTypeClosed)
    ON_CBN_SETFOCUS(IDC_ITEM_URL, OnUrlSetFocus)
    ON_MESSAGE(WM_URL_FOCUSED, OnUrlFocused)
    ON_BN_CLICKED(IDC_ITEM_SELECT_PAGE, OnSelectPage)
    ON_CBN_SELCHANGE(IDC_ITEM_TARGET_MODE, OnTargetModeChange)
    ON_CBN_SELCHANGE(IDC_ITEM_BOOKMARK, OnBookmarkChange)
    ON_CBN_SELCHANGE(IDC_ITEM_ICON, OnIconChange)
    ON_BN_CLICKED(IDC_ITEM_BROWSE, OnBrowse)
END_MESSAGE_MAP()

CAddChildItemDlg::CAddChildItemDlg(CWnd* pParent)
    : CDialog(IDD_ADD_CHILD_ITEM, pParent)
{
}

CAddChildItemDlg::~CAddChildItemDlg() = default;

void CAddChildItemDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ITEM_ICON, m_cbIcon);
    DDX_Control(pDX, IDC_ITEM_BOOKMARK, m_cbBookmark);
    DDX_Text(pDX, IDC_ITEM_TEXT, m_strText);
    DDX_Text(pDX, IDC_ITEM_PAGE_NAME, m_strPageName);
    DDX_CBStringExact(pDX, IDC_ITEM_TARGET_VALUE, m_strTarget);
    DDX_Text(pDX, IDC_ITEM_URL, m_strURL);
    DDX_CBIndex(pDX, IDC_ITEM_LINK_TYPE, m_nLinkType);
    DDX_Control(pDX, IDC_ITEM_URL, m_cbURL);
    DDX_Control(pDX, IDC_ITEM_TARGET_MODE, m_cbTargetMode);
    DDX_CBIndex(pDX, IDC_ITEM_TARGET_MODE, m_nTargetMode);
    DDX_Text(pDX, IDC_ITEM_FILE_NAME, m_strFileName);
    DDX_CBIndex(pDX, IDC_ITEM_SMART_LINK, m_nSmartLink);
}

CXmlElement* CAddChildItemDlg::FindCurrentPage(CXmlElement* pParent)
{
    return m_pDocument ? ::FindCurrentPage(*m_pDocument, pParent) : nullptr;
}

CXmlElement* CAddChildItemDlg::FindPageByName(const CString& strName, CXmlElement* pParent)
{
    return m_pDocument ? ::FindPageByName(*m_pDocument, strName, pParent) : nullptr;
}

void CAddChildItemDlg::FillBookmarks(CXmlElement* pPage)
{
    if (!pPage)
        pPage = m_pCurrentPage;
    if (!pPage)
        return;
    CStringArray arrNames;
    GetBookmarkNames(pPage, arrNames);
    m_cbBookmark.ResetContent();
    m_cbBookmark.AddString(_T(""));
    for (int i = 0; i < arrNames.GetSize(); ++i)
        m_cbBookmark.AddString(arrNames[i]);
}

void CAddChildItemDlg::ShowControl(int nID, BOOL bShow)
{
    GetDlgItem(nID)->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void CAddChildItemDlg::EnableControl(int nID, BOOL bEnable)
{
    GetDlgItem(nID)->EnableWindow(bEnable);
}

void CAddChildItemDlg::SetLinkState(LinkRowState state)
{
    const LinkStateRow& row = kLinkStates[static_cast<int>(state)];
    SetDlgItemText(IDC_ITEM_LINK_LABEL, row.pszLabel);
    for (int nID : kLinkRow)
        ShowControl(nID, nID == row.nShown[0] || nID == row.nShown[1]);
    EnableControl(IDC_ITEM_TARGET_MODE, row.bTargets);
    EnableControl(IDC_ITEM_TARGET_VALUE, row.bTargets);
    EnableControl(IDC_ITEM_BOOKMARK, row.bBookmarks);
    EnableTargetValue();
}

void CAddChildItemDlg::EnableTargetValue()
{
    EnableControl(IDC_ITEM_TARGET_VALUE, m_nTargetMode == kTargetNamed);
}

void CAddChildItemDlg::UpdateOkButton()
{
    EnableControl(IDOK, !m_strText.IsEmpty());
}

BOOL CAddChildItemDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_cbURL.LoadHistory(kHistorySection);

    m_pCurrentPage = FindCurrentPage(nullptr);
    FillBookmarks(m_pCurrentPage);

    if (m_strTarget.IsEmpty() || m_strTarget.CompareNoCase(_T("_self")) == 0)
        m_nTargetMode = kTargetSameWindow;
    else if (m_strTarget.CompareNoCase(_T("_blank")) == 0)
        m_nTargetMode = kTargetNewWindow;
    else
        m_nTargetMode = kTargetNamed;
    m_cbTargetMode.SetCurSel(m_nTargetMode);

    ShowControl(IDC_ITEM_BROWSE, FALSE);
    ShowControl(IDC_ITEM_FILE_NAME, FALSE);

    CComboBox* pLinkType = static_cast<CComboBox*>(GetDlgItem(IDC_ITEM_LINK_TYPE));
    ApplyLinkReading(ReadItemLink(m_strURL, m_pDocument, m_pCurrentPage));

    if (m_strURL.IsEmpty()) {
        pLinkType->SetCurSel(kLinkPage);
        OnLinkTypeChange();
    }
    EnableTargetValue();
    if (!m_bAddMode)
        SetWindowText(_T("Edit Menu Item"));

    m_cbIcon.SetItemHeight(-1, static_cast<UINT>(pLinkType->GetItemHeight(-1)));
    m_cbIcon.ApplyEntryHeight();
    m_cbIcon.SendMessage(WM_SETREDRAW, FALSE);
    m_cbIcon.AddString(_T("(None)"));
    for (const IconEntry& entry : IconTable)
        m_cbIcon.AddString(entry.pszName);
    m_cbIcon.SendMessage(WM_SETREDRAW, TRUE);
    m_cbIcon.Invalidate();
    if (m_strIcon.IsEmpty() || m_cbIcon.SelectString(0, m_strIcon) <= 0)
        m_cbIcon.SetCurSel(0);

    UpdateData(TRUE);
    UpdateOkButton();
    return TRUE;
}

void CAddChildItemDlg::ApplyLinkReading(const ItemLinkReading& reading)
{
    if (reading.pBookmarkPage != m_pCurrentPage)
        FillBookmarks(reading.pBookmarkPage);
    if (reading.bPageField)
        SetDlgItemText(IDC_ITEM_PAGE_NAME, reading.strPageField);
    if (reading.nLinkType >= 0 || reading.state == LinkRowState::kSmartLink)
        static_cast<CComboBox*>(GetDlgItem(IDC_ITEM_LINK_TYPE))->SetCurSel(reading.nLinkType);
    SetLinkState(reading.state);
    if (reading.bSelectBookmark)
        m_cbBookmark.SetCurSel(m_cbBookmark.FindStringExact(-1, reading.strBookmark));
    if (reading.state == LinkRowState::kFile) {
        m_strFileName = reading.strFileName;
        SetDlgItemText(IDC_ITEM_FILE_NAME, m_strFileName);
    } else if (reading.state == LinkRowState::kSmartLink) {
        m_nSmartLink = reading.nSmartLink;
        static_cast<CComboBox*>(GetDlgItem(IDC_ITEM_SMART_LINK))->SetCurSel(m_nSmartLink);
    }
}

void CAddChildItemDlg::OnLinkTypeChange()
{
    UpdateData(TRUE);
    switch (m_nLinkType) {
    case kLinkWebAddress:
        if (m_strURL.Find(_T("./")) < 0)
            m_strURL = _T("http://");
        SetLinkState(LinkRowState::kWebAddress);
        EnableControl(IDC_ITEM_URL, TRUE);
        break;
    case kLinkPage:
        m_strURL.Empty();
        m_strPageName = kChoosePagePlaceholder;
        SetLinkState(LinkRowState::kPage);
        break;
    case kLinkEmail:
        m_strURL = _T("mailto:");
        m_strTarget.Empty();
        m_nTargetMode = kTargetSameWindow;
        SetLinkState(LinkRowState::kEmail);
        break;
    case kLinkFile:
        m_strURL = kFileScheme;
        m_strTarget.Empty();
        m_nTargetMode = kTargetSameWindow;
        SetLinkState(LinkRowState::kFile);
        break;
    default:
        return;
    }
    m_cbBookmark.SetCurSel(0);
    ShowControl(IDC_ITEM_SMART_LINK, FALSE);
    UpdateData(FALSE);
    EnableTargetValue();
    // The focus stays on the list: a step with the arrow keys on the closed
    // list is no choice yet. A choice made in the dropped list moves the
    // focus on to the link field when the list closes.
}

void CAddChildItemDlg::OnLinkTypeDropDown()
{
    m_nLinkTypeAtDrop = static_cast<int>(SendDlgItemMessage(IDC_ITEM_LINK_TYPE, CB_GETCURSEL));
}

void CAddChildItemDlg::OnLinkTypeCloseUp()
{
    PostMessage(WM_LINK_TYPE_CLOSED);
}

LRESULT CAddChildItemDlg::OnLinkTypeClosed(WPARAM, LPARAM)
{
    int nChosen = static_cast<int>(SendDlgItemMessage(IDC_ITEM_LINK_TYPE, CB_GETCURSEL));
    if (nChosen >= 0 && nChosen != m_nLinkTypeAtDrop)
        FocusLinkField();
    return 0;
}

void CAddChildItemDlg::FocusLinkField()
{
    // In the file state the URL field is hidden: the file name takes the focus.
    int nFocus = m_nLinkType == kLinkPage ? IDC_ITEM_SELECT_PAGE
               : m_nLinkType == kLinkFile ? IDC_ITEM_FILE_NAME
                                          : IDC_ITEM_URL;
    GotoDlgCtrl(GetDlgItem(nFocus));
    // The field's text ("http://", "mailto:") is where typing goes on.
    if (nFocus == IDC_ITEM_URL) {
        int nLength = m_cbURL.GetWindowTextLength();
        m_cbURL.SetEditSel(nLength, nLength);
    }
}

void CAddChildItemDlg::OnUrlSetFocus()
{
    PostMessage(WM_URL_FOCUSED);
}

LRESULT CAddChildItemDlg::OnUrlFocused(WPARAM, LPARAM)
{
    // A proposed scheme alone is where typing goes on: selected, the first
    // key typed would replace it.
    if (::GetFocus() != m_cbURL.m_hWnd && !::IsChild(m_cbURL.m_hWnd, ::GetFocus()))
        return 0;
    CString strURL = m_cbURL.GetWindowText();
    if (IsProposedScheme(strURL))
        m_cbURL.SetEditSel(strURL.GetLength(), strURL.GetLength());
    return 0;
}

void CAddChildItemDlg::OnTargetModeChange()
{
    UpdateData(TRUE);
    switch (m_nTargetMode) {
    case kTargetSameWindow:
        m_strTarget = _T("_self");
        break;
    case kTargetNewWindow:
        m_strTarget = _T("_blank");
        break;
    default:
        m_strTarget.Empty();
        break;
    }
    EnableTargetValue();
    UpdateData(FALSE);
}

void CAddChildItemDlg::OnBookmarkChange()
{
    int nSelected = m_cbBookmark.GetCurSel();
    if (nSelected < 0)
        return;
    UpdateData(TRUE);
    CString strBookmark = m_cbBookmark.GetLBText(nSelected);
    int nHash = m_strURL.Find(L'#');
    if (strBookmark.IsEmpty()) {
        if (nHash >= 0)
            m_strURL = m_strURL.Left(nHash);
    } else if (m_nLinkType == kLinkPage) {
        m_strURL = (nHash >= 0 ? m_strURL.Left(nHash) : m_strURL) + _T("#") + strBookmark;
    }
    UpdateData(FALSE);
}

void CAddChildItemDlg::OnIconChange()
{
    int nSelected = m_cbIcon.GetCurSel();
    if (nSelected <= 0)
        m_strIcon.Empty();
    else
        m_strIcon = m_cbIcon.GetLBText(nSelected);
}

void CAddChildItemDlg::OnSelectPage()
{
    UpdateData(TRUE);
    CSelectPageDlg picker(this); // owned by this dialog, whichever window is active
    picker.m_pDocument = m_pDocument;
    picker.m_strPreselect = m_strPageName;
    if (picker.DoModal() != IDOK)
        return;
    if (picker.m_pSelected) {
        m_strPageName = picker.m_pSelected->GetAttribute(_T("name"));
        m_strURL = picker.m_pSelected->GetAttribute(_T("url"));
        FillBookmarks(picker.m_pSelected);
    }
    m_nLinkType = kLinkPage;
    m_cbBookmark.SetCurSel(0);
    UpdateData(FALSE);
}

void CAddChildItemDlg::OnBrowse()
{
    // The current folder stays as it was: the host resolves its own relative
    // paths (the project, the menu file) against it while the sheet is open.
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR,
        _T("All Files (*.*)|*.*||"), nullptr);
    if (dialog.DoModal() != IDOK)
        return;
    UpdateData(TRUE);
    m_strFileName = dialog.GetPathName();
    UpdateData(FALSE);
}

void CAddChildItemDlg::OnTextChange()
{
    // Only the text: the change also arrives while the members are being
    // written into the controls, and reading them all back then would take
    // the values of controls not yet written.
    m_strText = GetDlgItemText(IDC_ITEM_TEXT);
    UpdateOkButton();
}

void CAddChildItemDlg::OnOK()
{
    UpdateData(TRUE);
    if (m_nLinkType == kLinkWebAddress) {
        CString strCompleted = CompleteWebAddress(m_strURL);
        if (strCompleted != m_strURL) {
            m_strURL = strCompleted;
            m_cbURL.SetWindowText(m_strURL); // the history keeps what is stored
        }
    }
    m_cbURL.AddToHistory();
    if (m_nLinkType == kLinkFile)
        m_strURL = MakeFileLink(m_strFileName);
    UpdateData(FALSE);
    CDialog::OnOK();
}
