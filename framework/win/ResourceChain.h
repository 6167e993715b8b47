// The resource search chain. Every extension module links its instance into
// the chain while it is loaded; a look-up tries the modules in the chain,
// latest first, and then the program file, so that a module's dialogs, icons
// and bitmaps are found whichever code asks for them.
//
// A module's start-up:
//   static CExtensionModule s_module;
//   DLL_PROCESS_ATTACH: if (!AfxInitExtensionModule(s_module, hInstance)) return FALSE;
//                       new CDynLinkLibrary(s_module);
//   DLL_PROCESS_DETACH: AfxTermExtensionModule(s_module);
#pragma once

#include "framework/base/Types.h"

struct FW_API CExtensionModule {
    HMODULE hModule = nullptr;
    BOOL bInitialized = FALSE;
};

// Records the module's instance; FALSE when there is none.
FW_API BOOL AfxInitExtensionModule(CExtensionModule& state, HMODULE hModule);
// Unlinks and deletes every chain record of the module.
FW_API void AfxTermExtensionModule(CExtensionModule& state);

// One link of the chain: made with new at start-up, deleted by
// AfxTermExtensionModule (or by whoever made it).
class FW_API CDynLinkLibrary {
public:
    explicit CDynLinkLibrary(CExtensionModule& state);
    CDynLinkLibrary(const CDynLinkLibrary&) = delete;
    CDynLinkLibrary& operator=(const CDynLinkLibrary&) = delete;
    virtual ~CDynLinkLibrary();

    HMODULE m_hModule;
    CExtensionModule* m_pState;
};

// The first module of the chain, then the program file, that holds the
// resource; null when none does.
FW_API HINSTANCE AfxFindResourceHandle(LPCWSTR lpszName, LPCWSTR lpszType);

// The resource's bytes as the module maps them (valid while the module stays
// loaded) and, when asked for, their size and the module; null when missing.
FW_API const void* AfxLoadResourceData(HINSTANCE hInstance, LPCWSTR lpszName, LPCWSTR lpszType,
                                       DWORD* pdwSize = nullptr);
FW_API const void* AfxFindResourceData(LPCWSTR lpszName, LPCWSTR lpszType, HINSTANCE* phInstance = nullptr,
                                       DWORD* pdwSize = nullptr);

// A new icon or bitmap from the chain, or null when no module holds it. The
// caller owns the handle (DestroyIcon, DeleteObject). An icon of size 0 takes
// the system's default icon size; a bitmap keeps the resource's pixel format.
FW_API HICON AfxLoadIcon(UINT nID, int cx = 0, int cy = 0);
FW_API HBITMAP AfxLoadBitmap(UINT nID);
