// The two ways a command of the host tool fails. Each carries the whole line
// that goes to standard error; main turns them into the exit status: 1 for a
// bad input (a file that cannot be read, a record or JSON that does not fit),
// 2 for a bad command line.
#pragma once

#include <stdexcept>
#include <string>
#include <system_error>

class InputError : public std::runtime_error {
public:
    // "menu.bin: the record ends early (at byte 57)"
    InputError(const std::string& strSource, const std::string& strProblem)
        : std::runtime_error(strSource + ": " + strProblem)
    {
    }
};

class UsageError : public std::runtime_error {
public:
    explicit UsageError(const std::string& strProblem) : std::runtime_error(strProblem) {}
};

// The C library's text for an errno value, as messages quote it.
inline std::string ErrnoText(int error)
{
    return std::generic_category().message(error);
}
