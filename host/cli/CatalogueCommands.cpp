// icons and pages: what a menu's JSON form may name, listed for its author.
#include "framework/base/Convert.h"
#include "host/cli/Commands.h"
#include "host/files/FileIO.h"
#include "host/json/JsonText.h"
#include "host/publish/PageComposition.h"
#include "host/publish/SiteLimit.h"
#include "host/publish/SiteMap.h"

#include <cstdio>
#include <vector>

namespace {

// Prints the icons in table order, as plain lines or as a JSON list. The table belongs to the
// module, so the module is held until the last entry is printed.
void RunIcons(const Invocation& invocation, std::string& strStdout)
{
    std::unique_ptr<Module> module = LoadModule(invocation);
    const IconEntry* pTable = module->IconCatalogue();
    const bool bJson = invocation.Has("--json");
    if (bJson)
        strStdout += "[\n";
    for (int i = 0; i < kIconCount; ++i) {
        const CString::View name(pTable[i].pszName);
        if (!bJson) {
            strStdout += WideToUtf8(name) + "\n";
            continue;
        }
        // Holds seven digits and the terminator, and snprintf cuts off anything longer. Short
        // values are padded to four digits: 0x41 is printed as "U+0041".
        char glyph[8];
        std::snprintf(glyph, sizeof glyph, "%04X", static_cast<unsigned>(pTable[i].chGlyph));
        strStdout += "  {\"name\": ";
        AppendJsonString(strStdout, name);
        // JSON allows no comma after the last entry, so the index decides between ",\n" and a bare
        // line end.
        strStdout += std::string(", \"glyph\": \"U+") + glyph + "\"}" + (i + 1 < kIconCount ? ",\n" : "\n");
    }
    if (bJson)
        strStdout += "]\n";
}

// The texts are stored decoded and in wide characters; escaping for JSON or for plain lines is
// left to the printing.
struct SitePage {
    CString strURL;
    CString strFolders; // the enclosing folders' names, "/" between them
    std::vector<CString> bookmarks;
};

// The pages in document order, each with the folders around it and its own
// bookmarks (those of pages inside it are theirs).
void CollectPages(const Module& module, const CXmlElement& element, const CString& strFolders,
                  std::vector<SitePage>& pages)
{
    for (const CXmlElement* pChild = element.GetFirstChildElement(); pChild; pChild = pChild->GetNextSibling()) {
        // A fresh copy for each child, so a folder's name reaches what lies inside it but not its
        // siblings. Inside "Help", the folder "Docs" gives "Help/Docs" for its contents.
        CString folders = strFolders;
        if (pChild->IsNamed(_T("folder"))) {
            if (!folders.IsEmpty())
                folders += _T("/");
            folders += DecodeAttribute(module.GetAttribute(*pChild, _T("name")));
        } else if (pChild->IsNamed(_T("page"))) {
            SitePage page{DecodeAttribute(module.GetAttribute(*pChild, _T("url"))), strFolders, {}};
            // Looks at direct children only, so a bookmark deeper down, for example inside a
            // nested page, is not added to this page.
            for (const CXmlElement* pMark = pChild->GetFirstChildElement(); pMark; pMark = pMark->GetNextSibling()) {
                if (pMark->IsNamed(_T("bookmark")))
                    page.bookmarks.push_back(DecodeAttribute(module.GetAttribute(*pMark, _T("name"))));
            }
            // Stored before the call below goes into the element, which puts a page ahead of the
            // pages inside it.
            pages.push_back(page);
        }
        // Goes into every child, whatever its name, so pages below other elements are found too. A
        // page adds nothing to the folder path.
        CollectPages(module, *pChild, folders, pages);
    }
}

// Each page takes one line of the list. The caller says which is the last, as that line must end
// without a comma.
void AppendPageJson(std::string& out, const SitePage& page, bool bLast)
{
    out += "  {\"url\": ";
    AppendJsonString(out, page.strURL.view());
    out += ", \"folder\": ";
    AppendJsonString(out, page.strFolders.view());
    out += ", \"bookmarks\": [";
    for (size_t i = 0; i < page.bookmarks.size(); ++i) {
        if (i)
            out += ", ";
        AppendJsonString(out, page.bookmarks[i].view());
    }
    out += bLast ? "]}\n" : "]},\n";
}

void RunPages(const Invocation& invocation, std::string& strStdout)
{
    // The input is read first, so a file that cannot be read is reported before the module is
    // loaded.
    CString text = ReadSiteText(invocation.positionals[0]);
    std::unique_ptr<Module> module = LoadModule(invocation);
    Extension object = module->Create();
    object->SetSiteStructure(text);
    std::vector<SitePage> pages;
    // The walk begins below the root with an empty path, so the root's own name does not appear
    // among the folders.
    CollectPages(*module, object->m_docSiteStructure.m_root, CString(), pages);
    if (invocation.Has("--json")) {
        strStdout += "[\n";
        // The sum i + 1 is compared, since size() - 1 would wrap round for an empty list. Without
        // pages the output is just the two brackets.
        for (size_t i = 0; i < pages.size(); ++i)
            AppendPageJson(strStdout, pages[i], i + 1 == pages.size());
        strStdout += "]\n";
        return;
    }
    // A tab or a line end inside a name is escaped with the other controls.
    for (const SitePage& page : pages) {
        // Escaping keeps each page on one line with three fields, so a reader can split at the
        // tabs. The second tab is written even when there are no bookmarks, which leaves the last
        // field empty.
        std::string line = EscapeControls(WideToUtf8(page.strURL)) + "\t" + EscapeControls(WideToUtf8(page.strFolders)) + "\t";
        for (size_t i = 0; i < page.bookmarks.size(); ++i)
            line += (i ? "," : "") + EscapeControls(WideToUtf8(page.bookmarks[i]));
        strStdout += line + "\n";
    }
}

} // namespace

// The empty usage text and the two zeros go together: the command takes no positional argument.
extern const CommandInfo kIconsCommand = {
    "icons", "", "lists the icon names an item may use",
    "One name a line, in the order of the item dialog's icon list; an item's\n"
    "\"icon\" holds the name without the icon font's \"fa-\" prefix.\n"
    "With --json, a list of {\"name\", \"glyph\"}, the glyph as its code point.\n"
    "\n"
    "Examples:\n"
    "  tresslin icons | grep arrow\n"
    "  tresslin icons --json",
    0, 0, {{"--json", nullptr, "prints a JSON list of names and glyph code points"}}, RunIcons,
};

// RunPages reads positionals[0] without a check of its own, so the argument count here must stay
// at one.
extern const CommandInfo kPagesCommand = {
    "pages", "XML", "lists the pages of a site structure",
    "One page a line: its url, the folders it stands in (\"/\" between them)\n"
    "and its bookmarks (\",\" between them), separated by tabs, in document\n"
    "order. With --json, a list of {\"url\", \"folder\", \"bookmarks\"}.\n"
    "\n"
    "Examples:\n"
    "  tresslin pages site.xml\n"
    "  tresslin pages site.xml --json",
    1, 1, {{"--json", nullptr, "prints a JSON list instead"}}, RunPages,
};
