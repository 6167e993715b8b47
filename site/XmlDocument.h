// The site structure: the host's XML description of the project's folders,
// pages and bookmarks, read by a small tolerant parser into an element tree.
// The parser never fails, does not match end tags, skips comments and
// declarations, and keeps entity references as written.
#pragma once

#include "framework/base/Map.h"
#include "framework/base/ObList.h"
#include "framework/base/Object.h"
#include "framework/base/String.h"
#include "framework/base/ModuleExport.h"

class TRESSLIN_API CXmlElement : public CObject {
public:
    CXmlElement();
    CXmlElement(const CXmlElement&) = delete;
    CXmlElement& operator=(const CXmlElement&) = delete;
    // Deletes the children and all their descendants, without recursion.
    ~CXmlElement() override;

    // The value stored for exactly that name, or an empty string.
    CString GetAttribute(LPCWSTR lpszName) const;
    // Deletes every child (and their descendants) and empties the texts.
    void DeleteChildren();

    CString m_strName;
    CString m_strAttributes;
    CObList m_listChildren; // of CXmlElement*, owned
    CMapStringToString m_mapAttributes;
    CXmlElement* m_pParent;
    POSITION m_posChild; // cursor of GetFirstChild / GetNextChild
    CString m_strContent;
};

class TRESSLIN_API CXmlDocument {
public:
    CXmlDocument();
    CXmlDocument(const CXmlDocument&) = delete;
    CXmlDocument& operator=(const CXmlDocument&) = delete;
    virtual ~CXmlDocument();

    // Replaces the tree by the one read from the text; always TRUE.
    BOOL Parse(LPCWSTR lpszText);
    void Clear();
    // The first child of pParent (null when it has none); the parent's cursor
    // moves to the second child.
    CXmlElement* GetFirstChild(CXmlElement* pParent);
    // The child at pParent's cursor, or null at the end; the cursor moves on.
    CXmlElement* GetNextChild(CXmlElement* pParent);

    enum TagKind { tagStart, tagEnd, tagEmpty, tagSkipped };
    // Classifies a tag text (with its "<" and ">") and returns the text without
    // the brackets, the end tag's "/" and the empty tag's closing "/".
    static TagKind ParseTag(const CString& strTag, CString& strText);
    // Reads name="value" pairs of an attribute text into pElement's map.
    static void ParseAttributes(CXmlElement* pElement, const CString& strAttributes);
    // Makes a text safe for markup, one UTF-16 code unit at a time up to the
    // terminating zero: "&", "<" and ">" become entities, every code unit of
    // 128 or more a decimal reference ("&#233;"; a surrogate pair gives two);
    // quotes and everything else below 128 pass unchanged.
    static CString EncodeEntities(LPCWSTR lpszText);

    CString m_strSource;
    CXmlElement m_root;
    CXmlElement* m_pCurrent;
};
