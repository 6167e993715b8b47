/*
 * Keeps a process-wide list of loaded modules and looks resources up through it. Constructing a
 * CDynLinkLibrary puts it at the front of the list and destroying it takes it out, both under the
 * chain's lock. Look-ups walk a copy of the module handles. AfxInitExtensionModule has to run
 * before the link is made, because the link copies the handle out of the state at that moment.
 */
#include "framework/win/ResourceChain.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

// Modules load and unload under the loader's lock on any thread; look-ups
// come from the user-interface thread. The list is short.
struct Chain {
    std::mutex lock;
    std::vector<CDynLinkLibrary*> links; // latest first
};

Chain& TheChain()
{
    static Chain* chain = new Chain; // outlives every module's static objects
    return *chain;
}

// The inner block releases the chain's lock before GetModuleHandleW, and the caller searches the
// copy without it. Modules link themselves under the loader's lock, so waiting for that lock while
// holding this one could deadlock.
std::vector<HMODULE> SearchOrder()
{
    std::vector<HMODULE> modules;
    {
        Chain& chain = TheChain();
        std::lock_guard<std::mutex> guard(chain.lock);
        for (CDynLinkLibrary* link : chain.links)
            modules.push_back(link->m_hModule);
    }
    modules.push_back(GetModuleHandleW(nullptr));
    return modules;
}

} // namespace

BOOL AfxInitExtensionModule(CExtensionModule& state, HMODULE hModule)
{
    if (!hModule)
        return FALSE;
    state.hModule = hModule;
    state.bInitialized = TRUE;
    return TRUE;
}

void AfxTermExtensionModule(CExtensionModule& state)
{
    // Gathered first and deleted after the lock is released: the destructor takes the same mutex,
    // which is not recursive, and erases from the list being walked here.
    std::vector<CDynLinkLibrary*> mine;
    {
        Chain& chain = TheChain();
        std::lock_guard<std::mutex> guard(chain.lock);
        for (CDynLinkLibrary* link : chain.links) {
            if (link->m_pState == &state)
                mine.push_back(link);
        }
    }
    for (CDynLinkLibrary* link : mine)
        delete link;
    state.bInitialized = FALSE;
}

CDynLinkLibrary::CDynLinkLibrary(CExtensionModule& state)
    : m_hModule(state.hModule), m_pState(&state)
{
    Chain& chain = TheChain();
    std::lock_guard<std::mutex> guard(chain.lock);
    chain.links.insert(chain.links.begin(), this);
}

CDynLinkLibrary::~CDynLinkLibrary()
{
    Chain& chain = TheChain();
    std::lock_guard<std::mutex> guard(chain.lock);
    chain.links.erase(std::remove(chain.links.begin(), chain.links.end(), this), chain.links.end());
}

HINSTANCE AfxFindResourceHandle(LPCWSTR lpszName, LPCWSTR lpszType)
{
    for (HMODULE hModule : SearchOrder()) {
        if (hModule && FindResourceW(hModule, lpszName, lpszType))
            return hModule;
    }
    return nullptr;
}

const void* AfxLoadResourceData(HINSTANCE hInstance, LPCWSTR lpszName, LPCWSTR lpszType, DWORD* pdwSize)
{
    HRSRC hResource = hInstance ? FindResourceW(hInstance, lpszName, lpszType) : nullptr;
    HGLOBAL hData = hResource ? LoadResource(hInstance, hResource) : nullptr;
    const void* pData = hData ? LockResource(hData) : nullptr;
    if (pdwSize)
        *pdwSize = pData ? SizeofResource(hInstance, hResource) : 0;
    return pData;
}

const void* AfxFindResourceData(LPCWSTR lpszName, LPCWSTR lpszType, HINSTANCE* phInstance, DWORD* pdwSize)
{
    HINSTANCE hInstance = AfxFindResourceHandle(lpszName, lpszType);
    if (phInstance)
        *phInstance = hInstance;
    return AfxLoadResourceData(hInstance, lpszName, lpszType, pdwSize);
}

HICON AfxLoadIcon(UINT nID, int cx, int cy)
{
    HINSTANCE hInstance = AfxFindResourceHandle(MAKEINTRESOURCEW(nID), RT_GROUP_ICON);
    if (!hInstance)
        return nullptr;
    // The default size needs both measures to be 0. With 0 by 16 the flag is left out, and
    // LoadImageW takes the width from the resource itself.
    return static_cast<HICON>(LoadImageW(hInstance, MAKEINTRESOURCEW(nID), IMAGE_ICON, cx, cy,
        (cx == 0 && cy == 0) ? LR_DEFAULTSIZE : 0));
}

HBITMAP AfxLoadBitmap(UINT nID)
{
    HINSTANCE hInstance = AfxFindResourceHandle(MAKEINTRESOURCEW(nID), RT_BITMAP);
    if (!hInstance)
        return nullptr;
    // A DIB section keeps the resource's own format (a device-dependent copy
    // would take the screen's depth).
    return static_cast<HBITMAP>(
        LoadImageW(hInstance, MAKEINTRESOURCEW(nID), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
}
