// tresslin: the project's own host of the module (see RunTool).
#include "framework/base/Convert.h"
#include "host/cli/Commands.h"
#include "host/files/FileIO.h"

#include <cstdio>
#include <string>
#include <vector>

#ifdef _WIN32
#include <shellapi.h>
#include <windows.h>
#endif

namespace {

// The words after the program's name, in UTF-8.
std::vector<std::string> Arguments(int argc, char** argv)
{
    std::vector<std::string> words;
#ifdef _WIN32
    // argv is in the ANSI code page; the wide command line has every character.
    (void)argc;
    (void)argv;
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    for (int i = 1; wide && i < count; ++i)
        words.push_back(WideToUtf8(CString::View(wide[i])));
    LocalFree(wide);
#else
    for (int i = 1; i < argc; ++i)
        words.emplace_back(argv[i]);
#endif
    return words;
}

} // namespace

int main(int argc, char** argv)
{
#ifdef _WIN32
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
#endif
    SetBinaryStandardStreams();
    std::string out;
    int status = RunTool(Arguments(argc, argv), out);
    if (status != 0)
        return status;
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0) {
        std::fputs("tresslin: cannot write to standard output\n", stderr);
        return 1;
    }
    return 0;
}
