// The site structure: the host's XML description of the project's folders,
// pages and bookmarks, read by a small tolerant parser into an element tree.
// The parser never fails, does not match end tags, skips comments and
// declarations, and keeps entity references as written.
//
// The tree is compact, since unclosed tags make one element per ">" of a text
// of any length: the document holds one copy of the text, elements live in
// blocks the document owns and frees together, and an element's name,
// attribute text and content are views into that copy (or, for the rare text
// that is not one slice of it, into text the document keeps beside it). The
// attribute pairs are read when first looked up.
#pragma once

#include "framework/base/Map.h"
#include "framework/base/String.h"
#include "framework/base/ModuleExport.h"

#include "framework/base/Allocator.h"

#include <cstdint>
#include <utility>
#include <vector>

class TRESSLIN_API CXmlElement {
public:
    using View = CString::View;

    CXmlElement() = default;
    CXmlElement(const CXmlElement&) = delete;
    CXmlElement& operator=(const CXmlElement&) = delete;
    ~CXmlElement();

    // What is inline here reads the element and allocates nothing, so that
    // the host tool, which links none of the module's code, may use it.
    View GetName() const { return View(m_pName, m_nNameLength); }
    // The start tag after the name, trimmed; empty when the tag had no space.
    View GetAttributeText() const { return View(m_pAttributes, m_nAttributesLength); }
    // The last run of character data before a tag inside the element, trimmed.
    View GetContent() const { return m_pDetails ? m_pDetails->content : View(); }
    // Whether the name equals lpszName with the ASCII letters folded.
    bool IsNamed(LPCWSTR lpszName) const
    {
        const View other = lpszName ? View(lpszName) : View();
        if (other.size() != m_nNameLength)
            return false;
        auto lower = [](WCHAR ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<WCHAR>(ch + ('a' - 'A')) : ch; };
        for (size_t i = 0; i < other.size(); ++i) {
            if (lower(m_pName[i]) != lower(other[i]))
                return false;
        }
        return true;
    }

    // Calls visit(name, value) for every name="value" pair of the attribute
    // texts, in the order written; of equal names the last one counts.
    template <class Visit>
    void ForEachAttribute(Visit visit) const
    {
        if (m_pDetails) {
            for (View text : m_pDetails->earlierTexts)
                ReadPairs(text, visit);
        }
        ReadPairs(GetAttributeText(), visit);
    }
    // The pairs of one attribute text. find(text, ch, from) is the index of
    // the next ch at or after from, or View::npos.
    template <class Visit, class Find = size_t (*)(View, WCHAR, size_t)>
    static void ReadPairs(View text, Visit visit, Find find = &FindInView);

    // The text without white space at either end (ASCII space, U+0009 to
    // U+000D, as CString::Trim has it).
    static View TrimWhiteSpace(View v);

    // The value stored for exactly that name, or an empty string. The pairs
    // are read on the first lookup and kept.
    CString GetAttribute(LPCWSTR lpszName) const;
    // Every attribute name once, in the order first set, with its last value.
    void GetAttributes(CMapStringToString& mapAttributes) const;

    CXmlElement* GetFirstChildElement() const { return m_pFirstChild; }
    CXmlElement* GetNextSibling() const { return m_pNext; }
    bool HasChildren() const { return m_pFirstChild != nullptr; }

    CXmlElement* m_pParent = nullptr;

private:
    friend class CXmlDocument;
    struct Details {
        View content;
        CXmlElement* pCursor = nullptr; // the child GetNextChild returns
        bool bPairsRead = false;
        // Every pair as written, in order, once looked up.
        std::vector<std::pair<View, View>, FwAllocator<std::pair<View, View>>> pairs;
        // Attribute texts the root was described with before its current
        // one: their pairs still count.
        std::vector<View, FwAllocator<View>> earlierTexts;
    };

    static size_t FindInView(View text, WCHAR ch, size_t nFrom) { return text.find(ch, nFrom); }
    Details& EnsureDetails() const;
    void Reset();

    CXmlElement* m_pFirstChild = nullptr;
    CXmlElement* m_pNext = nullptr;
    // What few elements need: a content, a child cursor, the attribute pairs
    // once looked up, the earlier attribute texts of a root described twice.
    mutable Details* m_pDetails = nullptr;
    const WCHAR* m_pName = nullptr;
    const WCHAR* m_pAttributes = nullptr;
    uint32_t m_nNameLength = 0;
    uint32_t m_nAttributesLength = 0;
};

inline CXmlElement::View CXmlElement::TrimWhiteSpace(View v)
{
    auto trimmed = [](WCHAR ch) { return ch == ' ' || (ch >= 0x09 && ch <= 0x0D); };
    while (!v.empty() && trimmed(v.front()))
        v.remove_prefix(1);
    while (!v.empty() && trimmed(v.back()))
        v.remove_suffix(1);
    return v;
}

template <class Visit, class Find>
void CXmlElement::ReadPairs(View text, Visit visit, Find find)
{
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t equals = find(text, '=', pos);
        if (equals == View::npos)
            return;
        const View name = TrimWhiteSpace(text.substr(pos, equals - pos));
        const size_t open = find(text, '"', equals);
        const size_t close = open == View::npos ? View::npos : find(text, '"', open + 1);
        const size_t start = open == View::npos ? equals + 1 : open;
        const size_t end = close == View::npos ? text.size() : close + 1;
        View value = text.substr(start, end - start);
        while (!value.empty() && value.front() == '"')
            value.remove_prefix(1);
        while (!value.empty() && value.back() == '"')
            value.remove_suffix(1);
        visit(name, value);
        pos = end;
    }
}

class TRESSLIN_API CXmlDocument {
public:
    CXmlDocument();
    CXmlDocument(const CXmlDocument&) = delete;
    CXmlDocument& operator=(const CXmlDocument&) = delete;
    virtual ~CXmlDocument();

    // Replaces the tree by the one read from the text; always TRUE. Raises
    // CMemoryException when memory runs out, leaving a partial tree.
    BOOL Parse(LPCWSTR lpszText);
    void Clear();
    // The first child of pParent (null when it has none); the parent's cursor
    // moves to the second child.
    CXmlElement* GetFirstChild(CXmlElement* pParent);
    // The child at pParent's cursor, or null at the end; the cursor moves on.
    CXmlElement* GetNextChild(CXmlElement* pParent);

    // The text last parsed, which the elements' views point into.
    const CString& GetSource() const { return m_strSource; }

    enum TagKind { tagStart, tagEnd, tagEmpty, tagSkipped };
    // Classifies a tag text (with its "<" and ">") and returns the text without
    // the brackets, the end tag's "/" and the empty tag's closing "/".
    static TagKind ParseTag(const CString& strTag, CString& strText);
    // A text up to its terminating zero made safe for markup (see
    // AppendEntityEncoded).
    static CString EncodeEntities(LPCWSTR lpszText);

    CXmlElement m_root;
    CXmlElement* m_pCurrent;

private:
    struct Block;
    CXmlElement* NewElement();
    // A copy of the text in the document's own blocks, for texts that are not
    // one slice of the source.
    CXmlElement::View Keep(CXmlElement::View text);
    void* Take(Block*& pBlocks, size_t nBytes, size_t nMinBlockBytes);
    void Describe(CXmlElement* pElement, CXmlElement::View text);
    // Takes one tag of Parse's walk: a start or empty tag adds an element
    // after pLastChild (the current element's last child) and a start tag
    // descends into it; an end or empty tag climbs back out. tagText is the
    // working string for tags that need a copy.
    void TakeTag(CXmlElement::View tag, CString& tagText, CXmlElement*& pLastChild);
    static void SetContent(CXmlElement* pElement, CXmlElement::View content);

    CString m_strSource;
    Block* m_pElementBlocks = nullptr;
    Block* m_pTextBlocks = nullptr;
};
