// print MENU WHAT [ARG]: one text that the module returns, printed raw.
#include "framework/base/Array.h"
#include "framework/base/Convert.h"
#include "host/cli/Commands.h"
#include "host/files/NearestWord.h"
#include "host/files/HostError.h"
#include "host/module/MenuFile.h"

#include <algorithm>

namespace {

// Holds references only: RunPrint owns the module, the menu and the argument, and the context
// lasts just for the one call, so a print function must not keep it. The argument is empty for a
// WHAT that takes none.
struct PrintContext {
    const Module& module;
    COrvaneExtension& object;
    const std::string& strArgument;
};

std::string Utf8(const CString& text)
{
    return WideToUtf8(text);
}

std::string Lines(const CStringArray& names)
{
    // Each name is followed by LF, the last one included, so an empty list prints nothing at all.
    std::string out;
    for (int i = 0; i < names.GetSize(); ++i)
        out += Utf8(names.GetAt(i)) + "\n";
    return out;
}

// These three add no line end of their own; the text goes out just as the module returned it,
// apart from the conversion to UTF-8.
std::string PrintHtml(const PrintContext& c) { return Utf8(c.object.GetHtml(_T(""))); }
std::string PrintCss(const PrintContext& c) { return Utf8(c.object.GetCSS()); }
std::string PrintScript(const PrintContext& c) { return Utf8(c.object.GetDocumentReadyScript()); }

std::string PrintBreakpoint(const PrintContext& c)
{
    // RunPrint has already parsed this argument once to check it; it is parsed again because the
    // context carries it as text.
    return Utf8(c.object.GetBreakPointCSS(0, 0, ParseInt32(c.strArgument, "the breakpoint ID"), 0));
}

std::string PrintResources(const PrintContext& c)
{
    // The object fills the list passed to it, and Lines turns it into text; PrintFonts works the
    // same way.
    CStringArray names;
    c.object.IncludeResource(names);
    return Lines(names);
}

std::string PrintFonts(const PrintContext& c)
{
    CStringArray names;
    c.object.IncludeFonts(names);
    return Lines(names);
}

std::string PrintUrls(const PrintContext& c)
{
    std::string out;
    // Numbers start at 0 and are the indexes GetURL takes, parted from the link by a tab: a menu
    // with two links prints rows 0 and 1.
    int count = c.object.GetURLCount();
    for (int i = 0; i < count; ++i)
        out += std::to_string(i) + "\t" + Utf8(c.object.GetURL(i)) + "\n";
    return out;
}

std::string PrintRealUrl(const PrintContext& c)
{
    // Asked of the module, with the object passed along, unlike the other texts, which the object
    // returns itself. The line end is added here.
    return Utf8(c.module.GetRealURL(c.object, Utf8ToWide(c.strArgument))) + "\n";
}

// RunPrint looks up WHAT here and PrintWhatNames lists the same rows, so a new row is accepted and
// suggested at once; only the help text of kPrintCommand has to be extended by hand. A non-null
// pszArgument both demands the argument and names it in the error.
const struct {
    const char* pszWhat;
    const char* pszArgument; // null when the WHAT takes none
    std::string (*pfnPrint)(const PrintContext&);
} kTexts[] = {
    {"html", nullptr, PrintHtml},
    {"css", nullptr, PrintCss},
    {"script", nullptr, PrintScript},
    {"breakpoint", "ID", PrintBreakpoint},
    {"resources", nullptr, PrintResources},
    {"fonts", nullptr, PrintFonts},
    {"urls", nullptr, PrintUrls},
    {"real-url", "LINK", PrintRealUrl},
};

} // namespace

// Stands between two unnamed namespaces: it needs kTexts from the first, RunPrint in the second
// calls it, and it stays visible to other files itself.
std::vector<std::string> PrintWhatNames()
{
    std::vector<std::string> names;
    for (const auto& text : kTexts)
        names.push_back(text.pszWhat);
    return names;
}

namespace {

void RunPrint(const Invocation& invocation, std::string& strStdout)
{
    const std::vector<std::string>& words = invocation.positionals;
    const std::string& what = words[1];
    // Comparing a std::string with the row's name compares the characters, not the pointers, and
    // is case-sensitive. No match yields the end of the table, which must be ruled out before
    // pText is read.
    const auto* pText = std::find_if(std::begin(kTexts), std::end(kTexts),
                                     [&](const auto& text) { return what == text.pszWhat; });
    if (pText == std::end(kTexts))
        throw UsageError("print: unknown WHAT \"" + what + "\"" + DidYouMean(what, PrintWhatNames(), true) +
                         " (see tresslin print --help)");
    // The words are MENU, WHAT and perhaps ARG. "print menu.bin breakpoint" has two and lacks its
    // ID; "print menu.bin css x" has three where css takes none, and is refused below.
    if (pText->pszArgument && words.size() < 3)
        throw UsageError(std::string("print ") + what + ": missing " + pText->pszArgument);
    if (!pText->pszArgument && words.size() > 2)
        throw UsageError(std::string("print ") + what + ": unexpected argument \"" + words[2] + "\"");
    // A named copy, because the context keeps a reference to it until the print function returns.
    const std::string argument = words.size() > 2 ? words[2] : "";
    // Parsed just for its error, so that a bad ID is reported before the module and the menu are
    // loaded.
    if (what == "breakpoint")
        ParseInt32(argument, "the breakpoint ID");
    CheckHostOptions(invocation);

    std::unique_ptr<Module> module = LoadModule(invocation);
    LoadedMenu menu = LoadMenuFile(*module, words[0]);
    // Has to come after loading, which makes the object, and before printing, since the object is
    // to have its host state before it is asked for a text.
    ApplyHostOptions(*menu.object, invocation);
    strStdout += pText->pfnPrint(PrintContext{*module, *menu.object, argument});
}

} // namespace

// The counts 2, 3 leave ARG optional for the command as a whole; RunPrint decides per WHAT whether
// it must be there. It reads words[0] and words[1] unchecked, so the minimum must stay 2.
extern const CommandInfo kPrintCommand = {
    "print", "MENU WHAT [ARG]", "prints one part of the published menu",
    "WHAT is one of:\n"
    "  html             the menu's markup\n"
    "  css              its style sheet\n"
    "  script           the script that slides its sub-menus\n"
    "  breakpoint ID    the style rule of one breakpoint\n"
    "  resources        the web files the page links, one a line\n"
    "  fonts            the fonts the page links, one a line\n"
    "  urls             each link of the menu, numbered, one a line\n"
    "  real-url LINK    the address the menu writes for LINK\n"
    "The texts are the module's own: CR LF line ends, and \"$ID$\" where\n"
    "publishing puts the menu's name.\n"
    "\n"
    "Examples:\n"
    "  tresslin print menu.bin html\n"
    "  tresslin print menu.bin breakpoint 768",
    2, 3, HostOptions(), RunPrint,
};
