#include "output/MenuMarkup.h"

#include "framework/base/EntityEncoding.h"
#include "framework/base/TextScan.h"
#include "output/FileLink.h"
#include "output/LinkList.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

// Writes markup through a pointer into room made beforehand, so that the
// many short pieces pay no capacity check and no call each: each item first
// makes sure of room for the most its own part can take (Room), and the text
// is cut to what was written when the writer is done with it.
class Writer {
public:
    explicit Writer(CString::Storage& out) : m_out(out), m_at(out.size()) { Grow(0); }
    ~Writer() { m_out.resize(m_at + static_cast<size_t>(m_p - m_begin)); }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    void Room(size_t nMost)
    {
        if (static_cast<size_t>(m_end - m_p) < nMost + kEntityRoomBeyond)
            Grow(nMost + kEntityRoomBeyond);
    }
    WCHAR*& At() { return m_p; }

    // A literal at the length the compiler knows.
    template <size_t N>
    void Put(const WCHAR (&text)[N])
    {
        std::memcpy(m_p, text, (N - 1) * sizeof(WCHAR));
        m_p += N - 1;
    }
    void Indent(int nLevel)
    {
        if (nLevel > 0) {
            std::fill_n(m_p, 3 * static_cast<size_t>(nLevel), WCHAR(' '));
            m_p += 3 * static_cast<size_t>(nLevel);
        }
    }

private:
    // Makes the string longer by a step (at least nMore beyond what is
    // written), so that the room is filled in place; the steps are short so
    // that the zeros the string writes into its new length stay in cache.
    void Grow(size_t nMore)
    {
        const size_t written = m_begin ? static_cast<size_t>(m_p - m_begin) : 0;
        const size_t used = m_at + written;
        const size_t length = used + std::max(nMore, kGrowStep);
        if (length > m_out.capacity())
            m_out.reserve(std::max(length, 2 * m_out.capacity()));
        m_out.resize(length);
        m_begin = m_out.data() + m_at;
        m_p = m_begin + written;
        m_end = m_out.data() + m_out.size();
    }

    static constexpr size_t kGrowStep = 960;
    CString::Storage& m_out;
    const size_t m_at; // where this writer's text starts
    WCHAR* m_begin = nullptr;
    WCHAR* m_p = nullptr;
    WCHAR* m_end = nullptr;
};

// The most code units any one of the item's own pieces can become: a text
// unit at most "&#65533;" (a pair of surrogates "&#1114111;", five a unit), an
// attribute unit "&quot;"; and the literals of an item's own part.
constexpr size_t kMostPerTextUnit = kEntityMostPerUnit;
constexpr size_t kMostPerAttributeUnit = 6;
constexpr size_t kMostLiterals = 160;
// Room beyond the last build's length: the most an item of usual lengths asks
// for (a longer one moves the text once).
constexpr size_t kLastItemRoom = 4096;

// Writes text with every double quote as "&quot;": a quote would end the
// attribute early; nothing else in a link, a target or an icon name is
// touched.
void WriteAttribute(Writer& out, CString::View value)
{
#if defined(TRESSLIN_SCAN_SSE2)
    const __m128i quote = _mm_set1_epi16('"');
    const auto hits = [quote](__m128i block) { return _mm_cmpeq_epi16(block, quote); };
#else
    const int hits = 0;
#endif
    out.At() = entity_detail::CopyMarked(
        out.At(), value.data(), value.size(), hits, [](unsigned c) { return c != '"'; },
        [](WCHAR*& to, size_t& i) {
            static constexpr WCHAR kQuot[8] = {'&', 'q', 'u', 'o', 't', ';'};
            std::memcpy(to, kQuot, sizeof kQuot);
            to += 6;
            ++i;
            return true;
        });
}

// An empty link, or the bare scheme the item dialog starts a web address
// with, leads nowhere.
bool IsEmptyLink(const CString& strURL)
{
    return strURL.IsEmpty() || (strURL.GetLength() == 7 && strURL.CompareNoCase(_T("http://")) == 0);
}

void WriteItem(Writer& out, const CMenuItem& item, int nLevel, CStringArray& arrFolders)
{
    const bool hasChildren = item.m_arrChildren.GetSize() > 0;
    const size_t indent = nLevel > 0 ? 3 * static_cast<size_t>(nLevel) : 0;

    // The link as it stands, or for a file link its published form (the
    // rule the host's link list offers). The link ends at its first NUL, as
    // the rule reads it.
    const bool bLink = !IsEmptyLink(item.m_strURL);
    CString::View link = item.m_strURL.view();
    link = link.substr(0, ScanFor(link.data(), 0, link.size(), 0));
    CString strPublished;
    if (bLink && FindFileScheme(link) >= 0) {
        strPublished = PublishedLink(item.m_strURL, arrFolders);
        link = strPublished.view();
    }

    out.Room(kMostLiterals + 4 * indent +
             kMostPerAttributeUnit * (link.size() + item.m_strTarget.view().size() + item.m_strIcon.view().size()) +
             kMostPerTextUnit * item.m_strText.view().size());
    out.Indent(nLevel);
    if (hasChildren) {
        out.Put(_T("<li class=\"item-has-children\">\r\n"));
        out.Indent(nLevel);
        if (bLink)
            out.Put(_T("<a href=\""));
        else
            out.Put(_T("<a href=\"#\">"));
    } else if (bLink) {
        out.Put(_T("<li><a href=\""));
    } else {
        out.Put(_T("<li><a href=\"#\">"));
    }

    if (bLink) {
        WriteAttribute(out, link);
        if (!item.m_strTarget.IsEmpty()) {
            out.Put(_T("\" target=\""));
            WriteAttribute(out, item.m_strTarget.view());
        }
        out.Put(_T("\">"));
    }
    if (!item.m_strIcon.IsEmpty()) {
        out.Put(_T("<i class=\"fa fa-"));
        WriteAttribute(out, item.m_strIcon.view());
        out.Put(_T(" panel-icon\">&nbsp;</i>"));
    }
    // Escaped with the spaces as "&nbsp;" in the same pass: a typed "&nbsp;"
    // keeps its "&" escaped.
    out.At() = EncodeEntitiesInto(out.At(), item.m_strText.view(), CString::View(_T("&nbsp;")));

    if (hasChildren) {
        out.Put(_T("</a>\r\n"));
        out.Indent(nLevel);
        out.Put(_T("<ul class=\"sub-menu\">\r\n"));
        for (int i = 0; i < item.m_arrChildren.GetSize(); ++i)
            WriteItem(out, item.m_arrChildren.GetAt(i), nLevel + 1, arrFolders);
        out.Room(kMostLiterals + 4 * indent);
        out.Indent(nLevel);
        out.Put(_T("</ul>\r\n"));
        out.Indent(nLevel);
        out.Put(_T("</li>\r\n"));
    } else {
        // A list item without children closes on the anchor's line.
        out.Put(_T("</a></li>\r\n"));
    }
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
    return nLevel > 0 ? CString(WCHAR(' '), 3 * nLevel) : CString();
}

CString MenuMarkup(const CMenuItemArray& arrItems, CStringArray& arrFolders)
{
    CString html;
    CString::Storage& out = html.Str();
    // The room the last build of this menu took, and what the last item's
    // room asks for beyond it, so that for a menu built again unchanged the
    // text is never moved.
    const size_t last = g_lastLengths.Find(&arrItems);
    out.reserve(last ? last + kLastItemRoom : 0);
    out.append(_T("<div id=\"$ID$\" class=\"$ID$\">\r\n<ul class=\"multilevel-menu\">\r\n"));
    {
        Writer writer(out);
        for (int i = 0; i < arrItems.GetSize(); ++i)
            WriteItem(writer, arrItems.GetAt(i), 0, arrFolders);
    }
    out.append(_T("</ul>\r\n</div>\r\n"));
    g_lastLengths.Keep(&arrItems, out.size());
    // Room reserved for a menu that has since shrunk much is given back.
    if (out.capacity() > 2 * out.size())
        out.shrink_to_fit();
    return html;
}

void AppendItemMarkup(const CMenuItem& item, CString& strHtml, int nLevel, CStringArray& arrFolders)
{
    Writer writer(strHtml.Str());
    WriteItem(writer, item, nLevel, arrFolders);
}
