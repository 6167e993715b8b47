#include "host/cli/ProcessStart.h"

#include "framework/base/Convert.h"

#include <shellapi.h>
#include <windows.h>

std::vector<std::string> ArgumentWords(int, char**)
{
    // argv is in the ANSI code page; the wide command line has every character.
    std::vector<std::string> words;
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    for (int i = 1; wide && i < count; ++i)
        words.push_back(WideToUtf8(CString::View(wide[i])));
    LocalFree(wide);
    return words;
}

void TurnOffErrorDialogs()
{
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
}

void ReturnLargeBlocks()
{
}
