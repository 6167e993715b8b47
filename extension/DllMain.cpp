// Start-up and shut-down of the module. Static initialisation has run when
// DllMain sees the attach: the item classes are registered by name then
// (their IMPLEMENT_SERIAL), and so is the clipboard format below. The attach
// links the module's resources into the resource search chain, so that its
// dialogs, icons and bitmap are found whoever asks; the detach unlinks them.
#include "extension/DllMain.h"

#include "framework/win/ResourceChain.h"

#include <new>

namespace {

CExtensionModule s_module;

} // namespace

UINT g_cfMenuData = RegisterClipboardFormatW(L"ORV_MENU_DATA");

HINSTANCE ModuleInstance()
{
    return s_module.hModule;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID)
{
    switch (dwReason) {
    case DLL_PROCESS_ATTACH:
        if (!AfxInitExtensionModule(s_module, hInstance))
            return FALSE;
        // The chain owns the record from here on; AfxTermExtensionModule
        // deletes it.
        return new (std::nothrow) CDynLinkLibrary(s_module) != nullptr;
    case DLL_PROCESS_DETACH:
        AfxTermExtensionModule(s_module);
        return TRUE;
    default:
        return TRUE;
    }
}
