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

void CXmlDocument::ParseAttributes(CXmlElement* pElement, const CString& strAttributes)
{
    int pos = 0;
    const int length = strAttributes.GetLength();
    while (pos < length) {
        int equals = strAttributes.Find('=', pos);
        if (equals < 0)
            return;
        CString name = strAttributes.Mid(pos, equals - pos);
        name.Trim();
        int open = strAttributes.Find('"', equals);
        int close = open < 0 ? -1 : strAttributes.Find('"', open + 1);
        int start = open < 0 ? equals + 1 : open;
        int end = close < 0 ? length : close + 1;
        CString::View value = strAttributes.view().substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
        while (!value.empty() && value.front() == '"')
            value.remove_prefix(1);
        while (!value.empty() && value.back() == '"')
            value.remove_suffix(1);
        pElement->m_mapAttributes.SetAt(name, CString(value));
        pos = end;
    }
}

void CXmlDocument::DescribeElement(CXmlElement* pElement, const CString& strTagText)
{
    int space = strTagText.Find(' ');
    if (space < 0) {
        pElement->m_strName = strTagText;
        return;
    }
    pElement->m_strName = strTagText.Left(space);
    pElement->m_strAttributes = strTagText.Mid(space + 1);
    pElement->m_strAttributes.Trim();
    ParseAttributes(pElement, pElement->m_strAttributes);
}

BOOL CXmlDocument::Parse(LPCWSTR lpszText)
{
    Clear();
    m_strSource = lpszText;

    CString tag;
    CString data;
    tag.Preallocate(4096);
    data.Preallocate(4096);
    bool inTag = false;
    CString tagText;

    for (WCHAR ch : m_strSource.Str()) {
        if (ch == '<') {
            tag += ch;
            m_pCurrent->m_strContent = data;
            m_pCurrent->m_strContent.Trim();
            data.Empty();
            inTag = true;
        } else if (ch == '>') {
            tag += ch;
            TagKind kind = ParseTag(tag, tagText);
            tag.Empty();
            inTag = false;
            if (kind == tagStart || kind == tagEmpty) {
                if (m_root.m_strName.IsEmpty()) {
                    DescribeElement(&m_root, tagText);
                } else {
                    auto* element = new (std::nothrow) CXmlElement;
                    if (!element)
                        AfxThrowMemoryException();
                    element->m_pParent = m_pCurrent;
                    try {
                        DescribeElement(element, tagText);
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
        } else if (inTag) {
            tag += ch;
        } else {
            data += ch;
        }
    }
    return TRUE;
}

CString CXmlDocument::EncodeEntities(LPCWSTR lpszText)
{
    CString out;
    if (!lpszText)
        return out;
    for (LPCWSTR p = lpszText; *p; ++p) {
        WCHAR ch = *p;
        if (ch == '&')
            out += _T("&amp;");
        else if (ch == '<')
            out += _T("&lt;");
        else if (ch == '>')
            out += _T("&gt;");
        else if (ch < 128)
            out += ch;
        else
            out.AppendFormat(_T("&#%lu;"), static_cast<unsigned long>(ch));
    }
    return out;
}
