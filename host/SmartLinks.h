// The "smartlink://" links that a host resolves before it asks for the markup:
// browser actions become javascript: links, page relations the "url" of the
// page that stands in that relation to the site structure's current page.
#pragma once

#include "site/XmlDocument.h"

// The first "page" element whose "current_page" is "true" (names and the
// value in any case), searched in document order below the root; or null.
const CXmlElement* FindCurrentPage(const CXmlElement& root);

// The link as the page gets it: a special link resolved ("#" when the page
// it names does not exist or has no url), every other link unchanged.
CString ResolveSpecialLink(const CXmlElement& root, const CString& strLink);
