// What every command shares: loading the module and handing the object the
// state that a host gives it before it asks for anything.
#include "host/cli/Commands.h"

#include "framework/base/Array.h"
#include "framework/base/Convert.h"
#include "host/files/HostError.h"
#include "host/files/FileIO.h"
#include "host/publish/SiteLimit.h"

// Print and publish add these to their own options. Each name is looked up again as a literal in
// ReadHostOptions, and the two numeric ones in CheckHostOptions too, so a new or renamed option
// has to be changed in all of them.
std::vector<OptionInfo> HostOptions()
{
    return {
        {"--folders", "FILE", "where linked files go: one line per file type, such as pdf|files"},
        {"--site", "XML", "the site structure, for links to the site's pages"},
        {"--id", "N", "the menu's id in the page builder's project"},
        {"--load-breakpoint", "ID", "the breakpoint (screen width) whose font size the menu takes"},
    };
}

namespace {

// One entry per line; LF or CR LF ends a line, empty lines are skipped. A
// NUL, where the module would end the entry, is refused naming its line.
void SplitLines(const CString& text, const std::string& strName, CStringArray& lines)
{
    // The view points into text, so nothing is copied until a line is added. A final line end
    // leaves rest empty and so adds no further line.
    CString::View rest = text.view();
    // Skipped empty lines are counted too, so the number in the error is the line's place in the
    // file.
    for (size_t nLine = 1; !rest.empty(); ++nLine) {
        size_t end = rest.find(u'\n');
        CString::View line = rest.substr(0, end);
        rest = end == CString::View::npos ? CString::View() : rest.substr(end + 1);
        if (line.find(u'\0') != CString::View::npos)
            throw InputError(strName, "line " + std::to_string(nLine) + ": a NUL character");
        // The CR goes before the test for emptiness; otherwise a blank line ending in CR LF would
        // be added as an entry holding just a CR.
        if (!line.empty() && line.back() == u'\r')
            line.remove_suffix(1);
        if (!line.empty())
            lines.Add(CString(line));
    }
}

// A folder of the table is made inside the publish folder and files are
// copied into it, so it must name a place there.
void CheckFolderEntry(const CString& entry)
{
    CString folder;
    // Fields count from 0, so for "pdf|files" field 1 is "files".
    AfxExtractSubString(folder, entry, 1, '|');
    CString::View rest = folder.view();
    // The colon is sought in the whole entry, not just the folder, which also catches a drive such
    // as C:. A leading slash or backslash would make the folder absolute.
    bool leaves = entry.Find(':') >= 0 || (!rest.empty() && (rest[0] == '/' || rest[0] == '\\'));
    // Goes through the folder part by part and stops at the first that is exactly "..".
    // "files/../x" is refused at its second part although it would lead back inside, while a name
    // such as "..x" passes.
    while (!leaves && !rest.empty()) {
        size_t end = rest.find_first_of(_T("/\\"));
        leaves = rest.substr(0, end) == _T("..");
        rest = end == CString::View::npos ? CString::View() : rest.substr(end + 1);
    }
    if (leaves)
        throw UsageError("--folders: \"" + WideToUtf8(entry) + "\" names a folder outside the publish folder");
}

} // namespace

OptionInfo ForceOption()
{
    return {"--force", nullptr, "writes binary output (-) to a terminal too"};
}

void RefuseBinaryToTerminal(const Invocation& invocation, const std::string& strPath)
{
    // RunNew and RunImport call this before any other work, so the refusal comes before a module
    // is loaded.
    if (strPath == "-" && !invocation.Has("--force") && StandardOutputIsTerminal())
        throw UsageError("standard output is a terminal and the output is binary; redirect it, or add --force");
}

std::unique_ptr<Module> LoadModule(const Invocation& invocation)
{
    const std::string* pPath = invocation.Find("--module");
    return std::make_unique<Module>(pPath ? PathFromUtf8(*pPath) : Module::DefaultPath());
}

void CheckHostOptions(const Invocation& invocation)
{
    // The numbers are dropped here and parsed again in ReadHostOptions. Callers run this before
    // LoadModule, so a malformed number is reported before the module and the menu are read; the
    // files of --folders and --site are not opened yet.
    if (const std::string* pId = invocation.Find("--id"))
        ParseInt32(*pId, "--id");
    if (const std::string* pBreakpoint = invocation.Find("--load-breakpoint"))
        ParseInt32(*pBreakpoint, "--load-breakpoint");
}

HostState ReadHostOptions(const Invocation& invocation)
{
    // An option that was not given leaves its field unset, and ApplyHostState then skips it.
    // Reading is kept apart from applying so that PublishSite can read once and apply the same
    // state to several objects.
    HostState state;
    if (const std::string* pPath = invocation.Find("--folders")) {
        CStringArray folders;
        SplitLines(TextToWide(ReadFileBytes(*pPath), SourceName(*pPath)), SourceName(*pPath), folders);
        // Every entry is checked before the list is stored, so one bad entry ends the command with
        // no folder handed over.
        for (int i = 0; i < folders.GetSize(); ++i)
            CheckFolderEntry(folders.GetAt(i));
        state.folders = folders;
    }
    if (const std::string* pPath = invocation.Find("--site"))
        state.site = ReadSiteText(*pPath);
    if (const std::string* pId = invocation.Find("--id"))
        state.id = ParseInt32(*pId, "--id");
    if (const std::string* pBreakpoint = invocation.Find("--load-breakpoint"))
        state.breakpoint = ParseInt32(*pBreakpoint, "--load-breakpoint");
    return state;
}

void ApplyHostState(COrvaneExtension& object, const HostState& state)
{
    if (state.folders) {
        // The state is const and may serve several objects, so each call hands over a copy of its
        // own.
        CStringArray folders;
        folders.Copy(*state.folders);
        object.SetPublishFolders(folders);
    }
    if (state.site)
        object.SetSiteStructure(*state.site);
    if (state.id)
        object.SetID(*state.id);
    if (state.breakpoint)
        object.LoadBreakpointData(*state.breakpoint, 0);
}

void ApplyHostOptions(COrvaneExtension& object, const Invocation& invocation)
{
    // Options are read in full before the object is touched; if reading throws, the object keeps
    // the state it had.
    ApplyHostState(object, ReadHostOptions(invocation));
}
