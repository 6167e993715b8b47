// Message maps: a static table per window class that sends a message, a
// control notification or a reflected notification to a named member
// function. Each entry holds a small thunk made from the handler's member
// pointer, which cracks wParam and lParam once and calls the handler with
// named arguments; the handler's signature is checked when the map compiles.
//
//   BEGIN_MESSAGE_MAP(CMyPage, CPropertyPage)
//       ON_BN_CLICKED(5027, OnAdd)
//       ON_NOTIFY(TVN_SELCHANGED, 345, OnSelChanged)
//       ON_WM_MOUSEMOVE()
//   END_MESSAGE_MAP()
//
// A class's map is searched first, then its base class's, up to CWnd's.
#pragma once

#include "framework/base/Types.h"
#include "framework/canvas/Canvas.h"
#include "framework/base/Geometry.h"

#include <type_traits>

class CWnd;

// Reflected notifications (ON_CONTROL_REFLECT, ON_NOTIFY_REFLECT) are looked
// up in the control's own map under the parent's message number plus this.
// Real messages stay below 0x10000, so no message can hit a reflected entry.
constexpr UINT kReflectedMessageBase = 0x10000;

// Calls the handler; returns FALSE only for the _EX forms whose handler
// declined, so that the search goes on.
using MessageThunk = BOOL (*)(CWnd* pWnd, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

struct MessageMapEntry {
    UINT nMessage; // window message, WM_COMMAND, WM_NOTIFY, or kReflectedMessageBase + one of those
    UINT nCode;    // notification code (WM_COMMAND, WM_NOTIFY and their reflections)
    UINT nID;      // first and last control identifier (WM_COMMAND, WM_NOTIFY)
    UINT nLastID;
    MessageThunk pfnThunk; // null ends the table
};

struct MessageMapTable {
    const MessageMapTable* (*pfnGetBaseMap)(); // null for CWnd's own map
    const MessageMapEntry* lpEntries;
};

// The entry for (nMessage, nCode, nID) in the map or its bases, or null.
// Window messages are looked up with nCode and nID 0.
FW_API const MessageMapEntry* FindMessageEntry(const MessageMapTable* pMap, UINT nMessage, UINT nCode, UINT nID);

namespace fwmsg {

template <class>
struct MemberOf;
template <class C, class R, class... A>
struct MemberOf<R (C::*)(A...)> {
    using type = C;
};

template <auto pfn>
using ClassOf = typename MemberOf<decltype(pfn)>::type;

template <auto pfn, class Signature>
constexpr bool kHasSignature = std::is_same_v<decltype(pfn), Signature ClassOf<pfn>::*>;

template <auto pfn>
ClassOf<pfn>* Target(CWnd* pWnd)
{
    return static_cast<ClassOf<pfn>*>(pWnd);
}

FW_API CWnd* WndFromHandle(HWND hWnd);

// void OnAdd()
template <auto pfn>
BOOL Command(CWnd* pWnd, WPARAM, LPARAM, LRESULT*)
{
    static_assert(kHasSignature<pfn, void()>, "a command handler is void f()");
    (Target<pfn>(pWnd)->*pfn)();
    return TRUE;
}

// BOOL OnClicked(): FALSE passes the notification on
template <auto pfn>
BOOL CommandEx(CWnd* pWnd, WPARAM, LPARAM, LRESULT*)
{
    static_assert(kHasSignature<pfn, BOOL()>, "an _EX command handler is BOOL f()");
    return (Target<pfn>(pWnd)->*pfn)();
}

// void OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult)
template <auto pfn>
BOOL Notify(CWnd* pWnd, WPARAM, LPARAM lParam, LRESULT* pResult)
{
    static_assert(kHasSignature<pfn, void(NMHDR*, LRESULT*)>, "a notify handler is void f(NMHDR*, LRESULT*)");
    (Target<pfn>(pWnd)->*pfn)(reinterpret_cast<NMHDR*>(lParam), pResult);
    return TRUE;
}

// BOOL OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult): FALSE passes it on
template <auto pfn>
BOOL NotifyEx(CWnd* pWnd, WPARAM, LPARAM lParam, LRESULT* pResult)
{
    static_assert(kHasSignature<pfn, BOOL(NMHDR*, LRESULT*)>, "an _EX notify handler is BOOL f(NMHDR*, LRESULT*)");
    return (Target<pfn>(pWnd)->*pfn)(reinterpret_cast<NMHDR*>(lParam), pResult);
}

// LRESULT OnColorAccept(WPARAM wParam, LPARAM lParam)
template <auto pfn>
BOOL Message(CWnd* pWnd, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    static_assert(kHasSignature<pfn, LRESULT(WPARAM, LPARAM)>, "a message handler is LRESULT f(WPARAM, LPARAM)");
    *pResult = (Target<pfn>(pWnd)->*pfn)(wParam, lParam);
    return TRUE;
}

template <auto pfn>
BOOL Void(CWnd* pWnd, WPARAM, LPARAM, LRESULT*)
{
    static_assert(kHasSignature<pfn, void()>, "this handler is void f()");
    (Target<pfn>(pWnd)->*pfn)();
    return TRUE;
}

template <auto pfn>
BOOL BoolResult(CWnd* pWnd, WPARAM, LPARAM, LRESULT* pResult)
{
    static_assert(kHasSignature<pfn, BOOL()>, "this handler is BOOL f()");
    *pResult = (Target<pfn>(pWnd)->*pfn)();
    return TRUE;
}

template <auto pfn>
BOOL Create(CWnd* pWnd, WPARAM, LPARAM lParam, LRESULT* pResult)
{
    static_assert(kHasSignature<pfn, int(LPCREATESTRUCTW)>, "OnCreate is int f(LPCREATESTRUCT)");
    *pResult = (Target<pfn>(pWnd)->*pfn)(reinterpret_cast<LPCREATESTRUCTW>(lParam));
    return TRUE;
}

// void OnMouseMove(UINT nFlags, CPoint point), client coordinates
template <auto pfn>
BOOL Mouse(CWnd* pWnd, WPARAM wParam, LPARAM lParam, LRESULT*)
{
    static_assert(kHasSignature<pfn, void(UINT, CPoint)>, "a mouse handler is void f(UINT, CPoint)");
    CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    (Target<pfn>(pWnd)->*pfn)(static_cast<UINT>(wParam), point);
    return TRUE;
}

// void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
template <auto pfn>
BOOL Key(CWnd* pWnd, WPARAM wParam, LPARAM lParam, LRESULT*)
{
    static_assert(kHasSignature<pfn, void(UINT, UINT, UINT)>, "a key handler is void f(UINT, UINT, UINT)");
    (Target<pfn>(pWnd)->*pfn)(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
    return TRUE;
}

// void OnSize(UINT nType, int cx, int cy)
template <auto pfn>
BOOL Size(CWnd* pWnd, WPARAM wParam, LPARAM lParam, LRESULT*)
{
    static_assert(kHasSignature<pfn, void(UINT, int, int)>, "OnSize is void f(UINT, int, int)");
    (Target<pfn>(pWnd)->*pfn)(static_cast<UINT>(wParam), static_cast<short>(LOWORD(lParam)),
                              static_cast<short>(HIWORD(lParam)));
    return TRUE;
}

template <auto pfn>
BOOL MinMaxInfo(CWnd* pWnd, WPARAM, LPARAM lParam, LRESULT*)
{
    static_assert(kHasSignature<pfn, void(MINMAXINFO*)>, "OnGetMinMaxInfo is void f(MINMAXINFO*)");
    (Target<pfn>(pWnd)->*pfn)(reinterpret_cast<MINMAXINFO*>(lParam));
    return TRUE;
}

// void OnKillFocus(CWnd* pNewWnd), OnPaletteChanged(CWnd*), OnCaptureChanged(CWnd*)
template <auto pfn>
BOOL WindowArg(CWnd* pWnd, WPARAM wParam, LPARAM, LRESULT*)
{
    static_assert(kHasSignature<pfn, void(CWnd*)>, "this handler is void f(CWnd*)");
    (Target<pfn>(pWnd)->*pfn)(WndFromHandle(reinterpret_cast<HWND>(wParam)));
    return TRUE;
}

// OnCaptureChanged names the window in lParam.
template <auto pfn>
BOOL WindowLParam(CWnd* pWnd, WPARAM, LPARAM lParam, LRESULT*)
{
    static_assert(kHasSignature<pfn, void(CWnd*)>, "this handler is void f(CWnd*)");
    (Target<pfn>(pWnd)->*pfn)(WndFromHandle(reinterpret_cast<HWND>(lParam)));
    return TRUE;
}

template <auto pfn>
BOOL ActivateApp(CWnd* pWnd, WPARAM wParam, LPARAM lParam, LRESULT*)
{
    static_assert(kHasSignature<pfn, void(BOOL, DWORD)>, "OnActivateApp is void f(BOOL, DWORD)");
    (Target<pfn>(pWnd)->*pfn)(static_cast<BOOL>(wParam), static_cast<DWORD>(lParam));
    return TRUE;
}

template <auto pfn>
BOOL Timer(CWnd* pWnd, WPARAM wParam, LPARAM, LRESULT*)
{
    static_assert(kHasSignature<pfn, void(UINT_PTR)>, "OnTimer is void f(UINT_PTR)");
    (Target<pfn>(pWnd)->*pfn)(static_cast<UINT_PTR>(wParam));
    return TRUE;
}

template <auto pfn>
BOOL SetCursor(CWnd* pWnd, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    static_assert(kHasSignature<pfn, BOOL(CWnd*, UINT, UINT)>, "OnSetCursor is BOOL f(CWnd*, UINT, UINT)");
    *pResult = (Target<pfn>(pWnd)->*pfn)(WndFromHandle(reinterpret_cast<HWND>(wParam)), LOWORD(lParam),
                                         HIWORD(lParam));
    return TRUE;
}

// BOOL OnEraseBkgnd(CDC* pDC): the context is attached for the call only.
template <auto pfn>
BOOL EraseBkgnd(CWnd* pWnd, WPARAM wParam, LPARAM, LRESULT* pResult)
{
    static_assert(kHasSignature<pfn, BOOL(CDC*)>, "OnEraseBkgnd is BOOL f(CDC*)");
    CDC dc;
    dc.Attach(reinterpret_cast<HDC>(wParam));
    *pResult = (Target<pfn>(pWnd)->*pfn)(&dc);
    dc.Detach();
    return TRUE;
}

template <auto pfn>
BOOL ShowWindow(CWnd* pWnd, WPARAM wParam, LPARAM lParam, LRESULT*)
{
    static_assert(kHasSignature<pfn, void(BOOL, UINT)>, "OnShowWindow is void f(BOOL, UINT)");
    (Target<pfn>(pWnd)->*pfn)(static_cast<BOOL>(wParam), static_cast<UINT>(lParam));
    return TRUE;
}

} // namespace fwmsg

#define DECLARE_MESSAGE_MAP()                              \
protected:                                                 \
    static const MessageMapTable* GetThisMessageMap();     \
    const MessageMapTable* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                              \
    const MessageMapTable* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const MessageMapTable* theClass::GetThisMessageMap()                                    \
    {                                                                                       \
        using ThisClass = theClass;                                                         \
        using TheBaseClass = baseClass;                                                     \
        static_assert(sizeof(ThisClass) > 0);                                               \
        static const MessageMapEntry s_entries[] = {

#define END_MESSAGE_MAP()                                                                       \
            {0, 0, 0, 0, nullptr}};                                                             \
        static const MessageMapTable s_map = {&TheBaseClass::GetThisMessageMap, &s_entries[0]}; \
        return &s_map;                                                                          \
    }

#define FW_ENTRY(message, code, id, thunk) \
    {static_cast<UINT>(message), static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), thunk},

// Commands and control notifications (WM_COMMAND).
#define ON_COMMAND(id, memberFxn) FW_ENTRY(WM_COMMAND, 0, id, &fwmsg::Command<&ThisClass::memberFxn>)
#define ON_CONTROL(code, id, memberFxn) FW_ENTRY(WM_COMMAND, code, id, &fwmsg::Command<&ThisClass::memberFxn>)
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_SETFOCUS(id, memberFxn) ON_CONTROL(CBN_SETFOCUS, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)

// Common-control notifications (WM_NOTIFY): void f(NMHDR*, LRESULT*).
#define ON_NOTIFY(code, id, memberFxn) FW_ENTRY(WM_NOTIFY, code, id, &fwmsg::Notify<&ThisClass::memberFxn>)
#define ON_NOTIFY_EX(code, id, memberFxn) FW_ENTRY(WM_NOTIFY, code, id, &fwmsg::NotifyEx<&ThisClass::memberFxn>)

// Notifications that the parent reflects back to the control that sent them.
#define ON_CONTROL_REFLECT(code, memberFxn) \
    FW_ENTRY(kReflectedMessageBase + WM_COMMAND, code, 0, &fwmsg::Command<&ThisClass::memberFxn>)
#define ON_CONTROL_REFLECT_EX(code, memberFxn) \
    FW_ENTRY(kReflectedMessageBase + WM_COMMAND, code, 0, &fwmsg::CommandEx<&ThisClass::memberFxn>)
#define ON_NOTIFY_REFLECT(code, memberFxn) \
    FW_ENTRY(kReflectedMessageBase + WM_NOTIFY, code, 0, &fwmsg::Notify<&ThisClass::memberFxn>)
#define ON_NOTIFY_REFLECT_EX(code, memberFxn) \
    FW_ENTRY(kReflectedMessageBase + WM_NOTIFY, code, 0, &fwmsg::NotifyEx<&ThisClass::memberFxn>)

// Any message: LRESULT f(WPARAM, LPARAM).
#define ON_MESSAGE(message, memberFxn) FW_ENTRY(message, 0, 0, &fwmsg::Message<&ThisClass::memberFxn>)

// Window messages with their arguments cracked; the handler has the fixed name.
#define ON_WM_CREATE() FW_ENTRY(WM_CREATE, 0, 0, &fwmsg::Create<&ThisClass::OnCreate>)
#define ON_WM_DESTROY() FW_ENTRY(WM_DESTROY, 0, 0, &fwmsg::Void<&ThisClass::OnDestroy>)
#define ON_WM_NCDESTROY() FW_ENTRY(WM_NCDESTROY, 0, 0, &fwmsg::Void<&ThisClass::OnNcDestroy>)
#define ON_WM_PAINT() FW_ENTRY(WM_PAINT, 0, 0, &fwmsg::Void<&ThisClass::OnPaint>)
#define ON_WM_CLOSE() FW_ENTRY(WM_CLOSE, 0, 0, &fwmsg::Void<&ThisClass::OnClose>)
#define ON_WM_CANCELMODE() FW_ENTRY(WM_CANCELMODE, 0, 0, &fwmsg::Void<&ThisClass::OnCancelMode>)
#define ON_WM_ERASEBKGND() FW_ENTRY(WM_ERASEBKGND, 0, 0, &fwmsg::EraseBkgnd<&ThisClass::OnEraseBkgnd>)
#define ON_WM_SIZE() FW_ENTRY(WM_SIZE, 0, 0, &fwmsg::Size<&ThisClass::OnSize>)
#define ON_WM_GETMINMAXINFO() FW_ENTRY(WM_GETMINMAXINFO, 0, 0, &fwmsg::MinMaxInfo<&ThisClass::OnGetMinMaxInfo>)
#define ON_WM_SHOWWINDOW() FW_ENTRY(WM_SHOWWINDOW, 0, 0, &fwmsg::ShowWindow<&ThisClass::OnShowWindow>)
#define ON_WM_MOUSEMOVE() FW_ENTRY(WM_MOUSEMOVE, 0, 0, &fwmsg::Mouse<&ThisClass::OnMouseMove>)
#define ON_WM_LBUTTONDOWN() FW_ENTRY(WM_LBUTTONDOWN, 0, 0, &fwmsg::Mouse<&ThisClass::OnLButtonDown>)
#define ON_WM_LBUTTONUP() FW_ENTRY(WM_LBUTTONUP, 0, 0, &fwmsg::Mouse<&ThisClass::OnLButtonUp>)
#define ON_WM_LBUTTONDBLCLK() FW_ENTRY(WM_LBUTTONDBLCLK, 0, 0, &fwmsg::Mouse<&ThisClass::OnLButtonDblClk>)
#define ON_WM_RBUTTONDOWN() FW_ENTRY(WM_RBUTTONDOWN, 0, 0, &fwmsg::Mouse<&ThisClass::OnRButtonDown>)
#define ON_WM_RBUTTONUP() FW_ENTRY(WM_RBUTTONUP, 0, 0, &fwmsg::Mouse<&ThisClass::OnRButtonUp>)
#define ON_WM_KEYDOWN() FW_ENTRY(WM_KEYDOWN, 0, 0, &fwmsg::Key<&ThisClass::OnKeyDown>)
#define ON_WM_KEYUP() FW_ENTRY(WM_KEYUP, 0, 0, &fwmsg::Key<&ThisClass::OnKeyUp>)
#define ON_WM_CHAR() FW_ENTRY(WM_CHAR, 0, 0, &fwmsg::Key<&ThisClass::OnChar>)
#define ON_WM_SETFOCUS() FW_ENTRY(WM_SETFOCUS, 0, 0, &fwmsg::WindowArg<&ThisClass::OnSetFocus>)
#define ON_WM_KILLFOCUS() FW_ENTRY(WM_KILLFOCUS, 0, 0, &fwmsg::WindowArg<&ThisClass::OnKillFocus>)
#define ON_WM_CAPTURECHANGED() FW_ENTRY(WM_CAPTURECHANGED, 0, 0, &fwmsg::WindowLParam<&ThisClass::OnCaptureChanged>)
#define ON_WM_ACTIVATEAPP() FW_ENTRY(WM_ACTIVATEAPP, 0, 0, &fwmsg::ActivateApp<&ThisClass::OnActivateApp>)
#define ON_WM_QUERYNEWPALETTE() FW_ENTRY(WM_QUERYNEWPALETTE, 0, 0, &fwmsg::BoolResult<&ThisClass::OnQueryNewPalette>)
#define ON_WM_PALETTECHANGED() FW_ENTRY(WM_PALETTECHANGED, 0, 0, &fwmsg::WindowArg<&ThisClass::OnPaletteChanged>)
#define ON_WM_TIMER() FW_ENTRY(WM_TIMER, 0, 0, &fwmsg::Timer<&ThisClass::OnTimer>)
#define ON_WM_SETCURSOR() FW_ENTRY(WM_SETCURSOR, 0, 0, &fwmsg::SetCursor<&ThisClass::OnSetCursor>)
