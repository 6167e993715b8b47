// The commands of the tool. Each is one CommandInfo, defined in the file that
// holds its handler and listed in the table of CommandTable.cpp.
#pragma once

#include "host/cli/CommandLine.h"
#include "host/module/ModuleLoader.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct CommandInfo {
    const char* pszName;
    const char* pszArguments; // "MENU WHAT [ARG]", for the usage line; "\n" between forms
    const char* pszSummary;   // one line for the list of commands
    const char* pszDetails;   // more lines for COMMAND --help, or null
    size_t nMinPositionals;
    size_t nMaxPositionals;
    std::vector<OptionInfo> options; // besides --module and --help, which every command takes
    // Runs the command; what it prints goes into strStdout, which the tool
    // writes out only when the command succeeds.
    void (*pfnRun)(const Invocation& invocation, std::string& strStdout);
};

// Every command, in the order the help lists them, and the options every
// command takes besides its own.
const std::vector<const CommandInfo*>& AllCommands();
std::vector<std::string> CommandNames();
const std::vector<OptionInfo>& CommonOptions();
// A command's own options and then the common ones.
std::vector<OptionInfo> OptionsOf(const CommandInfo& info);

// The help texts (HelpText.cpp), at most 80 columns wide: the list of every
// form of every command, and one command's.
std::string GeneralHelp();
std::string CommandHelp(const CommandInfo& info);
// The first form of the command's arguments, for a usage error.
std::string FirstForm(const CommandInfo& info);

// The WHAT words of print, for its messages and the shell completions.
std::vector<std::string> PrintWhatNames();

// The options of print, publish and draw that hand host state to the object.
// (A function, so that command tables in other files may use it while they
// are initialised.)
std::vector<OptionInfo> HostOptions();

// --force, for the commands whose output is binary.
OptionInfo ForceOption();
// Raises UsageError when strPath is "-" and standard output is a terminal,
// where the bytes of a record or a picture would drive it, unless --force.
void RefuseBinaryToTerminal(const Invocation& invocation, const std::string& strPath);

// The module that --module names, or the one beside the tool.
std::unique_ptr<Module> LoadModule(const Invocation& invocation);

// Hands the object what the host options say, in this order: SetPublishFolders
// (--folders), SetSiteStructure (--site), SetID (--id), LoadBreakpointData
// (--load-breakpoint). Raises InputError for a file that cannot be read and
// UsageError for a malformed number.
void ApplyHostOptions(COrvaneExtension& object, const Invocation& invocation);
// The same in two steps, for a host that makes several objects of one
// invocation: the files read and the numbers checked once, then handed to
// each object.
struct HostState {
    std::optional<CStringArray> folders;
    std::optional<CString> site;
    std::optional<int32_t> id;
    std::optional<int32_t> breakpoint;
};
HostState ReadHostOptions(const Invocation& invocation);
void ApplyHostState(COrvaneExtension& object, const HostState& state);
// Checks the numbers of the host options before anything is loaded.
void CheckHostOptions(const Invocation& invocation);

// The entry point: runs the command that the words name (the words after
// the program's name) and returns the exit status. Errors go to standard
// error as one line; strStdout is to be written only for status 0.
int RunTool(const std::vector<std::string>& words, std::string& strStdout);
