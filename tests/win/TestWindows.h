// Handles the Windows tests own: the module loaded by path, and a top-level
// window standing for the host's main window; and where the programs beside
// a test are. Each owns its handle alone and
// releases it when it goes.
#pragma once

#include "framework/win/Win.h"

#include <string>

// The path of a file in the test program's folder.
inline std::wstring BesideThisProgram(const wchar_t* pszName)
{
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path(self);
    return path.substr(0, path.find_last_of(L'\\') + 1) + pszName;
}

// The module beside the test program (Tresslin.orx64), loaded for its
// exports or its resources: once loaded, its icons and dialogs are found
// through the resource chain.
class LoadedModule {
public:
    LoadedModule() : m_hModule(LoadLibraryW(Path().c_str())) {}
    ~LoadedModule()
    {
        if (m_hModule)
            FreeLibrary(m_hModule);
    }
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;

    template <class T>
    T Export(const char* pszName) const
    {
        return reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(m_hModule, pszName)));
    }

    static std::wstring Path() { return BesideThisProgram(L"Tresslin.orx64"); }

    HMODULE m_hModule;
};

class HostWindow {
public:
    explicit HostWindow(int x = 0, int y = 0, int nWidth = 300, int nHeight = 200)
        : m_hWnd(CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, y, nWidth, nHeight, nullptr,
                                 nullptr, GetModuleHandleW(nullptr), nullptr))
    {
    }
    ~HostWindow()
    {
        if (m_hWnd)
            DestroyWindow(m_hWnd);
    }
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    HWND m_hWnd;
};
