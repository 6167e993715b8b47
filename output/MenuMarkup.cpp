#include "output/MenuMarkup.h"

#include "extension/OrvaneExtension.h"

namespace {

// Appends an attribute value. A double quote would end the attribute early;
// nothing else in a link or a target is touched.
void AppendAttribute(CString& strHtml, const CString& strValue)
{
    for (WCHAR ch : strValue.Str()) {
        if (ch == '"')
            strHtml += _T("&quot;");
        else
            strHtml += ch;
    }
}

// An empty link, or the bare scheme the item dialog starts a web address
// with, leads nowhere.
bool IsEmptyLink(const CString& strURL)
{
    return strURL.IsEmpty() || strURL.CompareNoCase(_T("http://")) == 0;
}

} // namespace

CString EscapeText(LPCWSTR lpszText)
{
    return CXmlDocument::EncodeEntities(lpszText);
}

CString MakeIndent(int nLevel)
{
    return nLevel > 0 ? CString(' ', 3 * nLevel) : CString();
}

CString COrvaneExtension::GetHtml(LPCWSTR)
{
    CString html;
    html += _T("<div id=\"$ID$\" class=\"$ID$\">\r\n");
    html += _T("<ul class=\"multilevel-menu\">\r\n");
    for (int i = 0; i < m_arrItems.GetSize(); ++i)
        BuildMenu(&m_arrItems.ElementAt(i), html, 0);
    html += _T("</ul>\r\n");
    html += _T("</div>\r\n");
    return html;
}

void COrvaneExtension::BuildMenu(CMenuItem* pItem, CString& strHtml, int nLevel)
{
    const CString indent = MakeIndent(nLevel);
    // Spaces become "&nbsp;" only after escaping, so a typed "&nbsp;" keeps
    // its "&" escaped.
    CString text = EscapeText(pItem->m_strText);
    text.Replace(_T(" "), _T("&nbsp;"));
    const bool hasChildren = pItem->m_arrChildren.GetSize() > 0;

    strHtml += indent;
    strHtml += _T("<li");
    if (hasChildren)
        strHtml += _T(" class=\"item-has-children\"");
    strHtml += _T(">");
    if (hasChildren) {
        strHtml += _T("\r\n");
        strHtml += indent;
    }

    if (IsEmptyLink(pItem->m_strURL)) {
        strHtml += _T("<a href=\"#\">");
    } else {
        // The file-link rule is the one the host's link list offers.
        strHtml += _T("<a href=\"");
        AppendAttribute(strHtml, GetRealURL(pItem->m_strURL));
        strHtml += _T("\"");
        if (!pItem->m_strTarget.IsEmpty()) {
            strHtml += _T(" target=\"");
            AppendAttribute(strHtml, pItem->m_strTarget);
            strHtml += _T("\"");
        }
        strHtml += _T(">");
    }
    if (!pItem->m_strIcon.IsEmpty()) {
        strHtml += _T("<i class=\"fa fa-");
        strHtml += pItem->m_strIcon;
        strHtml += _T(" panel-icon\">&nbsp;</i>");
    }
    strHtml += text;
    strHtml += _T("</a>\r\n");

    if (hasChildren) {
        strHtml += indent;
        strHtml += _T("<ul class=\"sub-menu\">\r\n");
        for (int i = 0; i < pItem->m_arrChildren.GetSize(); ++i)
            BuildMenu(&pItem->m_arrChildren.ElementAt(i), strHtml, nLevel + 1);
        strHtml += indent;
        strHtml += _T("</ul>\r\n");
        strHtml += indent;
    } else {
        // The text ends in "</a>\r\n" here: the list item closes on the
        // anchor's line.
        strHtml.TrimRight();
    }
    strHtml += _T("</li>\r\n");
}

CString COrvaneExtension::GetPublishSubFolder(LPCWSTR lpszPath)
{
    // The extension as the runtime's path splitter finds it: in the last
    // component (after a drive, the last backslash or slash), from its last
    // dot on.
    const CString path(lpszPath);
    int start = (path.GetLength() >= 2 && path[1] == ':') ? 2 : 0;
    for (int i = start; i < path.GetLength(); ++i) {
        if (path[i] == '\\' || path[i] == '/')
            start = i + 1;
    }
    int dot = -1;
    for (int i = start; i < path.GetLength(); ++i) {
        if (path[i] == '.')
            dot = i;
    }
    if (dot < 0)
        return CString();
    CString extension = path.Mid(dot + 1);
    extension.MakeLower();

    // The table is lower-cased in place as it is read, and the last matching
    // entry decides.
    CString folder;
    for (int i = 0; i < m_arrPublishFolders.GetSize(); ++i) {
        CString& entry = m_arrPublishFolders.ElementAt(i);
        entry.MakeLower();
        CString field;
        AfxExtractSubString(field, entry, 0, '|');
        if (field == extension)
            AfxExtractSubString(folder, entry, 1, '|');
    }
    return folder;
}
