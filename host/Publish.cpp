/*
 * Publishes one menu as a web page in a folder. RunPublish checks the options, loads the module
 * and the menu, and passes the object with its settings to Publish. Publish reads the files to
 * copy, writes them, lets the module copy its own, resolves the links and then asks the module for
 * its texts, gathering what the page needs in a PageParts. ComposePage turns those parts into the
 * text of index.html, which is written last. The order matters: links must be in place before the
 * markup is made, and a failure on the way is raised as an exception that ends the run.
 */
#include "host/Publish.h"

#include "framework/base/Array.h"
#include "framework/base/Convert.h"
#include "host/Commands.h"
#include "host/FileIO.h"
#include "host/HostError.h"
#include "host/MenuFile.h"
#include "host/SmartLinks.h"

#include <algorithm>
#include <optional>
#include <system_error>

// The same constant names the file Publish writes and the src that loads it, so the two cannot
// drift apart.
const char kAccessibleScriptName[] = "tresslin-accessible.js";

namespace {

#ifdef _WIN32
// Ends the folder path that CopyFiles receives, in the form the platform uses.
const WCHAR kSeparator[] = _T("\\");
#else
const WCHAR kSeparator[] = _T("/");
#endif

bool EndsWith(const std::string& text, const char* pszEnd)
{
    // The size is compared first because the sizes are unsigned: for a text shorter than the
    // ending, the subtraction would wrap round to a huge offset. For "a.js" and ".js" the
    // comparison starts at 4 - 3 = 1. Case counts, so "A.JS" does not end with ".js".
    std::string end(pszEnd);
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A name that can only mean a file inside the publish folder.
bool IsPlainFileName(const std::string& strName)
{
    // Separators would lead into other folders, and a colon could bring in a Windows drive, with
    // which joining paths can discard the publish folder. So "menu.css" passes, while
    // "css/menu.css", ".." and "C:menu.css" do not.
    return !strName.empty() && strName != "." && strName != ".." && strName.find_first_of("/\\:") == std::string::npos;
}

std::vector<std::string> Names(const CStringArray& names)
{
    // Converted to UTF-8 at once, because the resource lookups, the error messages and the page
    // text all work with std::string. Order and duplicates stay as the module gave them.
    std::vector<std::string> out;
    for (int i = 0; i < names.GetSize(); ++i)
        out.push_back(WideToUtf8(names.GetAt(i)));
    return out;
}

std::string ReplaceId(const CString& text, const std::string& strName)
{
    // Replace edits in place, so it works on a copy and the caller's text stays as it was. With
    // the name "tresslin1", "#$ID$ ul" becomes "#tresslin1 ul". The replacement is done in wide
    // characters and only the result is converted.
    CString copy = text;
    copy.Replace(_T("$ID$"), Utf8ToWide(strName));
    return WideToUtf8(copy);
}

// A text as the value of a double-quoted attribute.
std::string AttributeValue(const std::string& text)
{
    std::string out;
    // Going byte by byte is enough for UTF-8, since no byte of a multi-byte character equals one
    // of these four. Each input byte is looked at once, so the "&" of an entity just written is
    // not escaped again: a"b&c becomes a&quot;b&amp;c.
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

// The script element that loads the accessibility script with its settings.
std::string AccessibleScriptElement(const AccessibleSettings& accessible, const std::string& strName)
{
    // Only the label and the URL are escaped, as they are free text. The name goes in as it
    // stands, which relies on the letters, digits, "_" and "-" that IsValidName allows.
    std::string element = std::string("<script src=\"") + kAccessibleScriptName + "\" data-menu=\"" + strName +
                          "\" data-label=\"" + AttributeValue(accessible.strLabel) + "\"";
    // Without a known page the attribute is left out altogether instead of being written empty.
    if (!accessible.strCurrent.empty())
        element += " data-current=\"" + AttributeValue(accessible.strCurrent) + "\"";
    return element + "></script>\r\n";
}

// The "url" of the site structure's current page, or empty.
std::string CurrentPageURL(const CXmlElement& site)
{
    // Null means that no page is marked as current; a current page without a url gives the same
    // empty result.
    const CXmlElement* pCurrent = FindCurrentPage(site);
    return pCurrent ? WideToUtf8(SiteAttribute(*pCurrent, _T("url"))) : std::string();
}

} // namespace

// Joins the parts into one UTF-8 text without touching any file. The name is used unescaped in the
// title, the heading and wherever "$ID$" stands, so a caller must hold to the rule of IsValidName.
std::string ComposePage(const PageParts& parts, const std::string& strName)
{
    const AccessibleSettings& accessible = parts.accessible;
    // Every line of the page ends in CR LF, as the module's texts do.
    std::string page = std::string("<!DOCTYPE html>\r\n") + (accessible.bOn ? "<html lang=\"en\">" : "<html>") +
                       "\r\n<head>\r\n<meta charset=\"utf-8\">\r\n"
                       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\r\n"
                       "<title>" + strName + "</title>\r\n";
    for (const std::string& sheet : parts.styleSheets)
        page += "<link rel=\"stylesheet\" href=\"" + sheet + "\">\r\n";
    // These load in the head, without async or defer, so that they have run before the inline
    // script in the body calls $.
    for (const std::string& script : parts.scripts)
        page += "<script src=\"" + script + "\"></script>\r\n";
    // The module's own CSS follows the linked sheets, so at equal specificity it overrides them.
    // The media queries follow it in turn, since a breakpoint rule placed before the base rules
    // would lose to them.
    page += "<style>\r\n" + ReplaceId(parts.strCSS, strName);
    for (const auto& [nMaxWidth, rule] : parts.breakpointRules)
        page += "@media (max-width: " + std::to_string(nMaxWidth) + "px)\r\n{\r\n" + ReplaceId(rule, strName) + "}\r\n";
    page += "</style>\r\n</head>\r\n<body>\r\n";
    // The heading names the page for screen readers; on screen the menu stands alone.
    if (accessible.bOn)
        page += "<main>\r\n<h1 style=\"position: absolute; width: 1px; height: 1px; overflow: hidden; "
                "clip: rect(0 0 0 0); white-space: nowrap;\">" + strName + "</h1>\r\n";
    page += ReplaceId(parts.strHtml, strName);
    if (accessible.bOn)
        page += "</main>\r\n";
    // The module's script text is only the body of the ready handler; the function around it is
    // opened and closed here.
    page += "<script>\r\n$(document).ready(function()\r\n{\r\n" + ReplaceId(parts.strScript, strName) +
            "});\r\n</script>\r\n";
    // Placed at the end of the body, where the markup it works on has already been parsed.
    if (accessible.bOn)
        page += AccessibleScriptElement(accessible, strName);
    page += "</body>\r\n</html>\r\n";
    return page;
}

std::filesystem::path Publish(COrvaneExtension& object, const PublishSettings& settings)
{
    // The settings are constant, so what changes on the way, such as the current page and the
    // order of the breakpoints, is changed in copies.
    const std::filesystem::path& out = settings.outFolder;
    const Resources& resources = settings.resources;
    PageParts parts;

    // Every file to copy is read before anything is written.
    CStringArray resourceNames;
    object.IncludeResource(resourceNames);
    CStringArray fontNames;
    object.IncludeFonts(fontNames);
    // Holding the bytes in memory lets a missing resource stop the run while the folder is still
    // untouched.
    std::vector<std::pair<std::string, std::string>> files; // published name, bytes
    parts.accessible = settings.accessible;
    if (parts.accessible.bOn) {
        // Goes to the files but not to parts.scripts, because ComposePage writes the element for
        // this script itself, with its settings and at the end of the body.
        files.emplace_back(kAccessibleScriptName, std::string(kAccessibleScript));
        // A URL given by the caller wins; the site structure is asked only when there is none. If
        // that has no current page either, the value stays empty and the page carries no
        // data-current.
        if (parts.accessible.strCurrent.empty())
            parts.accessible.strCurrent = CurrentPageURL(object.m_docSiteStructure.m_root);
    }
    for (const std::string& name : Names(resourceNames)) {
        // The name comes from the module and becomes part of a path to write, so anything but a
        // plain file name ends the run here, before the resources are read.
        if (!IsPlainFileName(name))
            throw InputError("the module", "names a resource that is not a file name: \"" + name + "\"");
        // The module names only the icon font, but a page can use it only through its style sheet,
        // so that one name publishes two files.
        std::vector<std::string> published{name};
        if (name == kIconFont)
            published.push_back(kIconStyleSheet);
        for (const std::string& file : published) {
            std::optional<std::string> bytes = resources.Read(file);
            if (!bytes)
                throw InputError(resources.Origin(), "the web resource " + file + " is missing");
            // The sheet is rewritten for the font's published name, as both files end up side by
            // side in the same folder.
            if (file == kIconStyleSheet)
                *bytes = RewriteIconStyleSheet(*bytes, kIconFont);
            files.emplace_back(file, std::move(*bytes));
            // The ending decides how the page refers to a file: ".js" and ".css" are linked in the
            // order the module named them, and others, such as the font, are copied only.
            if (EndsWith(file, ".js"))
                parts.scripts.push_back(file);
            else if (EndsWith(file, ".css"))
                parts.styleSheets.push_back(file);
        }
    }
    // Font families are the visitor's system fonts unless the resources hold
    // a file of that name.
    for (const std::string& name : Names(fontNames)) {
        // Unlike a resource, a font name that is no plain file name is no error: it is skipped
        // like a family without a file.
        std::optional<std::string> bytes = IsPlainFileName(name) ? resources.Read(name) : std::nullopt;
        if (bytes)
            files.emplace_back(name, std::move(*bytes));
    }

    // With the error code, a failure comes back as a value and can be raised as an InputError that
    // names the folder. A folder that already exists is not an error.
    std::error_code error;
    std::filesystem::create_directories(out, error);
    if (error)
        throw InputError(PathToUtf8(out), "cannot create the folder (" + error.message() + ")");
    for (const auto& [name, bytes] : files) {
        std::filesystem::path target = out / PathFromUtf8(name);
        WriteFileAtomically(target, bytes, PathToUtf8(target));
    }

    // The path is made absolute so that its meaning does not hang on the current directory, and it
    // ends in a separator so that a file name can be appended directly. The folder exists by now.
    object.CopyFiles(Utf8ToWide(PathToUtf8(std::filesystem::absolute(out))) + kSeparator, _T(""));

    // Special links are resolved before the markup is asked for; every link is
    // written back, changed or not, as a host does.
    SpecialLinkResolver resolver(object.m_docSiteStructure.m_root);
    int count = object.GetURLCount();
    for (int i = 0; i < count; ++i)
        object.SetURL(i, resolver.Resolve(object.GetURL(i)));

    parts.strHtml = object.GetHtml(_T(""));
    parts.strCSS = object.GetCSS();
    parts.strScript = object.GetDocumentReadyScript();
    // Where several media queries apply, the last rule wins: the widest come
    // first, so that the narrowest breakpoint that applies is the one seen.
    auto breakpoints = settings.breakpoints;
    // With widths 480 and 768, the 768 rule is written first; at 400 pixels both apply and the
    // later 480 rule wins. The sort is stable, so of two equal widths the one given last still
    // comes last.
    std::stable_sort(breakpoints.begin(), breakpoints.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    // The settings hold the identifier first and the width second, while the page needs only the
    // width with its rule: the identifier is used up in this call.
    for (const auto& [nBreakpoint, nMaxWidth] : breakpoints)
        parts.breakpointRules.emplace_back(nMaxWidth, object.GetBreakPointCSS(0, 0, nBreakpoint, 0));

    // Written last, when the scripts and style sheets it links to are already in the folder.
    std::filesystem::path page = out / "index.html";
    WriteFileAtomically(page, ComposePage(parts, settings.strName), PathToUtf8(page));
    return page;
}

namespace {

std::vector<std::pair<int32_t, int32_t>> ParseBreakpoints(const std::string& strList)
{
    // For "1:768,2:480" the result is (1, 768) and (2, 480), in the order given. An empty list or
    // a trailing comma leaves an entry without a colon and is refused.
    std::vector<std::pair<int32_t, int32_t>> breakpoints;
    size_t start = 0;
    for (;;) {
        size_t comma = strList.find(',', start);
        // At the last entry comma is npos; npos - start is still a huge count, which substr cuts
        // to the rest of the text.
        std::string entry = strList.substr(start, comma - start);
        size_t colon = entry.find(':');
        if (colon == std::string::npos)
            throw UsageError("--breakpoints: \"" + entry + "\" is not ID:MAXWIDTH");
        int32_t id = ParseInt32(entry.substr(0, colon), "--breakpoints: the ID");
        int32_t width = ParseInt32(entry.substr(colon + 1), "--breakpoints: MAXWIDTH");
        if (width < 0)
            throw UsageError("--breakpoints: MAXWIDTH must not be negative");
        breakpoints.emplace_back(id, width);
        if (comma == std::string::npos)
            return breakpoints;
        start = comma + 1;
    }
}

// The name becomes an element id and a CSS selector.
bool IsValidName(const std::string& strName)
{
    // Plain ranges instead of isalpha, whose answer depends on the locale and which is undefined
    // for negative char values.
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (strName.empty() || !letter(strName[0]))
        return false;
    for (char c : strName) {
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '_' && c != '-')
            return false;
    }
    return true;
}

void RunPublish(const Invocation& invocation, std::string& strStdout)
{
    // The options of this command are checked before the module is loaded, so a mistake in them is
    // reported without that work.
    const std::string* pOut = invocation.Find("--out");
    if (!pOut)
        throw UsageError("publish: missing --out DIR");
    const std::string* pName = invocation.Find("--name");
    std::string name = pName ? *pName : "tresslin1";
    if (!IsValidName(name))
        throw UsageError("--name: \"" + name + "\" is not a letter followed by letters, digits, _ and -");
    const std::string* pBreakpoints = invocation.Find("--breakpoints");
    auto breakpoints = pBreakpoints ? ParseBreakpoints(*pBreakpoints) : std::vector<std::pair<int32_t, int32_t>>();
    CheckHostOptions(invocation);

    // The label follows the name only when one was given: "--name shop" gives "shop", while the
    // default gives "Menu" and not "tresslin1".
    AccessibleSettings accessible{invocation.Has("--accessible"), pName ? name : "Menu", ""};
    if (const std::string* pCurrent = invocation.Find("--current")) {
        if (!accessible.bOn)
            throw UsageError("--current: only with --accessible");
        accessible.strCurrent = *pCurrent;
    }

    const std::string* pResources = invocation.Find("--resources");
    PublishSettings settings{
        PathFromUtf8(*pOut), name, breakpoints,
        pResources ? Resources::FromFolder(PathFromUtf8(*pResources)) : Resources::Default(), accessible,
    };
    // Declared before the menu and so destroyed after it, which keeps the module loaded while the
    // object it serves still exists.
    std::unique_ptr<Module> module = LoadModule(invocation);
    LoadedMenu menu = LoadMenuFile(*module, invocation.positionals[0]);
    ApplyHostOptions(*menu.object, invocation);
    // The path is added only when Publish returns, so a failed run does not report a page.
    strStdout += PathToUtf8(Publish(*menu.object, settings)) + "\n";
}

std::vector<OptionInfo> PublishOptions()
{
    std::vector<OptionInfo> options = {
        {"--out", "DIR", "the folder to publish into (created when missing); required"},
        {"--name", "NAME", "replaces \"$ID$\" (default tresslin1)"},
        {"--breakpoints", "ID:MAXWIDTH,...", "one GetBreakPointCSS rule per breakpoint, inside a media query of that maximum width"},
        {"--resources", "DIR", "a folder holding the web resources under their published names (default: "
                               "the installed resources folder; in the build tree, node_modules as the "
                               "source tree's package.json maps it)"},
        {"--accessible", nullptr, "adds the keyboard map, ARIA state and focus ring of the tool's own script, "
                                  "and a language, main landmark and heading to the page"},
        {"--current", "URL", "with --accessible: the page being published, marked and opened in the menu "
                             "(default: the site structure's current page)"},
    };
    // The shared host options are appended because an option missing from this list is rejected as
    // unknown when the command line is parsed.
    std::vector<OptionInfo> shared = HostOptions();
    options.insert(options.end(), shared.begin(), shared.end());
    return options;
}

} // namespace

// The option list is built while the program starts, so PublishOptions and what it calls must not
// depend on global objects of other source files being ready.
extern const CommandInfo kPublishCommand = {
    "publish", "MENU --out DIR", "publishes the menu as a page, DIR/index.html, and prints its path",
    "The host's road: SetPublishFolders, SetSiteStructure and SetID as the options\n"
    "say; IncludeResource and IncludeFonts, copying the named files into DIR;\n"
    "CopyFiles(DIR + separator, \"\"); every link read with GetURL and written back\n"
    "with SetURL, smartlink:// links resolved against the site's current page;\n"
    "GetHtml, GetCSS, GetDocumentReadyScript and the breakpoint rules, with every\n"
    "\"$ID$\" replaced by the name.",
    1, 1, PublishOptions(), RunPublish,
};
