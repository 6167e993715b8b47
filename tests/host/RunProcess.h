// Runs a program as a child process and collects what it prints. The standard
// streams go through files, so no pipe can fill up and block either side.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct ProcessResult {
    // The exit status; on Linux 128 + the signal's number for a process that
    // a signal ended (a crash).
    int nExitCode = -1;
    std::string out;
    std::string err;
    // The most memory the process held at once (Linux only; -1 elsewhere).
    long nPeakKilobytes = -1;
};

// Runs program with the arguments (UTF-8) in the folder workDir, with the
// bytes of input as its standard input.
ProcessResult RunProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                         const std::filesystem::path& workDir, const std::string& input);

// The folder of the running test executable.
std::filesystem::path TestExecutableDirectory();
