// completion bash|zsh|fish: the shells' completion scripts, written from the
// command table, so that they offer exactly the commands and options the tool
// takes.
#include "host/cli/Commands.h"
#include "host/files/HostError.h"
#include "host/files/NearestWord.h"

#include <string_view>

namespace {

// What a value or a positional argument is, by its placeholder: a folder, a
// file of a kind (by its usual suffix, "" for any), or a word of a list.
enum class ArgumentKind { none, folder, file, json, xml, what, command, shell };

// Matches exactly, so brackets must be off before the call. A placeholder not listed here, such as
// W or N, gives none, for which the scripts offer nothing. A new placeholder that should complete
// needs its line here.
ArgumentKind KindOf(std::string_view placeholder)
{
    if (placeholder == "DIR" || placeholder == "SRC")
        return ArgumentKind::folder;
    if (placeholder == "MENU" || placeholder == "FILE" || placeholder == "PATH")
        return ArgumentKind::file;
    if (placeholder == "JSON")
        return ArgumentKind::json;
    if (placeholder == "XML")
        return ArgumentKind::xml;
    if (placeholder == "WHAT")
        return ArgumentKind::what;
    if (placeholder == "COMMAND")
        return ArgumentKind::command;
    if (placeholder == "SHELL")
        return ArgumentKind::shell;
    return ArgumentKind::none;
}

// The placeholders of the positional arguments of a command's first form
// ("MENU WHAT [ARG]" gives MENU, WHAT, ARG).
std::vector<std::string> Positionals(const CommandInfo& info)
{
    std::vector<std::string> names;
    std::string_view rest = info.pszArguments;
    // Without a newline find gives npos and substr keeps the whole text. "MENU --png FILE\nMENU
    // --min-size" is cut to "MENU --png FILE".
    rest = rest.substr(0, rest.find('\n'));
    bool value = false; // the word after an option is its value
    while (!rest.empty()) {
        const size_t end = rest.find(' ');
        std::string_view word = rest.substr(0, end);
        // The last word needs its own case: npos + 1 wraps to 0, which would leave rest unchanged
        // and the loop endless.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        // The word after an option is skipped, so "MENU --png FILE" gives only MENU. A form must
        // therefore not put a positional argument right behind an option that takes no value.
        if (word.rfind("--", 0) == 0) {
            value = true;
            continue;
        }
        if (!value) {
            // front() needs a word that is not empty, so the forms must separate their words by
            // exactly one space. "[ARG]" loses its first and last character.
            if (word.front() == '[')
                word = word.substr(1, word.size() - 2);
            names.emplace_back(word);
        }
        value = false;
    }
    return names;
}

// Joins with single spaces; an empty list gives "", which callers take to mean that there is
// nothing to offer.
std::string Words(const std::vector<std::string>& words)
{
    std::string out;
    for (const std::string& word : words)
        out += (out.empty() ? "" : " ") + word;
    return out;
}

// The words an argument of that kind is one of, or "" for the other kinds.
std::string WordsOf(ArgumentKind kind)
{
    switch (kind) {
    case ArgumentKind::what: return Words(PrintWhatNames());
    case ArgumentKind::command: return Words(CommandNames());
    case ArgumentKind::shell: return "bash zsh fish";
    default: return "";
    }
}

// The shell words that complete an argument of that kind, for bash.
std::string BashCompletion(ArgumentKind kind)
{
    switch (kind) {
    case ArgumentKind::folder: return "_tresslin_files -d";
    case ArgumentKind::file: return "_tresslin_files -f";
    // compgen -X drops the names that match the pattern, and the leading "!" reverses that: only
    // names ending in .json, in upper or lower case, remain.
    case ArgumentKind::json: return "_tresslin_files -f '!*.[jJ][sS][oO][nN]'";
    case ArgumentKind::xml: return "_tresslin_files -f '!*.[xX][mM][lL]'";
    default: break;
    }
    const std::string words = WordsOf(kind);
    // The ":" is the shell's command that does nothing. It is needed because BashCommandCase puts
    // "; return" behind this text, and a branch starting with a semicolon is a syntax error. The
    // words stand in single quotes, so none may contain one.
    return words.empty() ? ":" : "_tresslin_words '" + words + "'";
}

// One command's branch of the bash script's "case $command": what its
// options' values complete to, its options, and its positional arguments.
std::string BashCommandCase(const CommandInfo& info)
{
    std::string out;
    std::vector<std::string> flags;
    out += std::string("    ") + info.pszName + ")\n";
    // The first part of the branch looks at the word before the cursor. If that is an option with
    // a value, the script completes the value and returns before it comes to options or positional
    // arguments.
    out += "        case $prev in\n";
    for (const OptionInfo& option : OptionsOf(info)) {
        flags.push_back(option.pszName);
        if (const char* pszShort = ShortOptionName(option.pszName))
            flags.push_back(pszShort);
        // An option without a value gets no pattern here, so the word after it completes like any
        // other.
        if (!option.pszValue)
            continue;
        const char* pszShort = ShortOptionName(option.pszName);
        out += std::string("        ") + option.pszName + (pszShort ? std::string("|") + pszShort : "") + ") " +
               BashCompletion(KindOf(option.pszValue)) + "; return ;;\n";
    }
    out += "        esac\n";
    out += "        options='" + Words(flags) + "'\n";
    // Names joined by "|", long and short. The script puts a bar at either end and searches for
    // "|name|", so that only whole names match. It uses this to skip option values when it counts
    // arguments.
    std::string valued;
    for (const OptionInfo& option : OptionsOf(info)) {
        if (option.pszValue)
            valued += std::string(valued.empty() ? "" : "|") + option.pszName +
                      (ShortOptionName(option.pszName) ? std::string("|") + ShortOptionName(option.pszName) : "");
    }
    out += "        valued='" + valued + "'\n";
    // The placeholders themselves are passed on, separated by spaces, and the script splits them
    // into an array: "MENU WHAT [ARG]" gives kinds='MENU WHAT ARG'.
    std::vector<std::string> kinds;
    for (const std::string& positional : Positionals(info))
        kinds.push_back(positional);
    out += "        kinds='" + Words(kinds) + "'\n";
    out += "        ;;\n";
    return out;
}

std::string BashScript()
{
    // Word lists split at any blank but file names only at newlines, so that a path with spaces
    // stays one candidate. The loop leaves i at the command's index, from which the later part
    // counts the arguments. A word --module=PATH falls under "-*" and, unlike --module, takes no
    // second word with it.
    std::string out =
        "# bash completion for tresslin (tresslin completion bash)\n"
        "_tresslin_words() {\n"
        "    local IFS=$' \\t\\n'\n"
        "    COMPREPLY=($(compgen -W \"$1\" -- \"$cur\"))\n"
        "}\n"
        "# -d: folders; -f [PATTERN]: files (those PATTERN does not exclude) and folders\n"
        "_tresslin_files() {\n"
        "    local IFS=$'\\n'\n"
        "    compopt -o filenames 2>/dev/null\n"
        "    if [[ $1 == -d ]]; then\n"
        "        COMPREPLY=($(compgen -d -- \"$cur\"))\n"
        "    elif [[ -n $2 ]]; then\n"
        "        COMPREPLY=($(compgen -f -X \"$2\" -- \"$cur\") $(compgen -d -- \"$cur\"))\n"
        "    else\n"
        "        COMPREPLY=($(compgen -f -- \"$cur\"))\n"
        "    fi\n"
        "}\n"
        "_tresslin() {\n"
        "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
        "    local i command= count=0\n"
        "    COMPREPLY=()\n"
        "    # The command is the first word that is neither an option nor --module's value.\n"
        "    for ((i = 1; i < COMP_CWORD; i++)); do\n"
        "        case ${COMP_WORDS[i]} in\n"
        "        --module) ((i++)) ;;\n"
        "        -*) ;;\n"
        "        *) command=${COMP_WORDS[i]}; break ;;\n"
        "        esac\n"
        "    done\n"
        "    if [[ -z $command ]]; then\n"
        "        case $prev in --module) _tresslin_files -f; return ;; esac\n"
        "        _tresslin_words '" + Words(CommandNames()) + " help --help --version -V --module'\n"
        "        return\n"
        "    fi\n"
        "    local options= valued= kinds=\n"
        "    case $command in\n";
    // Each branch either returns with a value's candidates or sets options, valued and kinds for
    // the common part that follows.
    for (const CommandInfo* pInfo : AllCommands())
        out += BashCommandCase(*pInfo);
    // The order of the patterns matters: "-" and negative numbers count as arguments and must come
    // before the option patterns. "-*=*" carries its own value, so it must not set skip. In "draw
    // --width 300 menu.bin" 300 is skipped and menu.bin makes count 1; draw has no kind[1], so
    // nothing is offered for the next word.
    out += "    help) _tresslin_words '" + Words(CommandNames()) + "'; return ;;\n"
           "    *) return ;;\n"
           "    esac\n"
           "    if [[ $cur == -* ]]; then\n"
           "        _tresslin_words \"$options\"\n"
           "        return\n"
           "    fi\n"
           "    # Which positional argument this is: words after the command that are\n"
           "    # neither options nor their values.\n"
           "    local j skip=\n"
           "    for ((j = i + 1; j < COMP_CWORD; j++)); do\n"
           "        if [[ -n $skip ]]; then skip=; continue; fi\n"
           "        case ${COMP_WORDS[j]} in\n"
           "        -|-[0-9]*) ((count++)) ;;\n"
           "        -*=*) ;;\n"
           "        -*) [[ \"|$valued|\" == *\"|${COMP_WORDS[j]}|\"* ]] && skip=1 ;;\n"
           "        *) ((count++)) ;;\n"
           "        esac\n"
           "    done\n"
           "    local kind\n"
           "    read -r -a kind <<<\"$kinds\"\n"
           "    case ${kind[count]} in\n";
    // The placeholders the bash script completes as positional arguments. One that is missing here
    // gets no candidates there, even if KindOf knows it.
    for (const char* pszKind : {"MENU", "JSON", "XML", "WHAT", "SHELL"})
        out += std::string("    ") + pszKind + ") " + BashCompletion(KindOf(pszKind)) + " ;;\n";
    out += "    esac\n"
           "}\n"
           "complete -F _tresslin tresslin\n";
    return out;
}

// zsh and fish quote descriptions in single quotes.
std::string Quoted(std::string_view text)
{
    std::string out = "'";
    // A quote cannot be escaped inside single quotes, so each one closes the string, adds an
    // escaped quote and opens it again: it's becomes 'it'\''s'.
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string ZshAction(ArgumentKind kind)
{
    switch (kind) {
    case ArgumentKind::folder: return "_files -/";
    case ArgumentKind::file: return "_files";
    case ArgumentKind::json: return "_files -g \"*.(#i)json(-.)\"";
    case ArgumentKind::xml: return "_files -g \"*.(#i)xml(-.)\"";
    default: break;
    }
    const std::string words = WordsOf(kind);
    // To _arguments a single space as the action means that a value is expected but none can be
    // offered. Words in parentheses are the candidates themselves.
    return words.empty() ? " " : "(" + words + ")";
}

// zsh's _arguments brackets a description; brackets inside one are escaped.
std::string ZshDescription(std::string_view text)
{
    std::string out;
    for (char c : text) {
        // A colon separates the fields of a specification, so it is escaped too, and so is the
        // backslash, which would otherwise escape what follows it.
        if (c == '[' || c == ']' || c == ':' || c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}

std::string ZshScript()
{
    // "#compdef" has to be the first line, since zsh's completion system reads it there to tie the
    // file to the command.
    std::string out = "#compdef tresslin\n"
                      "# zsh completion for tresslin (tresslin completion zsh)\n"
                      "_tresslin() {\n"
                      "  local -a commands\n"
                      "  commands=(\n";
    for (const CommandInfo* pInfo : AllCommands())
        out += "    " + Quoted(std::string(pInfo->pszName) + ":" + pInfo->pszSummary) + "\n";
    // zsh counts from 1, so words[2] is the first word after the tool's name. For "tresslin
    // --module M draw x" i ends at 4; the shift by 3 makes draw the first word, and CURRENT drops
    // from 5 to 2. _arguments then sees the command as if it had been called by itself.
    out += "    'help:shows the list of commands, or a command'\\''s help'\n"
           "  )\n"
           "  local i=2\n"
           "  while [[ ${words[i]} == --module* ]]; do\n"
           "    [[ ${words[i]} == --module ]] && ((i++))\n"
           "    ((i++))\n"
           "  done\n"
           "  if (( CURRENT <= i )); then\n"
           "    if [[ ${words[CURRENT-1]} == --module ]]; then _files; return; fi\n"
           "    _describe -t commands 'tresslin command' commands\n"
           "    return\n"
           "  fi\n"
           "  local command=${words[i]}\n"
           "  shift $((i - 1)) words\n"
           "  (( CURRENT -= i - 1 ))\n"
           "  case $command in\n";
    for (const CommandInfo* pInfo : AllCommands()) {
        out += std::string("  ") + pInfo->pszName + ")\n    _arguments -s";
        for (const OptionInfo& option : OptionsOf(*pInfo)) {
            const char* pszShort = ShortOptionName(option.pszName);
            std::string forms = pszShort ? std::string("{") + pszShort + "," + option.pszName + "}" : option.pszName;
            std::string text = "[" + ZshDescription(option.pszHelp) + "]";
            if (option.pszValue)
                text += ":" + std::string(option.pszValue) + ":" + ZshAction(KindOf(option.pszValue));
            // The backslash and newline come before each specification, so the last one ends the
            // command without a dangling continuation. With a short name the braces stay outside
            // the quotes, where zsh expands them into one specification for each spelling; in
            // quotes they would be plain text.
            out += " \\\n      " + (pszShort ? forms + Quoted(text) : Quoted(forms + text));
        }
        // _arguments numbers positional arguments from 1, not counting the command: "MENU WHAT"
        // gives '1:MENU:...' and '2:WHAT:...'.
        int n = 1;
        for (const std::string& positional : Positionals(*pInfo))
            out += " \\\n      " + Quoted(std::to_string(n++) + ":" + positional + ":" + ZshAction(KindOf(positional)));
        out += "\n    ;;\n";
    }
    // The closing call runs the function when zsh first loads the file; without it the first
    // completion would only define the function.
    out += "  help) _describe -t commands 'tresslin command' commands ;;\n"
           "  esac\n"
           "}\n"
           "_tresslin \"$@\"\n";
    return out;
}

// Each result must begin with " -r" (a value is required), because FishScript cuts off exactly
// these three characters for positional arguments.
std::string FishArguments(ArgumentKind kind)
{
    switch (kind) {
    case ArgumentKind::folder: return " -r -f -a '(__fish_complete_directories)'";
    case ArgumentKind::file: return " -r -F";
    case ArgumentKind::json: return " -r -f -a '(__fish_complete_suffix .json)'";
    case ArgumentKind::xml: return " -r -f -a '(__fish_complete_suffix .xml)'";
    default: break;
    }
    const std::string words = WordsOf(kind);
    return words.empty() ? " -r -f" : " -r -f -a " + Quoted(words);
}

std::string FishScript()
{
    // The first rule turns file names off for the whole tool, so a rule that wants them says -F.
    // The condition __fish_use_subcommand holds until a command has been typed.
    std::string out = "# fish completion for tresslin (tresslin completion fish)\n"
                      "complete -c tresslin -f\n"
                      "complete -c tresslin -n '__fish_use_subcommand' -l module -r -F -d 'the module to load'\n"
                      "complete -c tresslin -n '__fish_use_subcommand' -l help -d 'shows the list of commands'\n"
                      "complete -c tresslin -n '__fish_use_subcommand' -l version -s V -d 'prints the version'\n";
    for (const CommandInfo* pInfo : AllCommands())
        out += "complete -c tresslin -n '__fish_use_subcommand' -a " + std::string(pInfo->pszName) + " -d " +
               Quoted(pInfo->pszSummary) + "\n";
    out += "complete -c tresslin -n '__fish_use_subcommand' -a help -d 'shows a command'\\''s help'\n"
           "complete -c tresslin -n '__fish_seen_subcommand_from help' -a " + Quoted(Words(CommandNames())) + "\n";
    for (const CommandInfo* pInfo : AllCommands()) {
        const std::string when = " -n '__fish_seen_subcommand_from " + std::string(pInfo->pszName) + "'";
        for (const OptionInfo& option : OptionsOf(*pInfo)) {
            const char* pszShort = ShortOptionName(option.pszName);
            // fish wants names without dashes: + 2 drops "--" and + 1 drops "-", so "--width"
            // becomes "-l width". Option names in the tables must therefore begin with exactly
            // these dashes.
            out += "complete -c tresslin" + when + " -l " + std::string(option.pszName + 2) +
                   (pszShort ? std::string(" -s ") + (pszShort + 1) : "") +
                   (option.pszValue ? FishArguments(KindOf(option.pszValue)) : "") + " -d " + Quoted(option.pszHelp) +
                   "\n";
        }
        const std::vector<std::string> positionals = Positionals(*pInfo);
        // These rules carry no word position, so only the first positional argument's kind is
        // used, and it is offered wherever an argument may stand after the command.
        if (!positionals.empty()) {
            const ArgumentKind kind = KindOf(positionals.front());
            // Without " -r", which belongs to options, SHELL gives " -f -a 'bash zsh fish'".
            out += "complete -c tresslin" + when + (kind == ArgumentKind::file ? std::string(" -F") : FishArguments(kind).substr(3)) + "\n";
        }
    }
    return out;
}

void RunCompletion(const Invocation& invocation, std::string& strStdout)
{
    // The entry below sets both limits to 1 and Run checks them before the call, so there is
    // exactly one element. A new shell needs a branch here, a place in the suggestions and the
    // message, and its name in WordsOf.
    const std::string& shell = invocation.positionals[0];
    if (shell == "bash")
        strStdout += BashScript();
    else if (shell == "zsh")
        strStdout += ZshScript();
    else if (shell == "fish")
        strStdout += FishScript();
    else
        throw UsageError("completion: unknown shell \"" + shell + "\"" +
                         DidYouMean(shell, {"bash", "zsh", "fish"}, true) + " (one of bash, zsh, fish)");
}

} // namespace

extern const CommandInfo kCompletionCommand = {
    "completion", "SHELL", "prints the completion script of bash, zsh or fish",
    "The packages install these where the shells look; from an unpacked\n"
    "archive, load one by hand.\n"
    "\n"
    "Examples:\n"
    "  source <(tresslin completion bash)\n"
    "  tresslin completion fish > ~/.config/fish/completions/tresslin.fish",
    1, 1, {}, RunCompletion,
};
