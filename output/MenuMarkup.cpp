#include "output/MenuMarkup.h"

#include "framework/base/EntityEncoding.h"
#include "framework/base/TextScan.h"
#include "output/FileLink.h"
#include "output/LinkList.h"
#include "output/MarkupPieces.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <optional>
#include <utility>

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
    // Where in the string the next unit goes.
    size_t Offset() const { return m_at + static_cast<size_t>(m_p - m_begin); }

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
// What the text's spaces become.
constexpr WCHAR kSpace[] = _T("&nbsp;");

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

// Where an item's link, target and icon stand in its markup as they are,
// each an offset in the string the writer writes (kNowhere: not as they
// are). The text is escaped with its spaces, so it never stands as it is.
struct TextSpots {
    static constexpr size_t kNowhere = static_cast<size_t>(-1);
    size_t nURL = kNowhere, nTarget = kNowhere, nIcon = kNowhere;
};

// Writes an attribute value and notes where it stands when it was written as
// it is (no quote in it, nothing cut).
void WriteAttributeAt(Writer& out, CString::View value, size_t nWhole, size_t& nSpot)
{
    const size_t at = out.Offset();
    WriteAttribute(out, value);
    if (value.size() == nWhole && out.Offset() - at == nWhole)
        nSpot = at;
}

// Writes an item's own part: the list element's opening to the end of the
// anchor, and for an item with children the sub-menu's opening (the walk
// writes the children and the closing), and notes in spots where its texts
// stand as they are. Returns whether the link is a file link, whose markup
// depends on the sub-folder table.
bool WriteItemOpening(Writer& out, const CMenuItem& item, int nLevel, bool bChildren, CStringArray& arrFolders,
                      TextSpots& spots)
{
    const size_t indent = nLevel > 0 ? 3 * static_cast<size_t>(nLevel) : 0;

    // The link as it stands, or for a file link its published form (the
    // rule the host's link list offers). The link ends at its first NUL, as
    // the rule reads it.
    const bool bLink = !IsEmptyLink(item.m_strURL);
    CString::View link = item.m_strURL.view();
    link = link.substr(0, ScanFor(link.data(), 0, link.size(), 0));
    CString strPublished;
    const bool bFileLink = bLink && FindFileScheme(link) >= 0;
    if (bFileLink) {
        strPublished = PublishedLink(item.m_strURL, arrFolders);
        link = strPublished.view();
    }

    out.Room(kMostLiterals + 4 * indent +
             kMostPerAttributeUnit * (link.size() + item.m_strTarget.view().size() + item.m_strIcon.view().size()) +
             kMostPerTextUnit * item.m_strText.view().size());
    out.Indent(nLevel);
    if (bChildren) {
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
        if (bFileLink)
            WriteAttribute(out, link);
        else
            WriteAttributeAt(out, link, item.m_strURL.view().size(), spots.nURL);
        if (!item.m_strTarget.IsEmpty()) {
            out.Put(_T("\" target=\""));
            WriteAttributeAt(out, item.m_strTarget.view(), item.m_strTarget.view().size(), spots.nTarget);
        }
        out.Put(_T("\">"));
    }
    if (!item.m_strIcon.IsEmpty()) {
        out.Put(_T("<i class=\"fa fa-"));
        WriteAttributeAt(out, item.m_strIcon.view(), item.m_strIcon.view().size(), spots.nIcon);
        out.Put(_T(" panel-icon\">&nbsp;</i>"));
    }
    // Escaped with the spaces as "&nbsp;" in the same pass: a typed "&nbsp;"
    // keeps its "&" escaped.
    out.At() = EncodeEntitiesInto(out.At(), item.m_strText.view(), CString::View(kSpace, std::size(kSpace) - 1));

    if (bChildren) {
        out.Put(_T("</a>\r\n"));
        out.Indent(nLevel);
        out.Put(_T("<ul class=\"sub-menu\">\r\n"));
    } else {
        // A list item without children closes on the anchor's line.
        out.Put(_T("</a></li>\r\n"));
    }
    return bFileLink;
}

void AppendIndent(CString::Storage& out, int nLevel)
{
    if (nLevel > 0)
        out.append(3 * static_cast<size_t>(nLevel), WCHAR(' '));
}

template <size_t N>
void AppendLiteral(CString::Storage& out, const WCHAR (&text)[N])
{
    out.append(text, N - 1);
}

// Whether the n code units at p are those of s, which has n.
bool SameUnits(const WCHAR* p, const CString& s, size_t n)
{
    return n == 0 || std::memcmp(p, s.GetString(), n * sizeof(WCHAR)) == 0;
}

} // namespace

// One build of a fragment over kept pieces: the items are walked in order,
// each copies its piece when the piece at its place in the order was made
// from what the item now holds, and makes it again otherwise. Pieces made
// again are written at the end of the kept text; what they replace is
// dropped when it has grown to more than half of it.
class MarkupBuild {
public:
    MarkupBuild(CMarkupPieces& pieces, CStringArray& arrFolders, CString::Storage& out)
        : m_pieces(pieces), m_arrFolders(arrFolders), m_out(out)
    {
        // A new table: the file links' pieces made for the one before stand
        // no more.
        if (!SameFolders(pieces.m_arrFolders, arrFolders))
            ++pieces.m_nFolders;
    }
    MarkupBuild(const MarkupBuild&) = delete;
    MarkupBuild& operator=(const MarkupBuild&) = delete;
    // A build that did not finish (a failed allocation) may have made file
    // links' pieces for a table it did not keep, so none of them stands.
    ~MarkupBuild()
    {
        if (!m_bFinished)
            ++m_pieces.m_nFolders;
    }

    // The whole fragment of a menu.
    static CString Fragment(const CMenuItemArray& arrItems, CStringArray& arrFolders, CMarkupPieces& pieces)
    {
        CString html;
        CString::Storage& out = html.Str();
        // The room the last build took, and what one more item may ask for, so
        // that the fragment of a menu built again is written in place once.
        out.reserve(pieces.m_nLastLength ? pieces.m_nLastLength + kLastItemRoom : 0);
        AppendLiteral(out, _T("<div id=\"$ID$\" class=\"$ID$\">\r\n<ul class=\"multilevel-menu\">\r\n"));
        MarkupBuild build(pieces, arrFolders, out);
        build.Items(arrItems, 0);
        build.Finish();
        AppendLiteral(out, _T("</ul>\r\n</div>\r\n"));
        pieces.m_nLastLength = out.size();
        // Room reserved for a menu that has since shrunk much is given back.
        if (out.capacity() > 2 * out.size())
            out.shrink_to_fit();
        return html;
    }

    void Items(const CMenuItemArray& items, int nLevel)
    {
        const CMenuItem* pItems = items.GetData();
        for (int i = 0, n = items.GetSize(); i < n; ++i)
            Item(pItems[i], nLevel);
    }

    void Item(const CMenuItem& item, int nLevel)
    {
        const bool bChildren = !item.m_arrChildren.IsEmpty();
        auto& list = m_pieces.m_pieces;
        if (m_nNext == list.size() || !Matches(list[m_nNext], item, nLevel, bChildren))
            Make(item, nLevel, bChildren);
        const CMarkupPieces::Piece& piece = list[m_nNext++];
        m_out.append(m_pieces.m_markup.data() + piece.nMarkupAt, piece.nMarkup);
        if (bChildren) {
            Items(item.m_arrChildren, nLevel + 1);
            AppendIndent(m_out, nLevel);
            AppendLiteral(m_out, _T("</ul>\r\n"));
            AppendIndent(m_out, nLevel);
            AppendLiteral(m_out, _T("</li>\r\n"));
        }
    }

    // Keeps the table the file links were written for (as the build left
    // it: reading the table lower-cases it, which changes no link), drops
    // the pieces past the last item, and the text no piece uses once it is
    // more than half.
    void Finish()
    {
        if (!SameFolders(m_pieces.m_arrFolders, m_arrFolders)) {
            CStringArray table;
            table.Copy(m_arrFolders);
            m_pieces.m_arrFolders = std::move(table);
        }
        // The writer gives back the room it made beyond its text.
        m_writer.reset();
        auto& list = m_pieces.m_pieces;
        for (size_t i = m_nNext; i < list.size(); ++i)
            m_pieces.m_nLive -= Units(list[i]);
        list.resize(m_nNext);
        if (m_pieces.m_inputs.size() + m_pieces.m_markup.size() > 2 * m_pieces.m_nLive + kMostGarbage) {
            CString::Storage inputs, markup;
            inputs.reserve(m_pieces.m_nLive);
            markup.reserve(m_pieces.m_nLive);
            for (const CMarkupPieces::Piece& piece : list) {
                inputs.append(m_pieces.m_inputs.data() + piece.nInputsAt, Inputs(piece));
                markup.append(m_pieces.m_markup.data() + piece.nMarkupAt, piece.nMarkup);
            }
            size_t inputsAt = 0, markupAt = 0;
            for (CMarkupPieces::Piece& piece : list) {
                piece.nInputsAt = inputsAt;
                piece.nMarkupAt = markupAt;
                inputsAt += Inputs(piece);
                markupAt += piece.nMarkup;
            }
            m_pieces.m_inputs.swap(inputs);
            m_pieces.m_markup.swap(markup);
        }
        m_bFinished = true;
    }

private:
    // Text no piece uses that is never worth dropping.
    static constexpr size_t kMostGarbage = 64 * 1024;

    // The code units of m_inputs that a piece uses.
    static size_t Inputs(const CMarkupPieces::Piece& piece)
    {
        size_t n = 0;
        for (auto [nLength, nAt] : {std::pair{piece.nURL, piece.nURLAt}, std::pair{piece.nTarget, piece.nTargetAt},
                                    std::pair{piece.nIcon, piece.nIconAt}})
            n += nAt == CMarkupPieces::kKept ? nLength : 0;
        return piece.nText + n;
    }

    static size_t Units(const CMarkupPieces::Piece& piece) { return Inputs(piece) + piece.nMarkup; }

    static bool SameFolders(const CStringArray& a, const CStringArray& b)
    {
        if (a.GetSize() != b.GetSize())
            return false;
        for (int i = 0; i < a.GetSize(); ++i) {
            if (a.GetAt(i) != b.GetAt(i))
                return false;
        }
        return true;
    }

    bool Matches(const CMarkupPieces::Piece& piece, const CMenuItem& item, int nLevel, bool bChildren) const
    {
        if (piece.nLevel != nLevel || piece.bChildren != bChildren ||
            (piece.bFileLink && piece.nFolders != m_pieces.m_nFolders))
            return false;
        if (static_cast<uint32_t>(item.m_strText.GetLength()) != piece.nText ||
            static_cast<uint32_t>(item.m_strURL.GetLength()) != piece.nURL ||
            static_cast<uint32_t>(item.m_strTarget.GetLength()) != piece.nTarget ||
            static_cast<uint32_t>(item.m_strIcon.GetLength()) != piece.nIcon)
            return false;
        // The texts the markup holds are compared with it, which is read for
        // the copy next; the others with their copies kept beside it.
        const WCHAR* kept = m_pieces.m_inputs.data() + piece.nInputsAt;
        const WCHAR* markup = m_pieces.m_markup.data() + piece.nMarkupAt;
        const auto same = [&kept, markup](uint32_t nSpot, const CString& s, size_t n) {
            if (nSpot != CMarkupPieces::kKept)
                return SameUnits(markup + nSpot, s, n);
            const bool bSame = SameUnits(kept, s, n);
            kept += n;
            return bSame;
        };
        return same(CMarkupPieces::kKept, item.m_strText, piece.nText) && same(piece.nURLAt, item.m_strURL, piece.nURL) &&
               same(piece.nTargetAt, item.m_strTarget, piece.nTarget) &&
               same(piece.nIconAt, item.m_strIcon, piece.nIcon);
    }

    // Where a text noted in spots stands in the piece's markup from
    // nMarkupAt; kKept for a text not there as it is (or too far in).
    static uint32_t SpotInPiece(size_t nSpot, size_t nMarkupAt)
    {
        if (nSpot == TextSpots::kNowhere || nSpot - nMarkupAt >= CMarkupPieces::kKept)
            return CMarkupPieces::kKept;
        return static_cast<uint32_t>(nSpot - nMarkupAt);
    }

    // Makes the item's piece at the end of the kept text and puts it at the
    // next place of the order. One writer serves every piece of a build, so
    // that its room is made in steps rather than for each piece.
    void Make(const CMenuItem& item, int nLevel, bool bChildren)
    {
        CMarkupPieces::Piece piece{};
        piece.nText = static_cast<uint32_t>(item.m_strText.GetLength());
        piece.nURL = static_cast<uint32_t>(item.m_strURL.GetLength());
        piece.nTarget = static_cast<uint32_t>(item.m_strTarget.GetLength());
        piece.nIcon = static_cast<uint32_t>(item.m_strIcon.GetLength());
        if (!m_writer)
            m_writer.emplace(m_pieces.m_markup);
        piece.nMarkupAt = m_writer->Offset();
        TextSpots spots;
        piece.bFileLink = WriteItemOpening(*m_writer, item, nLevel, bChildren, m_arrFolders, spots);
        piece.nMarkup = m_writer->Offset() - piece.nMarkupAt;
        piece.nURLAt = SpotInPiece(spots.nURL, piece.nMarkupAt);
        piece.nTargetAt = SpotInPiece(spots.nTarget, piece.nMarkupAt);
        piece.nIconAt = SpotInPiece(spots.nIcon, piece.nMarkupAt);
        // The texts the markup does not hold as they are, kept as they stood.
        CString::Storage& inputs = m_pieces.m_inputs;
        piece.nInputsAt = inputs.size();
        const std::pair<const CString*, uint32_t> texts[] = {
            {&item.m_strText, CMarkupPieces::kKept}, {&item.m_strURL, piece.nURLAt},
            {&item.m_strTarget, piece.nTargetAt}, {&item.m_strIcon, piece.nIconAt}};
        for (const auto& [pText, nAt] : texts) {
            if (nAt == CMarkupPieces::kKept)
                inputs.append(pText->GetString(), static_cast<size_t>(pText->GetLength()));
        }
        piece.nLevel = nLevel;
        piece.bChildren = bChildren;
        piece.nFolders = m_pieces.m_nFolders;
        auto& list = m_pieces.m_pieces;
        if (m_nNext == list.size()) {
            list.push_back(piece);
        } else {
            m_pieces.m_nLive -= Units(list[m_nNext]);
            list[m_nNext] = piece;
        }
        m_pieces.m_nLive += Units(piece);
    }

    CMarkupPieces& m_pieces;
    CStringArray& m_arrFolders;
    CString::Storage& m_out;
    size_t m_nNext = 0; // the place in the order of the next item
    bool m_bFinished = false;
    // Declared last, so that it is gone (its string cut to what it wrote)
    // before anything else of a build that did not finish.
    std::optional<Writer> m_writer;
};

void CMarkupPieces::Clear()
{
    m_pieces = {};
    m_inputs = {};
    m_markup = {};
    m_nLive = 0;
    m_arrFolders.RemoveAll();
    ++m_nFolders;
    m_nLastLength = 0;
}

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

CString MenuMarkup(const CMenuItemArray& arrItems, CStringArray& arrFolders, CMarkupPieces& pieces)
{
    return MarkupBuild::Fragment(arrItems, arrFolders, pieces);
}

CString MenuMarkup(const CMenuItemArray& arrItems, CStringArray& arrFolders)
{
    CMarkupPieces pieces;
    return MenuMarkup(arrItems, arrFolders, pieces);
}

void AppendItemMarkup(const CMenuItem& item, CString& strHtml, int nLevel, CStringArray& arrFolders)
{
    CMarkupPieces pieces;
    MarkupBuild build(pieces, arrFolders, strHtml.Str());
    build.Item(item, nLevel);
}
