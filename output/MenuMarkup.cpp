#include "output/MenuMarkup.h"

#include "framework/base/EntityEncoding.h"
#include "framework/base/TextScan.h"
#include "output/FileLink.h"
#include "output/LinkList.h"

#include <mutex>

namespace {

// Appends a literal with the length the compiler knows: the markup is made
// of many short pieces, and measuring each at run time costs more than
// copying it.
template <size_t N>
void Put(CString& strHtml, const WCHAR (&text)[N])
{
    strHtml.Str().append(text, N - 1);
}

// Appends text with every double quote as "&quot;": a quote would end the
// attribute early; nothing else in a link, a target or an icon name is
// touched. Returns
// whether the text holds "file://", which the same scan finds.
bool AppendAttribute(CString& strHtml, CString::View value)
{
    const CString::View scheme(kFileScheme, kFileSchemeLength);
    bool bFileScheme = false;
    size_t run = 0;
    for (size_t at = ScanFor(value.data(), 0, value.size(), '"', 'f'); at < value.size();
         at = ScanFor(value.data(), at + 1, value.size(), '"', 'f')) {
        if (value[at] == 'f') {
            bFileScheme = bFileScheme || value.substr(at, scheme.size()) == scheme;
            continue;
        }
        strHtml += value.substr(run, at - run);
        Put(strHtml, _T("&quot;"));
        run = at + 1;
    }
    strHtml += value.substr(run);
    return bFileScheme;
}

// An empty link, or the bare scheme the item dialog starts a web address
// with, leads nowhere.
bool IsEmptyLink(const CString& strURL)
{
    return strURL.IsEmpty() || (strURL.GetLength() == 7 && strURL.CompareNoCase(_T("http://")) == 0);
}

void AppendIndent(CString& strHtml, int nLevel)
{
    if (nLevel > 0)
        strHtml.Str().append(3 * static_cast<size_t>(nLevel), ' ');
}

// The lengths of the fragments last built, by the item array they came
// from: a menu is published over and over at about the same length, so its
// next fragment gets that room at once. Several menus of a page each keep
// their own entry; an array freed and another made at its address only
// misjudges the room once.
class LastLengths {
public:
    size_t Find(const CMenuItemArray* pItems)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const Entry& entry : m_entries) {
            if (entry.pItems == pItems)
                return entry.nLength;
        }
        return 0;
    }

    void Keep(const CMenuItemArray* pItems, size_t nLength)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (Entry& entry : m_entries) {
            if (entry.pItems == pItems) {
                entry.nLength = nLength;
                return;
            }
        }
        m_entries[m_nNext] = Entry{pItems, nLength};
        m_nNext = (m_nNext + 1) % kEntries;
    }

private:
    struct Entry {
        const CMenuItemArray* pItems = nullptr;
        size_t nLength = 0;
    };
    static constexpr size_t kEntries = 16;
    std::mutex m_mutex;
    Entry m_entries[kEntries];
    size_t m_nNext = 0;
};

LastLengths g_lastLengths;

} // namespace

CString EscapeText(LPCWSTR lpszText)
{
    CString out;
    if (lpszText)
        AppendEntityEncoded(out, CString::View(lpszText, ScanLength(lpszText)));
    return out;
}

CString MakeIndent(int nLevel)
{
    CString indent;
    AppendIndent(indent, nLevel);
    return indent;
}

CString MenuMarkup(const CMenuItemArray& arrItems, CStringArray& arrFolders)
{
    CString html;
    html.Str().reserve(g_lastLengths.Find(&arrItems));
    Put(html, _T("<div id=\"$ID$\" class=\"$ID$\">\r\n"));
    Put(html, _T("<ul class=\"multilevel-menu\">\r\n"));
    for (int i = 0; i < arrItems.GetSize(); ++i)
        AppendItemMarkup(arrItems.GetAt(i), html, 0, arrFolders);
    Put(html, _T("</ul>\r\n"));
    Put(html, _T("</div>\r\n"));
    g_lastLengths.Keep(&arrItems, html.Str().size());
    // Room reserved for a menu that has since shrunk much is given back.
    if (html.Str().capacity() > 2 * html.Str().size())
        html.Str().shrink_to_fit();
    return html;
}

void AppendItemMarkup(const CMenuItem& item, CString& strHtml, int nLevel, CStringArray& arrFolders)
{
    const bool hasChildren = item.m_arrChildren.GetSize() > 0;

    AppendIndent(strHtml, nLevel);
    if (hasChildren) {
        Put(strHtml, _T("<li class=\"item-has-children\">\r\n"));
        AppendIndent(strHtml, nLevel);
    } else {
        Put(strHtml, _T("<li>"));
    }

    if (IsEmptyLink(item.m_strURL)) {
        Put(strHtml, _T("<a href=\"#\">"));
    } else {
        Put(strHtml, _T("<a href=\""));
        // The file-link rule is the one the host's link list offers; other
        // links are written as they stand, without a copy.
        // The link ends at its first NUL, as the rule reads it.
        const CString::View url = item.m_strURL.view();
        const size_t start = strHtml.Str().size();
        if (AppendAttribute(strHtml, url.substr(0, ScanFor(url.data(), 0, url.size(), 0)))) {
            strHtml.Str().resize(start);
            AppendAttribute(strHtml, PublishedLink(item.m_strURL, arrFolders).view());
        }
        Put(strHtml, _T("\""));
        if (!item.m_strTarget.IsEmpty()) {
            Put(strHtml, _T(" target=\""));
            AppendAttribute(strHtml, item.m_strTarget.view());
            Put(strHtml, _T("\""));
        }
        Put(strHtml, _T(">"));
    }
    if (!item.m_strIcon.IsEmpty()) {
        Put(strHtml, _T("<i class=\"fa fa-"));
        AppendAttribute(strHtml, item.m_strIcon.view());
        Put(strHtml, _T(" panel-icon\">&nbsp;</i>"));
    }
    // Escaped with the spaces as "&nbsp;" in the same pass: a typed "&nbsp;"
    // keeps its "&" escaped.
    AppendEntityEncoded(strHtml, item.m_strText.view(), CString::View(_T("&nbsp;")));

    if (hasChildren) {
        Put(strHtml, _T("</a>\r\n"));
        AppendIndent(strHtml, nLevel);
        Put(strHtml, _T("<ul class=\"sub-menu\">\r\n"));
        for (int i = 0; i < item.m_arrChildren.GetSize(); ++i)
            AppendItemMarkup(item.m_arrChildren.GetAt(i), strHtml, nLevel + 1, arrFolders);
        AppendIndent(strHtml, nLevel);
        Put(strHtml, _T("</ul>\r\n"));
        AppendIndent(strHtml, nLevel);
        Put(strHtml, _T("</li>\r\n"));
    } else {
        // A list item without children closes on the anchor's line.
        Put(strHtml, _T("</a></li>\r\n"));
    }
}
