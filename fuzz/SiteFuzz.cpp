// A site structure from untrusted text (UTF-8 turned into UTF-16): parsed,
// looked up by "current_page" and by "name", walked, and destroyed.
#include "framework/base/Convert.h"
#include "site/SiteStructure.h"
#include "site/XmlDocument.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CString text = Utf8ToWide(std::string_view(reinterpret_cast<const char*>(data), size));
    CXmlDocument doc;
    doc.Parse(text);
    CXmlElement* pCurrent = FindCurrentPage(doc);
    if (pCurrent) {
        CStringArray bookmarks;
        GetBookmarkNames(pCurrent, bookmarks);
        CXmlElement* pSame = FindPageByName(doc, pCurrent->GetAttribute(_T("name")));
        if (!pSame)
            std::abort(); // the current page has a name that the lookup must find
    }
    FindPageByName(doc, _T("Home"));
    size_t elements = 0;
    WalkSiteTree(doc, nullptr, 0, [&](CXmlElement* pElement, int depth) -> std::optional<int> {
        ++elements;
        return IsFolderOrPage(pElement) || depth < 3 ? std::optional<int>(depth + 1) : std::nullopt;
    });
    doc.Parse(_T("<site/>")); // a second parse replaces the whole tree
    if (doc.m_root.HasChildren())
        std::abort();
    return 0;
}
