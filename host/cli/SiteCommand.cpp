// site XML: the element tree that the module reads from a site-structure file.
#include "host/cli/Commands.h"
#include "host/files/FileIO.h"
#include "host/json/SiteJson.h"
#include "host/publish/SiteLimit.h"

namespace {

void RunSite(const Invocation& invocation, std::string& strStdout)
{
    const std::string& path = invocation.positionals[0];
    CString text = ReadSiteText(path);
    std::unique_ptr<Module> module = LoadModule(invocation);
    Extension object = module->Create();
    object->SetSiteStructure(text);
    AppendSiteJson(strStdout, object->m_docSiteStructure.m_root);
}

} // namespace

extern const CommandInfo kSiteCommand = {
    "site", "XML", "parses a site-structure file and prints its element tree as JSON",
    "Each element is {\"name\", \"attributeText\", \"content\", \"attributes\", \"children\"},\n"
    "attributes in name order, children in document order, on one line.",
    1, 1, {}, RunSite,
};
