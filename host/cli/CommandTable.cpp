// The command table, the help texts and the dispatch with its exit statuses.
#include "framework/base/Exceptions.h"
#include "host/cli/Commands.h"
#include "host/files/FileIO.h"
#include "host/files/HostError.h"
#include "host/files/NearestWord.h"

#include <cstdio>
#include <new>

// The commands, in the order --help lists them. To add one, define
//     extern const CommandInfo kDrawCommand = {"draw", ...};
// in a file of its own in host/ (host/CMakeLists.txt builds every host/*.cpp)
// and add its line, X(kDrawCommand), here.
#define TRESSLIN_COMMANDS(X) \
    X(kNewCommand)           \
    X(kExportCommand)        \
    X(kImportCommand)        \
    X(kPrintCommand)         \
    X(kSiteCommand)          \
    X(kPublishCommand)       \
    X(kDrawCommand)          \
    X(kEditCommand)          \
    X(kIconsCommand)         \
    X(kPagesCommand)         \
    X(kCompletionCommand)

// At namespace scope a const object is local to its file unless declared extern, so both these
// declarations and the definitions say extern. They stand outside the unnamed namespace, where
// they would name different objects.
#define TRESSLIN_DECLARE_COMMAND(command) extern const CommandInfo command;
TRESSLIN_COMMANDS(TRESSLIN_DECLARE_COMMAND)

namespace {

#define TRESSLIN_LIST_COMMAND(command) &command,
// Takes addresses only, so the order in which the files' globals are initialised does not matter
// here. The entries hold vectors and may not be built yet, so read through these pointers only
// once main runs.
const std::vector<const CommandInfo*> kCommands = {TRESSLIN_COMMANDS(TRESSLIN_LIST_COMMAND)};

} // namespace

const std::vector<const CommandInfo*>& AllCommands()
{
    return kCommands;
}

std::vector<std::string> CommandNames()
{
    std::vector<std::string> names;
    for (const CommandInfo* pInfo : kCommands)
        names.push_back(pInfo->pszName);
    return names;
}

const std::vector<OptionInfo>& CommonOptions()
{
    // Built on the first call and kept, so the returned reference stays valid. A null second field
    // marks an option that takes no value.
    static const std::vector<OptionInfo> options = {
        {"--module", "PATH", "the module to load (default: the one beside the tool); may also stand before the "
                             "command"},
        {"--help", nullptr, "shows this help"},
    };
    return options;
}

std::vector<OptionInfo> OptionsOf(const CommandInfo& info)
{
    // Works on a copy, so the table entry stays as it is. The order set here is also the order of
    // the options in the completion scripts.
    std::vector<OptionInfo> options = info.options;
    options.insert(options.end(), CommonOptions().begin(), CommonOptions().end());
    return options;
}

namespace {

const CommandInfo* FindCommand(const std::string& strName)
{
    for (const CommandInfo* pInfo : kCommands) {
        if (strName == pInfo->pszName)
            return pInfo;
    }
    return nullptr;
}

// True when --help stands among the options (before any "--").
bool AsksForHelp(const std::vector<std::string>& words)
{
    for (const std::string& word : words) {
        if (word == "--")
            return false;
        if (word == "--help")
            return true;
    }
    return false;
}

// Never returns without a match: both running a command and "help COMMAND" rely on the throw for
// unknown names.
const CommandInfo& CommandNamed(const std::string& strName)
{
    if (const CommandInfo* pInfo = FindCommand(strName))
        return *pInfo;
    // A leading option gets its own message: "tresslin --png a.png draw" is told that the command
    // comes first. A negative number such as -5 is no option and is reported as an unknown
    // command.
    if (!strName.empty() && strName[0] == '-' && !IsNegativeNumber(strName))
        throw UsageError("the command comes first, not the option " + strName + " (see tresslin --help)");
    throw UsageError("unknown command \"" + strName + "\"" + DidYouMean(strName, CommandNames(), true) +
                     " (see tresslin --help)");
}

// The global options that may stand before the command (--module PATH, as
// git -C does), moved behind it, where every command takes them.
std::vector<std::string> CommandFirst(const std::vector<std::string>& words)
{
    std::vector<std::string> global;
    size_t i = 0;
    // rfind with position 0 tests for a prefix. "--module=PATH" is one word and "--module PATH"
    // two; the loop takes either form, repeated or mixed, and stops at the first other word.
    while (i < words.size() && (words[i] == "--module" || words[i].rfind("--module=", 0) == 0)) {
        global.push_back(words[i]);
        // The increment steps past the option, so i then points at its value. The value is taken
        // whatever it looks like: in "--module draw", draw is the path.
        if (words[i++] == "--module") {
            if (i == words.size())
                throw UsageError("the option --module needs a value PATH (see tresslin --help)");
            global.push_back(words[i++]);
        }
    }
    std::vector<std::string> ordered(words.begin() + static_cast<std::ptrdiff_t>(i), words.end());
    // Also guards the insertion below, since begin() + 1 is not valid on an empty vector.
    if (!global.empty() && ordered.empty())
        throw UsageError("no command (see tresslin --help)");
    // Directly behind the command they come before any "--", so they still count as options:
    // "--module M draw menu.bin" becomes "draw --module M menu.bin".
    if (!global.empty())
        ordered.insert(ordered.begin() + 1, global.begin(), global.end());
    return ordered;
}

int Run(const std::vector<std::string>& givenWords, std::string& strStdout)
{
    const std::vector<std::string> words = CommandFirst(givenWords);
    // True only when no words were given at all; a lone --module PATH has already thrown in
    // CommandFirst.
    if (words.empty())
        throw UsageError("no command (see tresslin --help)");
    const std::string& command = words[0];
    if (command == "--help" || command == "-h" || (command == "help" && words.size() == 1)) {
        strStdout += GeneralHelp();
        return 0;
    }
    if (command == "help") {
        if (words.size() > 2)
            throw UsageError("help: unexpected argument \"" + words[2] + "\" (usage: tresslin help [COMMAND])");
        // A bare "help" was answered above, so words[1] exists here.
        strStdout += CommandHelp(CommandNamed(words[1]));
        return 0;
    }
    if (command == "--version" || command == "-V") {
        if (words.size() > 1)
            throw UsageError(command + ": unexpected argument \"" + words[1] + "\" (usage: tresslin --version)");
        strStdout += "tresslin " TRESSLIN_VERSION "\n";
        return 0;
    }
    // The name is resolved before --help is looked for, so an unknown command with --help is still
    // an error.
    const CommandInfo* pInfo = &CommandNamed(command);
    std::vector<std::string> rest(words.begin() + 1, words.end());
    // Comes before parsing and counting, so "draw --help" works without its MENU.
    if (AsksForHelp(rest)) {
        strStdout += CommandHelp(*pInfo);
        return 0;
    }
    Invocation invocation = ParseArguments(rest, OptionsOf(*pInfo), command);
    const size_t count = invocation.positionals.size();
    const std::string usage = std::string(" (usage: tresslin ") + pInfo->pszName + " " + FirstForm(*pInfo) + ")";
    if (count < pInfo->nMinPositionals)
        throw UsageError(command + ": missing arguments" + usage);
    // The index nMaxPositionals is that of the first surplus argument: with a maximum of 1 and the
    // arguments "a b", the message names "b".
    if (count > pInfo->nMaxPositionals)
        throw UsageError(command + ": unexpected argument \"" + invocation.positionals[pInfo->nMaxPositionals] + "\"" + usage);
    pInfo->pfnRun(invocation, strStdout);
    return 0;
}

void ReportError(const std::string& strLine)
{
    // The newline is added after the escaping, so that EscapeControls does not see it.
    std::string line = EscapeControls(strLine) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

void ReportOutOfMemory()
{
    const std::string& source = CurrentSource();
    ReportError(source.empty() ? "tresslin: out of memory" : source + ": out of memory");
}

} // namespace

int RunTool(const std::vector<std::string>& words, std::string& strStdout)
{
    // Specific types stand before general ones, since the first matching handler wins:
    // std::bad_alloc is a std::exception and would otherwise lose its own message. UsageError
    // returns 2 at once, the other handlers fall through to 1. On failure strStdout may already
    // hold text.
    try {
        return Run(words, strStdout);
    } catch (const UsageError& e) {
        ReportError(std::string("tresslin: ") + e.what());
        return 2;
    } catch (const InputError& e) {
        ReportError(e.what());
    } catch (const CMemoryException&) {
        ReportOutOfMemory();
    } catch (const CException& e) {
        ReportError(std::string("tresslin: ") + e.What());
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory();
    } catch (const std::exception& e) {
        ReportError(std::string("tresslin: ") + e.what());
    }
    return 1;
}
