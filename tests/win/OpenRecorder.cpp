// open_recorder FILE: stands in for a document viewer. Registered as the
// program that opens a file type, it writes the file it was asked to open
// (its first argument) to %TEMP%\tresslin-opened.txt, so a test sees what
// the shell was asked to open.
#include <windows.h>

#include <cstdio>
#include <string>

int wmain(int argc, wchar_t** argv)
{
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    std::wstring out = std::wstring(folder) + L"tresslin-opened.txt";
    FILE* pFile = _wfopen(out.c_str(), L"w, ccs=UTF-8");
    if (!pFile)
        return 1;
    std::fputws(argc > 1 ? argv[1] : L"", pFile);
    std::fclose(pFile);
    return 0;
}
