// The "smartlink://" links that a host resolves before it asks for the markup:
// browser actions become javascript: links, page relations the "url" of the
// page that stands in that relation to the site structure's current page.
#pragma once

#include "site/XmlDocument.h"

// An attribute's value (of equal names the last), or empty; read with the
// element's inline reading of its pairs, so that the tool calls nothing of
// the module.
CString SiteAttribute(const CXmlElement& element, LPCWSTR lpszName);

// The first "page" element whose "current_page" is "true" (names and the
// value in any case), searched in document order below the root; or null.
const CXmlElement* FindCurrentPage(const CXmlElement& root);

// Resolves the links of one publish. The site structure is searched once, on
// the first link that names a page relation; every link after that is
// answered from what that search found.
class SpecialLinkResolver {
public:
    explicit SpecialLinkResolver(const CXmlElement& root) : m_root(root) {}

    // The link as the page gets it: a special link resolved ("#" when the
    // page it names does not exist or has no url), every other link unchanged.
    CString Resolve(const CString& strLink);

private:
    enum Relation { parent, child, next, previous, relationCount };

    const CXmlElement& m_root;
    bool m_bSearched = false;
    CString m_relationURLs[relationCount];
};
