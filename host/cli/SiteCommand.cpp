// site XML: the element tree that the module reads from a site-structure file.
#include "host/cli/Commands.h"
#include "host/files/FileIO.h"
#include "host/json/SiteJson.h"
#include "host/publish/SiteLimit.h"

namespace {

// Reads positionals[0] without a check, so the invocation must carry at least one positional by
// the time it gets here.
void RunSite(const Invocation& invocation, std::string& strStdout)
{
    const std::string& path = invocation.positionals[0];
    CString text = ReadSiteText(path);
    std::unique_ptr<Module> module = LoadModule(invocation);
    // The JSON is built from this object's own m_docSiteStructure, so SetSiteStructure has to run
    // before AppendSiteJson.
    Extension object = module->Create();
    object->SetSiteStructure(text);
    AppendSiteJson(strStdout, object->m_docSiteStructure.m_root);
}

} // namespace

// A const object at namespace scope is local to its file by default; extern gives it external
// linkage, so that other files can refer to it.
extern const CommandInfo kSiteCommand = {
    "site", "XML", "prints a site structure as a JSON tree",
    "A site structure is the page builder's list of a site's pages: a root\n"
    "element holding folder, page (name, url, current_page=\"true\" on the page\n"
    "being edited) and bookmark elements. This prints every element as\n"
    "{\"name\", \"attributeText\", \"content\", \"attributes\", \"children\"}, on one\n"
    "line; tresslin pages lists the pages alone.\n"
    "\n"
    "Examples:\n"
    "  tresslin site site.xml",
    1, 1, {}, RunSite,
};
