#include "output/MenuMarkup.h"

#include "output/LinkList.h"
#include "site/XmlDocument.h"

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

CString MenuMarkup(const CMenuItemArray& arrItems, CStringArray& arrFolders)
{
    CString html;
    html += _T("<div id=\"$ID$\" class=\"$ID$\">\r\n");
    html += _T("<ul class=\"multilevel-menu\">\r\n");
    for (int i = 0; i < arrItems.GetSize(); ++i)
        AppendItemMarkup(arrItems.GetAt(i), html, 0, arrFolders);
    html += _T("</ul>\r\n");
    html += _T("</div>\r\n");
    return html;
}

void AppendItemMarkup(const CMenuItem& item, CString& strHtml, int nLevel, CStringArray& arrFolders)
{
    const CString indent = MakeIndent(nLevel);
    // Spaces become "&nbsp;" only after escaping, so a typed "&nbsp;" keeps
    // its "&" escaped.
    CString text = EscapeText(item.m_strText);
    text.Replace(_T(" "), _T("&nbsp;"));
    const bool hasChildren = item.m_arrChildren.GetSize() > 0;

    strHtml += indent;
    strHtml += _T("<li");
    if (hasChildren)
        strHtml += _T(" class=\"item-has-children\"");
    strHtml += _T(">");
    if (hasChildren) {
        strHtml += _T("\r\n");
        strHtml += indent;
    }

    if (IsEmptyLink(item.m_strURL)) {
        strHtml += _T("<a href=\"#\">");
    } else {
        // The file-link rule is the one the host's link list offers.
        strHtml += _T("<a href=\"");
        AppendAttribute(strHtml, PublishedLink(item.m_strURL, arrFolders));
        strHtml += _T("\"");
        if (!item.m_strTarget.IsEmpty()) {
            strHtml += _T(" target=\"");
            AppendAttribute(strHtml, item.m_strTarget);
            strHtml += _T("\"");
        }
        strHtml += _T(">");
    }
    if (!item.m_strIcon.IsEmpty()) {
        strHtml += _T("<i class=\"fa fa-");
        strHtml += item.m_strIcon;
        strHtml += _T(" panel-icon\">&nbsp;</i>");
    }
    strHtml += text;
    strHtml += _T("</a>\r\n");

    if (hasChildren) {
        strHtml += indent;
        strHtml += _T("<ul class=\"sub-menu\">\r\n");
        for (int i = 0; i < item.m_arrChildren.GetSize(); ++i)
            AppendItemMarkup(item.m_arrChildren.GetAt(i), strHtml, nLevel + 1, arrFolders);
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
