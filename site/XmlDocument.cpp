#include "site/XmlDocument.h"

#include <new>

CXmlElement::CXmlElement()
    : m_pParent(nullptr), m_posChild(nullptr)
{
}

CXmlElement::~CXmlElement()
{
    DeleteChildren();
}

void CXmlElement::DeleteChildren()
{
    // Unclosed tags build trees of any depth: take the descendants apart level
    // by level into one list, so that each element is deleted childless and the
    // stack stays flat. Splicing moves list nodes and allocates nothing.
    CObList pending;
    pending.SpliceTail(m_listChildren);
    while (!pending.IsEmpty()) {
        auto* element = static_cast<CXmlElement*>(pending.RemoveHead());
        pending.SpliceTail(element->m_listChildren);
        delete element;
    }
    m_posChild = nullptr;
}

CString CXmlElement::GetAttribute(LPCWSTR lpszName) const
{
    CString value;
    m_mapAttributes.Lookup(lpszName, value);
    return value;
}

CXmlDocument::CXmlDocument()
    : m_pCurrent(&m_root)
{
}

CXmlDocument::~CXmlDocument() = default;

void CXmlDocument::Clear()
{
    m_root.DeleteChildren();
    m_root.m_strName.Empty();
    m_root.m_strAttributes.Empty();
    m_root.m_strContent.Empty();
    m_root.m_mapAttributes.RemoveAll();
    m_root.m_pParent = nullptr;
    m_root.m_posChild = nullptr;
    m_pCurrent = &m_root;
}

CXmlElement* CXmlDocument::GetFirstChild(CXmlElement* pParent)
{
    pParent->m_posChild = pParent->m_listChildren.GetHeadPosition();
    if (!pParent->m_posChild)
        return nullptr;
    return static_cast<CXmlElement*>(pParent->m_listChildren.GetNext(pParent->m_posChild));
}

CXmlElement* CXmlDocument::GetNextChild(CXmlElement* pParent)
{
    if (!pParent->m_posChild)
        return nullptr;
    return static_cast<CXmlElement*>(pParent->m_listChildren.GetNext(pParent->m_posChild));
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

namespace {

using View = CString::View;

// White space as CString::Trim has it: ASCII space and U+0009 to U+000D.
bool IsTrimmed(WCHAR ch)
{
    return ch == ' ' || (ch >= 0x09 && ch <= 0x0D);
}

View TrimView(View v)
{
    while (!v.empty() && IsTrimmed(v.front()))
        v.remove_prefix(1);
    while (!v.empty() && IsTrimmed(v.back()))
        v.remove_suffix(1);
    return v;
}

void Assign(CString& target, View v)
{
    target.Str().assign(v.data(), v.size());
}

void ReadAttributes(CXmlElement* pElement, View text)
{
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t equals = text.find('=', pos);
        if (equals == View::npos)
            return;
        const View name = TrimView(text.substr(pos, equals - pos));
        const size_t open = text.find('"', equals);
        const size_t close = open == View::npos ? View::npos : text.find('"', open + 1);
        const size_t start = open == View::npos ? equals + 1 : open;
        const size_t end = close == View::npos ? text.size() : close + 1;
        View value = text.substr(start, end - start);
        while (!value.empty() && value.front() == '"')
            value.remove_prefix(1);
        while (!value.empty() && value.back() == '"')
            value.remove_suffix(1);
        // The same as SetAt, without a temporary copy of the value.
        Assign(pElement->m_mapAttributes[CString(name)], value);
        pos = end;
    }
}

// Name and attribute text of a tag text: split at the first U+0020 only.
void DescribeElement(CXmlElement* pElement, View text)
{
    const size_t space = text.find(' ');
    if (space == View::npos) {
        Assign(pElement->m_strName, text);
        return;
    }
    Assign(pElement->m_strName, text.substr(0, space));
    const View attributes = TrimView(text.substr(space + 1));
    Assign(pElement->m_strAttributes, attributes);
    ReadAttributes(pElement, attributes);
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

void CXmlDocument::ParseAttributes(CXmlElement* pElement, const CString& strAttributes)
{
    ReadAttributes(pElement, strAttributes.view());
}

BOOL CXmlDocument::Parse(LPCWSTR lpszText)
{
    Clear();
    m_strSource = lpszText;

    // The text is read in slices rather than copied code unit by code unit
    // into a tag and a character-data string: a tag is always the slice from
    // the first "<" after the previous ">" to the next ">" (every code unit
    // in between belongs to it), and character data the slice between a ">"
    // and the next "<". Only a ">" outside a tag splits character data; the
    // parts before it wait in pending.
    const View source = m_strSource.view();
    // The working strings, for the rare texts that need a copy: character
    // data split by a stray ">", and tags holding more than one "<". They
    // start with room for 4,096 code units and double when they outgrow it.
    CString pending;
    CString tagText;
    pending.Preallocate(4096);
    tagText.Preallocate(4096);
    size_t dataStart = 0;
    size_t tagBegin = View::npos;
    for (size_t i = 0; i < source.size(); ++i) {
        const WCHAR ch = source[i];
        if (ch == '<') {
            if (tagBegin == View::npos) {
                const View run = source.substr(dataStart, i - dataStart);
                if (pending.IsEmpty()) {
                    Assign(m_pCurrent->m_strContent, TrimView(run));
                } else {
                    pending += run;
                    Assign(m_pCurrent->m_strContent, TrimView(pending.view()));
                    pending.Empty();
                }
                tagBegin = i;
            } else {
                m_pCurrent->m_strContent.Empty(); // the character data since the first "<" is empty
            }
        } else if (ch == '>') {
            View tag;
            if (tagBegin == View::npos) {
                pending += source.substr(dataStart, i - dataStart);
                tag = source.substr(i, 1);
            } else {
                tag = source.substr(tagBegin, i + 1 - tagBegin);
            }
            tagBegin = View::npos;
            dataStart = i + 1;

            TagKind kind;
            View text;
            if (!ClassifyPlainTag(tag, kind, text)) {
                kind = ParseTag(CString(tag), tagText);
                text = tagText.view();
            }
            if (kind == tagStart || kind == tagEmpty) {
                if (m_root.m_strName.IsEmpty()) {
                    DescribeElement(&m_root, text);
                } else {
                    auto* element = new (std::nothrow) CXmlElement;
                    if (!element)
                        AfxThrowMemoryException();
                    element->m_pParent = m_pCurrent;
                    try {
                        DescribeElement(element, text);
                        m_pCurrent->m_listChildren.AddTail(element);
                    } catch (...) {
                        delete element;
                        throw;
                    }
                    m_pCurrent = element;
                }
            }
            if ((kind == tagEnd || kind == tagEmpty) && m_pCurrent->m_pParent)
                m_pCurrent = m_pCurrent->m_pParent;
        }
    }
    return TRUE;
}

CString CXmlDocument::EncodeEntities(LPCWSTR lpszText)
{
    CString out;
    if (!lpszText)
        return out;
    out.Preallocate(WideLength(lpszText));
    LPCWSTR run = lpszText; // start of the code units that pass unchanged
    LPCWSTR p = lpszText;
    for (; *p; ++p) {
        const WCHAR ch = *p;
        if (ch < 128 && ch != '&' && ch != '<' && ch != '>')
            continue;
        out.Append(run, static_cast<int>(p - run));
        run = p + 1;
        if (ch == '&')
            out += _T("&amp;");
        else if (ch == '<')
            out += _T("&lt;");
        else if (ch == '>')
            out += _T("&gt;");
        else
            out.AppendFormat(_T("&#%lu;"), static_cast<unsigned long>(ch));
    }
    out.Append(run, static_cast<int>(p - run));
    return out;
}
