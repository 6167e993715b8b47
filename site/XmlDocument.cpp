#include "site/XmlDocument.h"

#include "framework/base/Allocator.h"
#include "framework/base/EntityEncoding.h"
#include "framework/base/TextScan.h"

#include <algorithm>
#include <iterator>
#include <new>
#include <utility>
#include <vector>

using View = CXmlElement::View;

// A block of the document's memory; its bytes follow the header.
struct CXmlDocument::Block {
    Block* pNext;
    size_t nUsed;
    size_t nSize;

    BYTE* Bytes() { return reinterpret_cast<BYTE*>(this + 1); }
};

namespace {

size_t Find(View text, WCHAR ch, size_t nFrom)
{
    const size_t at = ScanFor(text.data(), nFrom, text.size(), ch);
    return at == text.size() ? View::npos : at;
}

// ParseTag for the usual tag, whose only "<" is its first code unit (its only
// ">" is always its last): the tag text is then one slice of the tag. False
// for a tag with more "<"s, which ParseTag reads instead.
bool ClassifyPlainTag(View tag, CXmlDocument::TagKind& kind, View& text)
{
    if (tag.find('<', 1) != View::npos)
        return false;
    const size_t last = tag.size() - 1; // the ">"
    if (tag.size() == 1) {              // a ">" outside any tag
        kind = CXmlDocument::tagStart;
        text = View();
        return true;
    }
    if (tag[1] == '!' || tag[1] == '?') {
        kind = CXmlDocument::tagSkipped;
        text = View();
        return true;
    }
    kind = CXmlDocument::tagStart;
    size_t begin = 1;
    if (tag[1] == '/') {
        kind = CXmlDocument::tagEnd;
        begin = 2;
    }
    size_t end = last;
    if (tag[last - 1] == '/') {
        // "/>" drops the slash; in "</>" it is the end tag's, never added.
        kind = CXmlDocument::tagEmpty;
        if (last - 1 >= begin)
            end = last - 1;
    }
    text = begin < end ? tag.substr(begin, end - begin) : View();
    return true;
}

} // namespace

CXmlElement::~CXmlElement()
{
    delete m_pDetails;
}

void CXmlElement::Reset()
{
    delete m_pDetails;
    m_pDetails = nullptr;
    m_pParent = m_pFirstChild = m_pNext = nullptr;
    m_pName = m_pAttributes = nullptr;
    m_nNameLength = m_nAttributesLength = 0;
}

CXmlElement::Details& CXmlElement::EnsureDetails() const
{
    if (!m_pDetails) {
        m_pDetails = new (std::nothrow) Details;
        if (!m_pDetails)
            AfxThrowMemoryException();
    }
    return *m_pDetails;
}

CString CXmlElement::GetAttribute(LPCWSTR lpszName) const
{
    if (m_nAttributesLength == 0 && (!m_pDetails || m_pDetails->earlierTexts.empty()))
        return CString();
    Details& details = EnsureDetails();
    if (!details.bPairsRead) {
        details.pairs.clear();
        auto keep = [&](View name, View value) { details.pairs.emplace_back(name, value); };
        for (View text : details.earlierTexts)
            ReadPairs(text, keep, Find);
        ReadPairs(GetAttributeText(), keep, Find);
        details.bPairsRead = true;
    }
    const View name = lpszName ? View(lpszName) : View();
    for (auto it = details.pairs.rbegin(); it != details.pairs.rend(); ++it) {
        if (it->first == name)
            return CString(it->second);
    }
    return CString();
}

void CXmlElement::GetAttributes(CMapStringToString& mapAttributes) const
{
    mapAttributes.RemoveAll();
    ForEachAttribute([&](View name, View value) { mapAttributes.SetAt(CString(name), CString(value)); });
}

CXmlDocument::CXmlDocument()
    : m_pCurrent(&m_root)
{
}

CXmlDocument::~CXmlDocument()
{
    Clear();
}

void CXmlDocument::Clear()
{
    // Elements are taken apart block by block, never by walking the tree,
    // which unclosed tags can make millions of levels deep.
    for (Block* block = m_pElementBlocks; block;) {
        auto* elements = reinterpret_cast<CXmlElement*>(block->Bytes());
        for (size_t i = 0, n = block->nUsed / sizeof(CXmlElement); i < n; ++i)
            elements[i].~CXmlElement();
        Block* next = block->pNext;
        ::operator delete(block);
        block = next;
    }
    m_pElementBlocks = nullptr;
    for (Block* block = m_pTextBlocks; block;) {
        Block* next = block->pNext;
        ::operator delete(block);
        block = next;
    }
    m_pTextBlocks = nullptr;
    m_root.Reset();
    m_pCurrent = &m_root;
}

void* CXmlDocument::Take(Block*& pBlocks, size_t nBytes, size_t nMinBlockBytes)
{
    nBytes = (nBytes + 7) / 8 * 8;
    if (!pBlocks || pBlocks->nSize - pBlocks->nUsed < nBytes) {
        // Each block twice the last, up to 1 MB, so that small documents
        // take little and large ones few blocks.
        constexpr size_t kMaxBlockBytes = 1 << 20;
        size_t size = pBlocks ? pBlocks->nSize * 2 : nMinBlockBytes;
        if (size > kMaxBlockBytes)
            size = kMaxBlockBytes;
        if (size < nBytes)
            size = nBytes;
        if (size > static_cast<size_t>(-1) - sizeof(Block))
            AfxThrowMemoryException();
        auto* block = static_cast<Block*>(::operator new(sizeof(Block) + size, std::nothrow));
        if (!block)
            AfxThrowMemoryException();
        block->pNext = pBlocks;
        block->nUsed = 0;
        block->nSize = size;
        pBlocks = block;
    }
    void* p = pBlocks->Bytes() + pBlocks->nUsed;
    pBlocks->nUsed += nBytes;
    return p;
}

CXmlElement* CXmlDocument::NewElement()
{
    static_assert(sizeof(CXmlElement) % 8 == 0 && alignof(CXmlElement) <= 8);
    return new (Take(m_pElementBlocks, sizeof(CXmlElement), 64 * sizeof(CXmlElement))) CXmlElement;
}

View CXmlDocument::Keep(View text)
{
    if (text.empty())
        return View();
    auto* copy = static_cast<WCHAR*>(Take(m_pTextBlocks, text.size() * sizeof(WCHAR), 8192));
    std::copy(text.begin(), text.end(), copy);
    return View(copy, text.size());
}

void CXmlDocument::SetContent(CXmlElement* pElement, View content)
{
    if (!content.empty())
        pElement->EnsureDetails().content = content;
    else if (pElement->m_pDetails)
        pElement->m_pDetails->content = View();
}

// Name and attribute text of a tag text: split at the first U+0020 only. A
// tag without a space names the element and leaves its attribute text as it
// was (which matters for a root described more than once).
void CXmlDocument::Describe(CXmlElement* pElement, View text)
{
    const size_t space = Find(text, ' ', 0);
    const View name = space == View::npos ? text : text.substr(0, space);
    pElement->m_pName = name.data();
    pElement->m_nNameLength = static_cast<uint32_t>(name.size());
    if (space == View::npos)
        return;
    const View attributes = CXmlElement::TrimWhiteSpace(text.substr(space + 1));
    if (pElement->m_nAttributesLength)
        pElement->EnsureDetails().earlierTexts.push_back(pElement->GetAttributeText());
    if (pElement->m_pDetails)
        pElement->m_pDetails->bPairsRead = false;
    pElement->m_pAttributes = attributes.data();
    pElement->m_nAttributesLength = static_cast<uint32_t>(attributes.size());
}

CXmlDocument::TagKind CXmlDocument::ParseTag(const CString& strTag, CString& strText)
{
    strText.Empty();
    TagKind kind = tagStart;
    WCHAR previous = 0;
    for (WCHAR ch : strTag.Str()) {
        if (previous == '<' && (ch == '!' || ch == '?'))
            return tagSkipped;
        if (previous == '<' && ch == '/') {
            kind = tagEnd;
        } else if (previous == '/' && ch == '>') {
            if (!strText.IsEmpty())
                strText.Str().pop_back();
            kind = tagEmpty;
        } else if (ch != '<' && ch != '>') {
            strText += ch;
        }
        previous = ch;
    }
    return kind;
}

BOOL CXmlDocument::Parse(LPCWSTR lpszText)
{
    Clear();
    if (lpszText)
        m_strSource.Str().assign(lpszText, ScanLength(lpszText));
    else
        m_strSource.Empty();

    // The text is read in slices rather than copied code unit by code unit
    // into a tag and a character-data string: a tag is always the slice from
    // the first "<" after the previous ">" to the next ">" (every code unit
    // in between belongs to it), and character data the slice between a ">"
    // and the next "<". Only a ">" outside a tag splits character data; the
    // parts before it wait in pending.
    const View source = m_strSource.view();
    // The working strings, for the rare texts that need a copy: character
    // data split by a stray ">", and tags holding more than one "<".
    CString pending;
    CString tagText;
    size_t dataStart = 0;
    size_t tagBegin = View::npos;
    // The last child of m_pCurrent, where the next child is linked in.
    CXmlElement* pLastChild = nullptr;
    for (size_t i = ScanFor(source.data(), 0, source.size(), '<', '>'); i < source.size();
         i = ScanFor(source.data(), i + 1, source.size(), '<', '>')) {
        if (source[i] == '<') {
            if (tagBegin == View::npos) {
                const View run = source.substr(dataStart, i - dataStart);
                if (pending.IsEmpty()) {
                    SetContent(m_pCurrent, CXmlElement::TrimWhiteSpace(run));
                } else {
                    pending += run;
                    SetContent(m_pCurrent, Keep(CXmlElement::TrimWhiteSpace(pending.view())));
                    pending.Empty();
                }
                tagBegin = i;
            } else {
                SetContent(m_pCurrent, View()); // the character data since the first "<" is empty
            }
            continue;
        }
        View tag;
        if (tagBegin == View::npos) {
            if (pending.IsEmpty())
                pending.Preallocate(4096);
            pending += source.substr(dataStart, i - dataStart);
            tag = source.substr(i, 1);
        } else {
            tag = source.substr(tagBegin, i + 1 - tagBegin);
        }
        tagBegin = View::npos;
        dataStart = i + 1;

        TakeTag(tag, tagText, pLastChild);
    }
    return TRUE;
}

void CXmlDocument::TakeTag(View tag, CString& tagText, CXmlElement*& pLastChild)
{
    TagKind kind;
    View text;
    if (!ClassifyPlainTag(tag, kind, text)) {
        kind = ParseTag(CString(tag), tagText);
        text = Keep(tagText.view());
    }
    if (kind == tagStart || kind == tagEmpty) {
        if (m_root.m_nNameLength == 0) {
            Describe(&m_root, text);
        } else {
            CXmlElement* element = NewElement();
            element->m_pParent = m_pCurrent;
            Describe(element, text);
            if (pLastChild)
                pLastChild->m_pNext = element;
            else
                m_pCurrent->m_pFirstChild = element;
            m_pCurrent = element;
            pLastChild = nullptr;
        }
    }
    if ((kind == tagEnd || kind == tagEmpty) && m_pCurrent->m_pParent) {
        pLastChild = m_pCurrent;
        m_pCurrent = m_pCurrent->m_pParent;
    }
}

CXmlElement* CXmlDocument::GetFirstChild(CXmlElement* pParent)
{
    CXmlElement* first = pParent->m_pFirstChild;
    if (first)
        pParent->EnsureDetails().pCursor = first->m_pNext;
    else if (pParent->m_pDetails)
        pParent->m_pDetails->pCursor = nullptr;
    return first;
}

CXmlElement* CXmlDocument::GetNextChild(CXmlElement* pParent)
{
    if (!pParent->m_pDetails || !pParent->m_pDetails->pCursor)
        return nullptr;
    CXmlElement* child = pParent->m_pDetails->pCursor;
    pParent->m_pDetails->pCursor = child->m_pNext;
    return child;
}

CString CXmlDocument::EncodeEntities(LPCWSTR lpszText)
{
    CString out;
    if (lpszText)
        AppendEntityEncoded(out, View(lpszText, ScanLength(lpszText)));
    return out;
}
