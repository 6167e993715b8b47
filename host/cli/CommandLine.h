// The command line of the tool: a command word, then positional arguments and
// options in any order. A word that starts with "-" and a digit is a number,
// not an option ("print MENU breakpoint -1", "--id -5"); "-" alone is a path
// (standard input); "--" ends the options. An option's value follows it as the
// next word or after "=" ("--id=5"). -o stands for --out and -q for --quiet.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct OptionInfo {
    const char* pszName;  // "--id"
    const char* pszValue; // placeholder of its value ("N"), or null for a flag
    const char* pszHelp;
};

struct Invocation {
    std::vector<std::string> positionals;
    std::map<std::string, std::string> options; // name to value ("" for a flag)

    bool Has(const char* pszName) const { return options.count(pszName) != 0; }
    // The option's value, or null when it was not given.
    const std::string* Find(const char* pszName) const;
};

// Sorts the words after the command into positionals and options; raises
// UsageError for an unknown option, a missing value or an option given twice.
Invocation ParseArguments(const std::vector<std::string>& words, const std::vector<OptionInfo>& options,
                          const std::string& strCommand);

// The long name of an option given by its short one ("-o" is "--out").
std::string LongOptionName(const std::string& strName);
// The short name of a long option ("-o" for "--out"), or null.
const char* ShortOptionName(const std::string& strName);

// True for "-" followed by a digit: a negative number, never an option.
bool IsNegativeNumber(const std::string& strWord);

// A decimal int32 ("-5", "768"); raises UsageError naming strWhat otherwise.
int32_t ParseInt32(const std::string& strText, const std::string& strWhat);
