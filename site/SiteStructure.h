// Lookups in the site structure for the dialogs that show and link pages.
// Trees built from unclosed tags can be millions of levels deep, so every walk
// here keeps its own stack instead of recursing, visits depth first in
// document order, and leaves the elements' GetFirstChild/GetNextChild cursors
// alone (a caller may be in the middle of its own iteration).
#pragma once

#include "framework/base/Allocator.h"
#include "framework/base/Array.h"
#include "site/XmlDocument.h"

#include <optional>
#include <vector>

// The first element under pParent (null: the document's root) whose attribute
// "current_page" is "true" in any case, whatever its tag name; or null.
TRESSLIN_API CXmlElement* FindCurrentPage(CXmlDocument& doc, CXmlElement* pParent = nullptr);

// The first element under pParent (null: the root) whose attribute "name"
// equals lpszName without regard to case, whatever its tag name (a folder, a
// page, a bookmark); or null. An empty name matches the first element that
// has no name.
TRESSLIN_API CXmlElement* FindPageByName(CXmlDocument& doc, LPCWSTR lpszName, CXmlElement* pParent = nullptr);

// Appends the "name" of every child of pPage whose tag name is "bookmark" in
// any case, in document order. Grandchildren are not bookmarks of the page.
TRESSLIN_API void GetBookmarkNames(const CXmlElement* pPage, CStringArray& arrNames);

// True when the element's tag name is "folder" or "page" in any case: the
// elements a page tree shows.
TRESSLIN_API bool IsFolderOrPage(const CXmlElement* pElement);

// Walks the tree under pParent (null: the root) depth first in document order
// and calls visit(pElement, parentToken) for each element whose parent was
// entered: the root's children are visited with rootToken; visit returns the
// token for the element's own children, or no token to skip everything inside
// the element. A page tree, for example, returns its new tree item for folders
// and pages and nothing for bookmarks.
template <class Token, class Visit>
void WalkSiteTree(CXmlDocument& doc, CXmlElement* pParent, const Token& rootToken, Visit visit)
{
    struct Level {
        CXmlElement* pNext; // the next child to visit
        Token token;        // handed to the children
    };
    CXmlElement* pStart = pParent ? pParent : &doc.m_root;
    std::vector<Level, FwAllocator<Level>> stack;
    stack.push_back(Level{pStart->GetFirstChildElement(), rootToken});
    while (!stack.empty()) {
        Level& level = stack.back();
        CXmlElement* pChild = level.pNext;
        if (!pChild) {
            stack.pop_back();
            continue;
        }
        level.pNext = pChild->GetNextSibling();
        std::optional<Token> childToken = visit(pChild, static_cast<const Token&>(level.token));
        if (childToken && pChild->HasChildren())
            stack.push_back(Level{pChild->GetFirstChildElement(), std::move(*childToken)});
    }
}
