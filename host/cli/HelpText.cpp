// The help texts: the list of commands and each command's usage, options and
// examples, wrapped to 80 columns.
#include "host/cli/Commands.h"

#include <string_view>

namespace {

constexpr size_t kWidth = 80;

// Appends "  HEAD" and then TEXT from column nIndent, wrapped at word ends
// to kWidth; a head too wide for its column stands on a line of its own.
void AppendColumns(std::string& out, std::string_view head, std::string_view text, size_t nIndent)
{
    // Two leading spaces count towards the column, so "--name NAME" (11 characters) ends at column
    // 13 and, with nIndent 26, is followed by 13 spaces.
    out += "  ";
    out += head;
    size_t column = 2 + head.size();
    // Without text the line ends right after the head, with no padding; GeneralHelp counts on this
    // for the forms that carry no summary.
    if (text.empty()) {
        out += '\n';
        return;
    }
    // At least two spaces must part head and text. With nIndent 30 a head of 26 characters ends at
    // column 28 and stays; one of 27 ends at 29, so the text starts on the next line. Column 0
    // then makes the padding below span the full indent, and keeps nIndent - column from wrapping
    // below zero.
    if (column + 2 > nIndent) {
        out += '\n';
        column = 0;
    }
    out.append(nIndent - column, ' ');
    column = nIndent;
    while (!text.empty()) {
        size_t end = text.find(' ');
        std::string_view word = text.substr(0, end);
        // The last word has no space after it, so end is npos and text must be emptied by hand:
        // npos + 1 wraps to 0, substr(0) would return the same word and the loop would never end.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // A column beyond nIndent means the line already holds a word. Testing it first lets a
        // word too long for any line stand alone instead of leaving a blank line before it. The 1
        // is the joining space: from column 70 a word of 9 fills the line to exactly 80, one of 10
        // wraps.
        if (column > nIndent && column + 1 + word.size() > kWidth) {
            out += '\n';
            out.append(nIndent, ' ');
            column = nIndent;
        } else if (column > nIndent) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
    }
    out += '\n';
}

// The forms of a command's arguments, one a line.
std::vector<std::string> Forms(const CommandInfo& info)
{
    // The result has at least one entry: empty arguments give one empty form, which is why
    // FirstForm can take front() unchecked. The arguments of publish hold one line break and give
    // two forms. pszArguments must not be null, as a string_view is built from it.
    std::vector<std::string> forms;
    std::string_view rest = info.pszArguments;
    for (;;) {
        const size_t end = rest.find('\n');
        forms.emplace_back(rest.substr(0, end));
        if (end == std::string_view::npos)
            return forms;
        rest.remove_prefix(end + 1);
    }
}

std::string Joined(const char* pszName, const std::string& strForm)
{
    // An empty form adds nothing, so the name is not left with a trailing space.
    return strForm.empty() ? pszName : std::string(pszName) + " " + strForm;
}

} // namespace

std::string FirstForm(const CommandInfo& info)
{
    return Forms(info).front();
}

std::string GeneralHelp()
{
    std::string out = "Usage: tresslin COMMAND [ARGUMENTS] [OPTIONS]\n"
                      "Makes the vertical navigation menus of Tresslin, turns them into JSON and\n"
                      "back, and publishes them into a page or into every page of a site.\n\n"
                      "Commands:\n";
    // A command's further forms stand below its first, with its summary.
    for (const CommandInfo* pInfo : AllCommands()) {
        const std::vector<std::string> forms = Forms(*pInfo);
        // Only the last form is given the summary: for publish, form 0 of 2 gets an empty text and
        // form 1 gets the summary beside it.
        for (size_t i = 0; i < forms.size(); ++i)
            AppendColumns(out, Joined(pInfo->pszName, forms[i]), i + 1 == forms.size() ? pInfo->pszSummary : "", 30);
    }
    // These rows are added by hand, outside the AllCommands() loop, and must use the same indent
    // of 30 to line up with it.
    AppendColumns(out, "help [COMMAND]", "shows this list, or a command's help", 30);
    AppendColumns(out, "--version, -V", "prints the version", 30);
    out += "\nA MENU is a menu file, the binary record the page builder stores; JSON is\n"
           "its text form (tresslin export shows it). A path of - reads standard\n"
           "input or writes standard output. Every command takes --module PATH and\n"
           "--help; tresslin help COMMAND shows a command's options and examples.\n"
           "Exit status: 0 on success, 1 for a bad input, 2 for a bad command line.\n"
           "\nExamples:\n"
           "  tresslin new menu.bin\n"
           "  tresslin export menu.bin > menu.json\n"
           "  tresslin import menu.json menu.bin\n"
           "  tresslin publish menu.bin -o site --accessible\n";
    return out;
}

std::string CommandHelp(const CommandInfo& info)
{
    std::string out;
    bool first = true;
    for (const std::string& form : Forms(info)) {
        // Seven spaces match the width of "Usage: ", so further forms line up under the first.
        out += std::string(first ? "Usage: " : "       ") + "tresslin " + Joined(info.pszName, form) + " [OPTIONS]\n";
        first = false;
    }
    std::string summary = info.pszSummary;
    // Only a to z are changed, by plain arithmetic and without the locale. An empty summary is
    // harmless here: index 0 is then the terminating NUL, which is written back unchanged.
    summary[0] = static_cast<char>(summary[0] >= 'a' && summary[0] <= 'z' ? summary[0] - 'a' + 'A' : summary[0]);
    out += summary + ".\n";
    if (info.pszDetails)
        out += std::string("\n") + info.pszDetails + "\n";
    out += "\nOptions:\n";
    for (const OptionInfo& option : OptionsOf(info)) {
        // The short name is looked up by the bare long name, so the value has to be added after
        // it; the parts end up as short name, long name, value.
        std::string head = option.pszName;
        if (const char* pszShort = ShortOptionName(head))
            head = std::string(pszShort) + ", " + head;
        if (option.pszValue)
            head += std::string(" ") + option.pszValue;
        // "--breakpoints ID:MAXWIDTH,..." has 29 characters, too wide for column 26, so its help
        // starts on the line below.
        AppendColumns(out, head, option.pszHelp, 26);
    }
    return out;
}
