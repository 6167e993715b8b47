/*
 * Ties objects to system windows and routes the windows' messages to handlers. CreateEx sets a
 * thread hook that attaches the object before WM_NCCREATE arrives; SubclassWindow attaches it to a
 * window that already exists. Messages then pass through WndProc, WindowProc and OnWndMsg to a
 * child's reflected entry or the window's own map, and what nobody handles goes to DefWindowProc,
 * which calls the procedure the window had before. The permanent map is shared by all threads
 * under its lock, while the temporary objects, the creation hook and the current message belong to
 * one thread. WM_NCDESTROY ends the attachment.
 */
#include "framework/win/Wnd.h"

#include "framework/win/App.h"
#include "framework/win/ExceptionReport.h"

#include <commctrl.h>

#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <unordered_map>

IMPLEMENT_SERIAL(CWnd, CObject, 0xFFFF)

namespace {

// Window handles are unique in the process, and a driver thread of a test may
// look up the objects of the user-interface thread, so one map under a lock.
struct PermanentMap {
    std::mutex lock;
    // Holds one object per window: Attach refuses a handle that is already a key here.
    std::unordered_map<HWND, CWnd*> map;
};

PermanentMap& ThePermanentMap()
{
    static PermanentMap* map = new PermanentMap; // outlives every library's windows
    return *map;
}

// Temporary objects for windows nobody attached; each lives as long as its
// window (dead ones are dropped when the next one is made) or its thread.
thread_local std::unordered_map<HWND, std::unique_ptr<CWnd>> t_temporaries;

// The message being handled now, for Default().
thread_local MSG t_currentMsg = {};

// The one creation this thread is waiting for. HookWindowCreate fills it in, CbtFilterHook
// attaches the object to the first window of the right class, and UnhookWindowCreate clears it.
struct CreationHook {
    HHOOK hHook = nullptr;
    CWnd* pWnd = nullptr;    // waiting to be attached
    CString strClass;        // class name it waits for, or
    ATOM atomClass = 0;      // class atom it waits for
    BOOL bAttached = FALSE;
};
thread_local CreationHook t_hook;

// Finds the module by the address of this very function, so it gives the module that contains the
// framework's code, whether that is a library or the program. The reference count stays as it is,
// so nobody has to release the handle.
HMODULE FrameworkModule()
{
    HMODULE hModule = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        reinterpret_cast<LPCWSTR>(&FrameworkModule), &hModule);
    return hModule;
}

// The module whose class of that name CreateWindowEx will find: classes of
// the framework's own, the program's, or the system's.
HINSTANCE ClassInstance(LPCWSTR lpszClassName)
{
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    for (HINSTANCE hInstance : {static_cast<HINSTANCE>(FrameworkModule()), GetModuleHandleW(nullptr)}) {
        if (GetClassInfoExW(hInstance, lpszClassName, &wc))
            return hInstance;
    }
    return GetModuleHandleW(nullptr);
}

// An atom, when there is one, decides alone; otherwise the names are compared without regard to
// case, as the system treats class names.
bool ClassMatches(HWND hWnd)
{
    if (t_hook.atomClass)
        return static_cast<ATOM>(GetClassLongPtrW(hWnd, GCW_ATOM)) == t_hook.atomClass;
    WCHAR name[256] = {};
    GetClassNameW(hWnd, name, 256);
    return t_hook.strClass.CompareNoCase(name) == 0;
}

} // namespace

CWnd* fwmsg::WndFromHandle(HWND hWnd)
{
    return CWnd::FromHandle(hWnd);
}

// Searches the most derived map first and then its bases, so a derived class's entry hides a base
// entry for the same message. The ID range includes both ends: an entry from 100 to 110 matches
// 110 but not 111. An entry with a null pfnThunk ends a table, and a null pfnGetBaseMap ends the
// chain.
const MessageMapEntry* FindMessageEntry(const MessageMapTable* pMap, UINT nMessage, UINT nCode, UINT nID)
{
    for (; pMap; pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr) {
        for (const MessageMapEntry* pEntry = pMap->lpEntries; pEntry->pfnThunk; ++pEntry) {
            if (pEntry->nMessage == nMessage && pEntry->nCode == nCode && nID >= pEntry->nID &&
                nID <= pEntry->nLastID)
                return pEntry;
        }
    }
    return nullptr;
}

// CWnd's own map is empty: everything it handles by default goes through
// OnWndMsg's fallbacks.
const MessageMapTable* CWnd::GetThisMessageMap()
{
    static const MessageMapEntry s_entries[] = {{0, 0, 0, 0, nullptr}};
    static const MessageMapTable s_map = {nullptr, &s_entries[0]};
    return &s_map;
}

const MessageMapTable* CWnd::GetMessageMap() const
{
    return GetThisMessageMap();
}

CWnd::CWnd() = default;

CWnd::~CWnd()
{
    if (!m_hWnd)
        return;
    HWND hWnd = m_hWnd;
    // The map names the permanent object of a window. An object that has a handle but is not the
    // one found there must leave the window alone.
    if (FromHandlePermanent(hWnd) != this) {
        m_hWnd = nullptr; // a temporary object
        return;
    }
    // Cut the window off first, so that its last messages never reach an
    // object that is half destroyed.
    BOOL bOwns = m_bOwnsWindow;
    // Detach, at the end of this call, clears both m_hWnd and m_bOwnsWindow, which is why they
    // were copied first.
    UnsubclassWindow();
    if (bOwns && ::IsWindow(hWnd))
        ::DestroyWindow(hWnd);
}

// --- handle maps -----------------------------------------------------------------

CWnd* CWnd::FromHandlePermanent(HWND hWnd)
{
    if (!hWnd)
        return nullptr;
    PermanentMap& permanent = ThePermanentMap();
    std::lock_guard<std::mutex> guard(permanent.lock);
    auto it = permanent.map.find(hWnd);
    return it == permanent.map.end() ? nullptr : it->second;
}

// Returns null only for a null handle. A permanent object wins even if a temporary one was made
// for the window before it was attached. Temporary objects belong to the calling thread and are
// not to be stored, since a later call may drop them once their window is gone.
CWnd* CWnd::FromHandle(HWND hWnd)
{
    if (!hWnd)
        return nullptr;
    if (CWnd* pWnd = FromHandlePermanent(hWnd))
        return pWnd;
    auto it = t_temporaries.find(hWnd);
    if (it != t_temporaries.end())
        return it->second.get();
    for (auto dead = t_temporaries.begin(); dead != t_temporaries.end();) {
        if (::IsWindow(dead->first))
            ++dead;
        else
            dead = t_temporaries.erase(dead);
    }
    auto pTemporary = std::make_unique<CWnd>();
    pTemporary->m_hWnd = hWnd;
    CWnd* pWnd = pTemporary.get();
    t_temporaries.emplace(hWnd, std::move(pTemporary));
    return pWnd;
}

// Fails for a null handle, for an object that already has a window and for a window that already
// has an object. m_hWnd is set only after the map has taken the entry, so a refusal changes
// nothing.
BOOL CWnd::Attach(HWND hWnd)
{
    if (!hWnd || m_hWnd)
        return FALSE;
    PermanentMap& permanent = ThePermanentMap();
    std::lock_guard<std::mutex> guard(permanent.lock);
    if (!permanent.map.emplace(hWnd, this).second)
        return FALSE;
    m_hWnd = hWnd;
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND hWnd = m_hWnd;
    if (hWnd) {
        PermanentMap& permanent = ThePermanentMap();
        std::lock_guard<std::mutex> guard(permanent.lock);
        auto it = permanent.map.find(hWnd);
        // The entry goes only if it is this object's own; a temporary object must not remove the
        // permanent one of the same window.
        if (it != permanent.map.end() && it->second == this)
            permanent.map.erase(it);
    }
    m_hWnd = nullptr;
    m_bOwnsWindow = FALSE;
    return hWnd;
}

// For a window that exists already; m_bOwnsWindow is not set, so the destructor leaves such a
// window standing. PreSubclassWindow runs while the object is attached but the old procedure is
// still in place.
BOOL CWnd::SubclassWindow(HWND hWnd)
{
    if (!Attach(hWnd))
        return FALSE;
    PreSubclassWindow();
    auto pfnOld = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::WndProc)));
    // When WndProc was already the window's procedure, m_pfnSuper stays null. Storing WndProc
    // there would make DefWindowProc call back into WndProc without end.
    if (pfnOld != &CWnd::WndProc)
        m_pfnSuper = pfnOld;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    HWND hControl = pParent ? ::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID)) : nullptr;
    return hControl && SubclassWindow(hControl);
}

HWND CWnd::UnsubclassWindow()
{
    // The old procedure is put back only while WndProc is still the one installed. If someone else
    // has subclassed the window since, writing here would cut that procedure out.
    if (m_hWnd && m_pfnSuper &&
        reinterpret_cast<WNDPROC>(GetWindowLongPtrW(m_hWnd, GWLP_WNDPROC)) == &CWnd::WndProc)
        SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    return Detach();
}

void CWnd::AttachAtCreation(HWND hWnd)
{
    if (!Attach(hWnd))
        return;
    // Marks the window as the object's own, so that the destructor destroys it.
    m_bOwnsWindow = TRUE;
    PreSubclassWindow();
    auto pfnOld = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::WndProc)));
    if (pfnOld != &CWnd::WndProc)
        m_pfnSuper = pfnOld;
}

// --- creation --------------------------------------------------------------------

LRESULT CALLBACK CWnd::CbtFilterHook(int nCode, WPARAM wParam, LPARAM lParam)
{
    // HCBT_CREATEWND comes before WM_NCCREATE and WM_CREATE, so an object attached here hears
    // both. A window of another class created in the meantime is let through, and the wait goes
    // on.
    if (nCode == HCBT_CREATEWND && t_hook.pWnd) {
        HWND hWnd = reinterpret_cast<HWND>(wParam);
        if (ClassMatches(hWnd)) {
            CWnd* pWnd = t_hook.pWnd;
            // Cleared before the attachment, so that windows created from within PreSubclassWindow
            // are not taken for the awaited one.
            t_hook.pWnd = nullptr;
            // An exception must not travel through the system's hook call, so it is reported here.
            AfxCallReportingExceptions([&] { pWnd->AttachAtCreation(hWnd); });
            t_hook.bAttached = pWnd->m_hWnd == hWnd;
        }
    }
    return CallNextHookEx(t_hook.hHook, nCode, wParam, lParam);
}

void CWnd::HookWindowCreate(CWnd* pWnd, LPCWSTR lpszClassName)
{
    // The hook covers the current thread only and is kept if one is already set, as when a window
    // is created while another is still being made.
    if (!t_hook.hHook)
        t_hook.hHook = SetWindowsHookExW(WH_CBT, &CWnd::CbtFilterHook, nullptr, GetCurrentThreadId());
    t_hook.pWnd = pWnd;
    t_hook.bAttached = FALSE;
    // A class given as an atom carries a small number in place of a string pointer, so it must not
    // be read as text.
    if (IS_INTRESOURCE(lpszClassName)) {
        t_hook.atomClass = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(lpszClassName));
        t_hook.strClass.Empty();
    } else {
        t_hook.atomClass = 0;
        t_hook.strClass = lpszClassName;
    }
}

BOOL CWnd::UnhookWindowCreate()
{
    // Copied before the reset below, which readies t_hook for the next creation.
    BOOL bAttached = t_hook.bAttached;
    t_hook.pWnd = nullptr;
    t_hook.bAttached = FALSE;
    if (t_hook.hHook) {
        UnhookWindowsHookEx(t_hook.hHook);
        t_hook.hHook = nullptr;
    }
    return bAttached;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam)
{
    if (m_hWnd || !lpszClassName)
        return FALSE;
    HINSTANCE hInstance = IS_INTRESOURCE(lpszClassName) ? GetModuleHandleW(nullptr) : ClassInstance(lpszClassName);
    HookWindowCreate(this, lpszClassName);
    HWND hWnd = CreateWindowExW(dwExStyle, lpszClassName, lpszWindowName, dwStyle, x, y, nWidth, nHeight,
        hWndParent, nIDorHMenu, hInstance, lpParam);
    UnhookWindowCreate();
    // The answer of UnhookWindowCreate is not used: children created in a WM_CREATE handler share
    // this thread's t_hook and reset its bAttached, whereas m_hWnd belongs to this object. When
    // creation fails hWnd is null, and m_hWnd is not read at all.
    return hWnd && m_hWnd == hWnd;
}

BOOL CWnd::Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID)
{
    // Adds WS_CHILD in any case, so the menu argument of CreateWindowExW carries the child's ID.
    // The rectangle is turned into a size: left 10 and right 110 give a width of 100.
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top,
        rect.right - rect.left, rect.bottom - rect.top, pParentWnd ? pParentWnd->m_hWnd : nullptr,
        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)));
}

BOOL CWnd::DestroyWindow()
{
    return m_hWnd && ::DestroyWindow(m_hWnd);
}

LPCWSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    // One class per combination, named after it, registered by the
    // framework's module with the system's default procedure: CreateEx
    // subclasses each window as it is created.
    static std::mutex lock;
    static std::map<std::tuple<UINT, HCURSOR, HBRUSH, HICON>, CString> classes;
    std::lock_guard<std::mutex> guard(lock);
    // An empty name means not yet registered. The returned pointer stays good after later calls
    // because a map's elements do not move when others are added. Style 3 with null handles gives
    // the name FwWnd:3:0:0:0.
    CString& name = classes[{nClassStyle, hCursor, hbrBackground, hIcon}];
    if (name.IsEmpty()) {
        name.Format(_T("FwWnd:%x:%x:%x:%x"), nClassStyle, static_cast<UINT>(reinterpret_cast<UINT_PTR>(hCursor)),
            static_cast<UINT>(reinterpret_cast<UINT_PTR>(hbrBackground)),
            static_cast<UINT>(reinterpret_cast<UINT_PTR>(hIcon)));
        WNDCLASSEXW wc = {};
        wc.cbSize = sizeof(wc);
        wc.style = nClassStyle;
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = FrameworkModule();
        wc.hCursor = hCursor;
        wc.hbrBackground = hbrBackground;
        wc.hIcon = hIcon;
        wc.lpszClassName = name;
        if (!GetClassInfoExW(wc.hInstance, name, &wc) && !RegisterClassExW(&wc)) {
            // Emptied again so that the next call with the same values tries once more and does
            // not return a name without a class.
            name.Empty();
            return nullptr;
        }
    }
    return name;
}

// --- dispatch --------------------------------------------------------------------

LRESULT CALLBACK CWnd::WndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // No object is found once the window has been detached, for instance when the destructor has
    // cut it off before destroying it. Such a window gets the system's plain handling.
    CWnd* pWnd = FromHandlePermanent(hWnd);
    if (!pWnd)
        return ::DefWindowProcW(hWnd, message, wParam, lParam);

    // Messages nest: a handler for one may send another to the same or a different window. Saving
    // the outer message and putting it back at the end lets a Default() called after the inner one
    // still pass on the outer one.
    MSG previous = t_currentMsg;
    t_currentMsg = MSG{hWnd, message, wParam, lParam, 0, {0, 0}};
    LRESULT lResult = 0;
    try {
        lResult = pWnd->WindowProc(message, wParam, lParam);
    } catch (...) {
        // The standard handling: creation fails, a paint counts as done (or
        // it would come back at once), and the user is told.
        if (message == WM_CREATE)
            lResult = -1;
        else if (message == WM_PAINT)
            ValidateRect(hWnd, nullptr);
        AfxReportCurrentException();
    }
    // From here on the handle is used and not pWnd, since handling WM_NCDESTROY may have deleted
    // the object.
    if (message == WM_NCDESTROY) {
        // A map entry that did not call CWnd::OnNcDestroy leaves the object
        // attached to a window that no longer exists.
        if (CWnd* pStill = FromHandlePermanent(hWnd))
            pStill->Detach();
    }
    t_currentMsg = previous;
    return lResult;
}

// A FALSE from OnWndMsg means nobody handled the message, and any result it left behind is
// replaced by that of the default procedure.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    if (!OnWndMsg(message, wParam, lParam, &lResult))
        lResult = DefWindowProc(message, wParam, lParam);
    return lResult;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    *pResult = 0;
    // Messages that come from a control are offered to the control's own object first; if that
    // declines, the search goes on in this window's map. WM_COMMAND and WM_NOTIFY return at once
    // because OnCommand and OnNotify do both steps themselves, matching on code and ID as well.
    switch (message) {
    case WM_COMMAND:
        return OnCommand(wParam, lParam);
    case WM_NOTIFY:
        return OnNotify(wParam, lParam, pResult);
    case WM_DRAWITEM: {
        auto* pDraw = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        // For a menu hwndItem holds a menu handle and not a window, so there is no child to ask.
        if (pDraw && pDraw->CtlType != ODT_MENU && ReflectToChild(pDraw->hwndItem, message, wParam, lParam, pResult))
            return TRUE;
        break;
    }
    case WM_MEASUREITEM: {
        auto* pMeasure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        // This structure carries no window handle, only the control's ID, so the child is looked
        // up by it.
        if (pMeasure && pMeasure->CtlType != ODT_MENU &&
            ReflectToChild(::GetDlgItem(m_hWnd, static_cast<int>(pMeasure->CtlID)), message, wParam, lParam, pResult))
            return TRUE;
        break;
    }
    case WM_COMPAREITEM: {
        auto* pCompare = reinterpret_cast<COMPAREITEMSTRUCT*>(lParam);
        if (pCompare && ReflectToChild(pCompare->hwndItem, message, wParam, lParam, pResult))
            return TRUE;
        break;
    }
    case WM_DELETEITEM: {
        auto* pDelete = reinterpret_cast<DELETEITEMSTRUCT*>(lParam);
        if (pDelete && ReflectToChild(pDelete->hwndItem, message, wParam, lParam, pResult))
            return TRUE;
        break;
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_HSCROLL:
    case WM_VSCROLL:
        // lParam is the control's handle. It is null when the scroll message comes from the
        // window's own scroll bar, which goes straight to the map below.
        if (lParam && ReflectToChild(reinterpret_cast<HWND>(lParam), message, wParam, lParam, pResult))
            return TRUE;
        break;
    default:
        break;
    }

    if (const MessageMapEntry* pEntry = FindMessageEntry(GetMessageMap(), message, 0, 0))
        return CallHandler(pEntry, wParam, lParam, pResult);
    // Reached only when no map entry took WM_NCDESTROY; OnNcDestroy then calls the default
    // procedure itself, so TRUE keeps WindowProc from calling it twice.
    if (message == WM_NCDESTROY) {
        OnNcDestroy();
        return TRUE;
    }
    return FALSE;
}

BOOL CWnd::CallHandler(const MessageMapEntry* pEntry, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return pEntry->pfnThunk(this, wParam, lParam, pResult);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    HWND hControl = reinterpret_cast<HWND>(lParam);
    if (hControl && ::IsChild(m_hWnd, hControl) && ReflectToChild(hControl, WM_COMMAND, wParam, lParam, &lResult))
        return TRUE;
    // The high word is the notification code and the low word the ID: 0x00010005 is code 1 from
    // control 5. Menu commands have code 0 and no control handle, so they come directly here.
    const MessageMapEntry* pEntry = FindMessageEntry(GetMessageMap(), WM_COMMAND, HIWORD(wParam), LOWORD(wParam));
    return pEntry && CallHandler(pEntry, wParam, lParam, &lResult);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    auto* pHeader = reinterpret_cast<NMHDR*>(lParam);
    if (!pHeader)
        return FALSE;
    // Only a child's notifications go back to it: a property page also hears
    // from its parent, the sheet.
    if (pHeader->hwndFrom && ::IsChild(m_hWnd, pHeader->hwndFrom) &&
        ReflectToChild(pHeader->hwndFrom, WM_NOTIFY, wParam, lParam, pResult))
        return TRUE;
    const MessageMapEntry* pEntry =
        FindMessageEntry(GetMessageMap(), WM_NOTIFY, pHeader->code, static_cast<UINT>(pHeader->idFrom));
    return pEntry && CallHandler(pEntry, wParam, lParam, pResult);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    UINT nCode = 0;
    if (message == WM_COMMAND)
        nCode = HIWORD(wParam);
    else if (message == WM_NOTIFY)
        nCode = reinterpret_cast<NMHDR*>(lParam)->code;
    // The added base keeps a reflected message apart from the same message sent to the control in
    // its own right. The ID is passed as 0, as a control's map has no need to tell itself from
    // others.
    const MessageMapEntry* pEntry = FindMessageEntry(GetMessageMap(), kReflectedMessageBase + message, nCode, 0);
    if (!pEntry)
        return FALSE;
    *pResult = 0;
    return CallHandler(pEntry, wParam, lParam, pResult);
}

BOOL CWnd::ReflectToChild(HWND hChild, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Only permanent objects are asked; a temporary one merely wraps the handle and has CWnd's
    // empty map.
    CWnd* pChild = FromHandlePermanent(hChild);
    return pChild && pChild->OnChildNotify(message, wParam, lParam, pResult);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_pfnSuper)
        return CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

// Passes on the message exactly as it arrived, so arguments that an override has changed do not
// count. Outside the handling of a message for this very window it does nothing and returns 0.
LRESULT CWnd::Default()
{
    if (!m_hWnd || t_currentMsg.hwnd != m_hWnd)
        return 0;
    return DefWindowProc(t_currentMsg.message, t_currentMsg.wParam, t_currentMsg.lParam);
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

void CWnd::PreSubclassWindow()
{
}

void CWnd::PostNcDestroy()
{
}

// Offers the message to the target window and then to each parent up to and including pStop. For a
// top-level window GetParent may give the owner, so without the stop a modal window's owner would
// see the messages too. A message without a window is offered to nobody.
BOOL AfxPreTranslateMessage(MSG* pMsg, CWnd* pStop)
{
    for (HWND hWnd = pMsg->hwnd; hWnd; hWnd = ::GetParent(hWnd)) {
        if (CWnd* pWnd = CWnd::FromHandlePermanent(hWnd); pWnd && pWnd->PreTranslateMessage(pMsg))
            return TRUE;
        if (pStop && hWnd == pStop->m_hWnd)
            break;
    }
    return FALSE;
}

void AfxInitCommonControls()
{
    // A static local is initialized once, on the first call, even if several threads arrive
    // together.
    static const bool s_bDone = [] {
        INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
        return InitCommonControlsEx(&icc) != FALSE;
    }();
    (void)s_bDone;
}

// --- modal runs ------------------------------------------------------------------

int CWnd::RunModalLoop()
{
    MSG msg;
    // The loop does not set m_bContinueModal itself: with CWnd's ContinueModal it must be TRUE
    // beforehand, or the loop returns at once. The test of m_hWnd ends the run when the window is
    // destroyed without EndModalLoop.
    while (m_hWnd && ContinueModal()) {
        BOOL bGot = GetMessageW(&msg, nullptr, 0, 0);
        if (bGot == -1)
            break;
        if (!bGot) {
            // WM_QUIT ends the run and goes on to the outer loop.
            PostQuitMessage(static_cast<int>(msg.wParam));
            m_nModalResult = -1;
            break;
        }
        BOOL bUsed = FALSE;
        try {
            bUsed = AfxPreTranslateMessage(&msg, this);
        } catch (...) {
            AfxReportCurrentException();
            // Counts as used, so a message whose filtering broke off halfway is not dispatched as
            // well.
            bUsed = TRUE;
        }
        if (!bUsed) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    m_bContinueModal = FALSE;
    return m_nModalResult;
}

BOOL CWnd::ContinueModal()
{
    return m_bContinueModal;
}

void CWnd::EndModalLoop(int nResult)
{
    m_nModalResult = nResult;
    if (m_bContinueModal) {
        m_bContinueModal = FALSE;
        // Wakes GetMessageW, which would otherwise sleep until some other message came before the
        // loop tested the flag again.
        PostMessage(WM_NULL);
    }
}

// --- default handlers ------------------------------------------------------------

int CWnd::OnCreate(LPCREATESTRUCTW)
{
    // A result of -1 makes the creation fail, and CreateEx then returns FALSE.
    return static_cast<int>(Default());
}

void CWnd::OnDestroy()
{
    Default();
}

void CWnd::OnNcDestroy()
{
    // The order matters: the default procedure needs m_hWnd and m_pfnSuper, which UnsubclassWindow
    // clears. PostNcDestroy comes last, when the object is detached and this method has no further
    // use for it.
    Default();
    UnsubclassWindow();
    PostNcDestroy();
}

void CWnd::OnPaint()
{
    Default();
}

void CWnd::OnClose()
{
    Default();
}

void CWnd::OnCancelMode()
{
    Default();
}

BOOL CWnd::OnEraseBkgnd(CDC*)
{
    // Nonzero tells the system that the background has been erased.
    return static_cast<BOOL>(Default());
}

void CWnd::OnSize(UINT, int, int)
{
    Default();
}

void CWnd::OnGetMinMaxInfo(MINMAXINFO*)
{
    Default();
}

void CWnd::OnShowWindow(BOOL, UINT)
{
    Default();
}

void CWnd::OnMouseMove(UINT, CPoint)
{
    Default();
}

void CWnd::OnLButtonDown(UINT, CPoint)
{
    Default();
}

void CWnd::OnLButtonUp(UINT, CPoint)
{
    Default();
}

void CWnd::OnLButtonDblClk(UINT, CPoint)
{
    Default();
}

void CWnd::OnRButtonDown(UINT, CPoint)
{
    Default();
}

void CWnd::OnRButtonUp(UINT, CPoint)
{
    Default();
}

void CWnd::OnKeyDown(UINT, UINT, UINT)
{
    Default();
}

void CWnd::OnKeyUp(UINT, UINT, UINT)
{
    Default();
}

void CWnd::OnChar(UINT, UINT, UINT)
{
    Default();
}

void CWnd::OnSetFocus(CWnd*)
{
    Default();
}

void CWnd::OnKillFocus(CWnd*)
{
    Default();
}

void CWnd::OnCaptureChanged(CWnd*)
{
    Default();
}

void CWnd::OnActivateApp(BOOL, DWORD)
{
    Default();
}

BOOL CWnd::OnQueryNewPalette()
{
    return static_cast<BOOL>(Default());
}

void CWnd::OnPaletteChanged(CWnd*)
{
    Default();
}

void CWnd::OnTimer(UINT_PTR)
{
    Default();
}

BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT)
{
    return static_cast<BOOL>(Default());
}

// --- wrappers --------------------------------------------------------------------

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::SendMessageW(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::PostMessageW(m_hWnd, message, wParam, lParam);
}

CWnd* CWnd::GetDlgItem(int nID) const
{
    return FromHandle(::GetDlgItem(m_hWnd, nID));
}

int CWnd::GetDlgCtrlID() const
{
    return ::GetDlgCtrlID(m_hWnd);
}

LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::SendDlgItemMessageW(m_hWnd, nID, message, wParam, lParam);
}

// For a top-level popup window the system returns the owner here; for one without an owner the
// result is null.
CWnd* CWnd::GetParent() const
{
    return FromHandle(::GetParent(m_hWnd));
}

CWnd* CWnd::GetTopLevelParent() const
{
    HWND hWnd = m_hWnd;
    // Stops at the first window that is not a child, which may be this one; unlike GetParent it
    // does not climb to an owner.
    while (hWnd && (GetWindowLongW(hWnd, GWL_STYLE) & WS_CHILD))
        hWnd = ::GetParent(hWnd);
    return FromHandle(hWnd);
}

CWnd* CWnd::GetOwner() const
{
    return FromHandle(::GetWindow(m_hWnd, GW_OWNER));
}

void CWnd::SetWindowText(LPCWSTR lpszString)
{
    ::SetWindowTextW(m_hWnd, lpszString ? lpszString : L"");
}

CString CWnd::GetWindowText() const
{
    int nLength = ::GetWindowTextLengthW(m_hWnd);
    CString::Storage buffer(static_cast<size_t>(nLength) + 1, 0);
    int nGot = ::GetWindowTextW(m_hWnd, buffer.data(), nLength + 1);
    // Built from the count actually copied, since the length asked for beforehand may be larger
    // than the text. For "abc" the buffer has 4 places, one for the terminator, and nGot is 3.
    return CString(buffer.data(), nGot);
}

int CWnd::GetWindowTextLength() const
{
    return ::GetWindowTextLengthW(m_hWnd);
}

void CWnd::SetDlgItemText(int nID, LPCWSTR lpszString)
{
    ::SetDlgItemTextW(m_hWnd, nID, lpszString ? lpszString : L"");
}

CString CWnd::GetDlgItemText(int nID) const
{
    HWND hControl = ::GetDlgItem(m_hWnd, nID);
    // A missing control gives the same empty text as an empty one.
    if (!hControl)
        return CString();
    int nLength = ::GetWindowTextLengthW(hControl);
    CString::Storage buffer(static_cast<size_t>(nLength) + 1, 0);
    int nGot = ::GetWindowTextW(hControl, buffer.data(), nLength + 1);
    return CString(buffer.data(), nGot);
}

DWORD CWnd::GetStyle() const
{
    return static_cast<DWORD>(GetWindowLongW(m_hWnd, GWL_STYLE));
}

DWORD CWnd::GetExStyle() const
{
    return static_cast<DWORD>(GetWindowLongW(m_hWnd, GWL_EXSTYLE));
}

namespace {

BOOL ModifyLong(HWND hWnd, int nIndex, DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    DWORD dwStyle = static_cast<DWORD>(GetWindowLongW(hWnd, nIndex));
    // Removal comes before addition, so a bit in both masks ends up set: 0x5 with 0x4 removed and
    // 0x2 added gives 0x3. FALSE means the style already had the wanted value.
    DWORD dwNew = (dwStyle & ~dwRemove) | dwAdd;
    if (dwStyle == dwNew)
        return FALSE;
    SetWindowLongW(hWnd, nIndex, static_cast<LONG>(dwNew));
    // The system keeps some style data cached, so a changed frame shows only after SetWindowPos
    // with SWP_FRAMECHANGED in nFlags. The fixed flags make it ignore the zero position and size.
    if (nFlags)
        ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

} // namespace

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return ModifyLong(m_hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return ModifyLong(m_hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::ShowWindow(int nCmdShow)
{
    return ::ShowWindow(m_hWnd, nCmdShow);
}

BOOL CWnd::IsWindowVisible() const
{
    return ::IsWindowVisible(m_hWnd);
}

BOOL CWnd::EnableWindow(BOOL bEnable)
{
    // The result is nonzero when the window was disabled before; it does not report success.
    return ::EnableWindow(m_hWnd, bEnable);
}

BOOL CWnd::IsWindowEnabled() const
{
    return ::IsWindowEnabled(m_hWnd);
}

BOOL CWnd::IsWindow() const
{
    return m_hWnd && ::IsWindow(m_hWnd);
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint)
{
    ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}

void CWnd::MoveWindow(const RECT& rect, BOOL bRepaint)
{
    ::MoveWindow(m_hWnd, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, bRepaint);
}

BOOL CWnd::SetWindowPos(HWND hWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
{
    return ::SetWindowPos(m_hWnd, hWndInsertAfter, x, y, cx, cy, nFlags);
}

void CWnd::GetWindowRect(RECT* lpRect) const
{
    ::GetWindowRect(m_hWnd, lpRect);
}

void CWnd::GetClientRect(RECT* lpRect) const
{
    ::GetClientRect(m_hWnd, lpRect);
}

void CWnd::ScreenToClient(POINT* lpPoint) const
{
    ::ScreenToClient(m_hWnd, lpPoint);
}

// Maps the two corners in one call. Given exactly two points, MapWindowPoints treats them as a
// rectangle and keeps left below right in a mirrored window, which converting each corner
// separately would not.
void CWnd::ScreenToClient(RECT* lpRect) const
{
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(lpRect), 2);
}

void CWnd::ClientToScreen(POINT* lpPoint) const
{
    ::ClientToScreen(m_hWnd, lpPoint);
}

void CWnd::ClientToScreen(RECT* lpRect) const
{
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(lpRect), 2);
}

void CWnd::Invalidate(BOOL bErase)
{
    ::InvalidateRect(m_hWnd, nullptr, bErase);
}

void CWnd::InvalidateRect(const RECT* lpRect, BOOL bErase)
{
    ::InvalidateRect(m_hWnd, lpRect, bErase);
}

void CWnd::UpdateWindow()
{
    ::UpdateWindow(m_hWnd);
}

BOOL CWnd::RedrawWindow(const RECT* lpRectUpdate, HRGN hRgnUpdate, UINT nFlags)
{
    return ::RedrawWindow(m_hWnd, lpRectUpdate, hRgnUpdate, nFlags);
}

CWnd* CWnd::SetFocus()
{
    // Gives the window that had the focus before, or null when there was none.
    return FromHandle(::SetFocus(m_hWnd));
}

CWnd* CWnd::GetFocus()
{
    // The system answers for the calling thread only, so the result is null while another thread's
    // window has the focus.
    return FromHandle(::GetFocus());
}

CWnd* CWnd::SetCapture()
{
    return FromHandle(::SetCapture(m_hWnd));
}

CWnd* CWnd::GetCapture()
{
    return FromHandle(::GetCapture());
}

CWnd* CWnd::WindowFromPoint(POINT point)
{
    return FromHandle(::WindowFromPoint(point));
}

CWnd* CWnd::GetDesktopWindow()
{
    return FromHandle(::GetDesktopWindow());
}

CWnd* CWnd::GetActiveWindow()
{
    return FromHandle(::GetActiveWindow());
}

CWnd* CWnd::ChildWindowFromPoint(POINT point) const
{
    // Takes client coordinates. A point inside the window but on no child gives this window
    // itself, and a point outside gives null.
    return FromHandle(::ChildWindowFromPoint(m_hWnd, point));
}

HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon)
{
    // Returns the icon set before. Neither icon is destroyed here, so both remain the caller's
    // concern.
    return reinterpret_cast<HICON>(
        SendMessage(WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(hIcon)));
}

void CWnd::SetFont(HFONT hFont, BOOL bRedraw)
{
    // The window uses the font without owning it, so the font must last as long as the window
    // draws with it.
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(hFont), bRedraw);
}

HFONT CWnd::GetFont() const
{
    return reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse)
{
    // Without a timer procedure the ticks arrive as WM_TIMER messages. Using an ID that is already
    // running replaces that timer.
    return ::SetTimer(m_hWnd, nIDEvent, nElapse, nullptr);
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent)
{
    return ::KillTimer(m_hWnd, nIDEvent);
}

int CWnd::MessageBox(LPCWSTR lpszText, LPCWSTR lpszCaption, UINT nType)
{
    // A null caption becomes the application's name; MessageBoxW on its own would put its standard
    // error title there.
    CString caption = lpszCaption ? CString(lpszCaption) : AfxGetAppName();
    return ::MessageBoxW(m_hWnd, lpszText, caption, nType);
}
