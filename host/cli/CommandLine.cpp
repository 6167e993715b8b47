/*
 * Splits the words of a command into positionals and options and checks them against the options
 * the command declares. ParseArguments stores each option under its long name, so lookups through
 * Invocation need only that spelling. Mistakes are raised as UsageError.
 */
#include "host/cli/CommandLine.h"

#include "host/files/HostError.h"
#include "host/files/NearestWord.h"

#include <charconv>
#include <utility>

// The pointer leads into the map and holds only as long as the Invocation does. A flag that was
// given yields an empty string, not null.
const std::string* Invocation::Find(const char* pszName) const
{
    auto it = options.find(pszName);
    return it == options.end() ? nullptr : &it->second;
}

bool IsNegativeNumber(const std::string& strWord)
{
    // "-5" is a number; "-", "-x" and "-.5" are not.
    return strWord.size() >= 2 && strWord[0] == '-' && strWord[1] >= '0' && strWord[1] <= '9';
}

namespace {

// The short forms, as other tools have them.
constexpr std::pair<const char*, const char*> kShortOptions[] = {{"-o", "--out"}, {"-q", "--quiet"}};

} // namespace

std::string LongOptionName(const std::string& strName)
{
    for (const auto& [pszShort, pszLong] : kShortOptions) {
        if (strName == pszShort)
            return pszLong;
    }
    return strName;
}

const char* ShortOptionName(const std::string& strName)
{
    for (const auto& [pszShort, pszLong] : kShortOptions) {
        if (strName == pszLong)
            return pszShort;
    }
    return nullptr;
}

Invocation ParseArguments(const std::vector<std::string>& words, const std::vector<OptionInfo>& options,
                          const std::string& strCommand)
{
    const std::string seeHelp = " (see tresslin " + strCommand + " --help)";
    Invocation invocation;
    bool optionsEnded = false;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // "-" is too short to be an option and so becomes a positional. After "--" every word
        // does, even a second "--".
        if (optionsEnded || word.size() < 2 || word[0] != '-' || IsNegativeNumber(word)) {
            invocation.positionals.push_back(word);
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        // Without "=" the position is npos and substr takes the whole word. "-o=site" becomes the
        // name "--out" with the value "site".
        size_t equals = word.find('=');
        std::string name = LongOptionName(word.substr(0, equals));
        const OptionInfo* pOption = nullptr;
        std::vector<std::string> names;
        for (const OptionInfo& option : options) {
            names.push_back(option.pszName);
            if (name == option.pszName)
                pOption = &option;
        }
        if (!pOption)
            throw UsageError("unknown option " + name + DidYouMean(name, names) + seeHelp);
        std::string value;
        if (!pOption->pszValue) {
            if (equals != std::string::npos)
                throw UsageError("the option " + name + " takes no value" + seeHelp);
        } else if (equals != std::string::npos) {
            value = word.substr(equals + 1);
        } else if (i + 1 < words.size()) {
            // The next word is taken whatever it looks like, which is what lets "--id -5" work;
            // advancing i keeps it from being read again.
            value = words[++i];
        } else {
            throw UsageError("the option " + name + " needs a value " + pOption->pszValue + seeHelp);
        }
        // emplace does not replace an existing entry but reports it. As names are already long
        // here, "-o a --out b" counts as given twice.
        if (!invocation.options.emplace(name, value).second)
            throw UsageError("the option " + name + " is given twice" + seeHelp);
    }
    return invocation;
}

int32_t ParseInt32(const std::string& strText, const std::string& strWhat)
{
    int32_t value = 0;
    const char* first = strText.data();
    const char* last = first + strText.size();
    // from_chars accepts neither leading spaces nor "+", and reports a value out of range as an
    // error. It stops at the first character that does not fit, so "5px" is caught by comparing
    // end with last.
    auto [end, error] = std::from_chars(first, last, value);
    if (strText.empty() || error != std::errc() || end != last)
        throw UsageError(strWhat + " must be a whole number from -2147483648 to 2147483647, not \"" + strText + "\"");
    return value;
}
