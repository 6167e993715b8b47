// Tests of the host tool drive the built executable as a child process, in a
// folder of each test's own, and look at its exit status and its output.
#pragma once

#include "RunProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

class HostToolTest : public ::testing::Test {
public:
    HostToolTest();
    ~HostToolTest() override;

    // Runs the tool beside the test executable in the test's folder, with
    // the bytes of input as standard input.
    ProcessResult Run(const std::vector<std::string>& args, const std::string& input = "") const;

    void Write(const std::string& strName, const std::string& bytes) const;
    std::string Read(const std::string& strName) const;
    bool Exists(const std::string& strName) const;
    // The names in the test's folder, sorted.
    std::vector<std::string> Files() const;

    std::filesystem::path m_dir;
};

// Every href of a page, in order.
std::vector<std::string> Links(const std::string& page);

// A run that succeeded without a word on standard error.
#define EXPECT_SUCCESS(result)                 \
    do {                                       \
        const ProcessResult& r_ = (result);    \
        EXPECT_EQ(r_.nExitCode, 0) << r_.err;  \
        EXPECT_EQ(r_.err, "");                 \
    } while (0)

// A failed run: the status, the one line on standard error, nothing on
// standard output.
#define EXPECT_FAILURE(result, status, line)   \
    do {                                       \
        const ProcessResult& r_ = (result);    \
        EXPECT_EQ(r_.nExitCode, status);       \
        EXPECT_EQ(r_.err, std::string(line) + "\n"); \
        EXPECT_EQ(r_.out, "");                 \
    } while (0)

// Text as UTF-8 bytes from a u8 literal.
inline std::string U8Bytes(const char8_t* text)
{
    return reinterpret_cast<const char*>(text);
}
