// The "smartlink://" links that a host resolves before it asks for the markup:
// browser actions become javascript: links, page relations the "url" of the
// page that stands in that relation to the page being published.
#pragma once

#include "host/module/ModuleLoader.h"
#include "site/XmlDocument.h"

#include <vector>

// The pages of a site structure ("page" elements, any depth, document order)
// and how each stands to the others, found in one walk of the tree, so that
// publishing every page of a site costs one walk and not one per page. The
// element being edited is an entry too when it is not a page (the module's
// FindCurrentPage accepts any element): it has relations, but is none.
class SiteMap {
public:
    // In the order of the relation links (kSpecialLinks).
    enum Relation { parent, child, next, previous, relationCount };
    struct Entry {
        const CXmlElement* pElement;
        bool bPage;
        CString strURL;  // the "url" attribute as written, entities kept
        CString strName; // the "name" attribute as written
        // Entries of pages: the enclosing page, the first page inside it,
        // the next and the previous page among its siblings; -1 for none.
        int relations[relationCount] = {-1, -1, -1, -1};
    };

    // pExtra: an element that is listed even when it is not a page, or null.
    SiteMap(const Module& module, const CXmlElement& root, const CXmlElement* pExtra);

    const std::vector<Entry>& Entries() const { return m_entries; }
    // The entry of the element, or -1.
    int Find(const CXmlElement* pElement) const;

private:
    std::vector<Entry> m_entries;
};

// The link as entry nEntry of the map gets it: a special link resolved ("#"
// when the related page does not exist or has no url, and for every relation
// without a map or with nEntry -1), every other link unchanged.
CString ResolveSpecialLink(const CString& strLink, const SiteMap* pMap, int nEntry);

// Whether the link is one of the four that name a page relation.
bool IsRelationLink(const CString& strLink);

// The current page of a one-page publish: the module's FindCurrentPage on
// the site structure the object holds.
const CXmlElement* FindCurrentPage(const Module& module, COrvaneExtension& object);
