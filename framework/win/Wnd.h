// CWnd: a window object. A window is attached to at most one object (the
// permanent map); every message of an attached window goes through the
// object's WindowProc, which dispatches it through the message maps and
// otherwise hands it to the window's previous window procedure.
//
// Windows get attached three ways: created by the object (CreateEx, dialogs,
// which then own and destroy the window), subclassed after the fact
// (SubclassWindow, DDX_Control; the window is not owned), or attached without
// subclassing (Attach). An attached window is detached when it is destroyed
// (WM_NCDESTROY), after which PostNcDestroy runs.
//
// Control notifications reach the parent's map as WM_COMMAND and WM_NOTIFY
// entries after the control itself had the chance to handle them as a
// reflected notification; owner-draw messages are reflected to the control's
// DrawItem, MeasureItem, CompareItem and DeleteItem.
#pragma once

#include "framework/base/Object.h"
#include "framework/base/String.h"
#include "framework/base/Types.h"
#include "framework/base/Geometry.h"
#include "framework/win/MessageMap.h"

class FW_API CWnd : public CObject {
    DECLARE_SERIAL(CWnd)

public:
    CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;
    // Destroys an owned window; unsubclasses and detaches any other.
    ~CWnd() override;

    HWND m_hWnd = nullptr;
    operator HWND() const { return m_hWnd; }
    HWND GetSafeHwnd() const { return m_hWnd; }

    // --- the handle maps ---
    // The object attached to the window or else a temporary one, which lives
    // as long as the window does (and at most as long as the thread). Null
    // for a null handle.
    static CWnd* FromHandle(HWND hWnd);
    // The attached object, or null.
    static CWnd* FromHandlePermanent(HWND hWnd);
    // Links the window to this object without subclassing it. FALSE when the
    // window is attached to an object already or this object has a window.
    BOOL Attach(HWND hWnd);
    HWND Detach();
    // Attach, PreSubclassWindow, then routes the window's messages through
    // this object.
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    HWND UnsubclassWindow();

    // --- creation and destruction ---
    // Creates an owned window; its messages reach the object from the first
    // one on (WM_NCCREATE, WM_CREATE...).
    BOOL CreateEx(DWORD dwExStyle, LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, int x, int y,
                  int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam = nullptr);
    virtual BOOL Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                        CWnd* pParentWnd, UINT nID);
    virtual BOOL DestroyWindow();

    // --- message handling ---
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Through the maps; FALSE when no entry took the message.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // A notification of this control that its parent reflects back to it.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // The window's previous procedure (or the system's default).
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Default handling of the message being handled now.
    LRESULT Default();
    // Called by the modal loops for every message on its way to this window or
    // one of its descendants; TRUE when the message was used up.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual void PreSubclassWindow();
    // After the window is gone and detached; a self-owned object deletes
    // itself here.
    virtual void PostNcDestroy();

    // --- modal runs ---
    // Dispatches messages until EndModalLoop (or until the window goes);
    // returns the result given to EndModalLoop, -1 when the window went.
    int RunModalLoop();
    virtual BOOL ContinueModal();
    virtual void EndModalLoop(int nResult);

    // --- thin wrappers over the window functions ---
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    CWnd* GetDlgItem(int nID) const;
    int GetDlgCtrlID() const;
    LRESULT SendDlgItemMessage(int nID, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    CWnd* GetParent() const;
    CWnd* GetTopLevelParent() const;
    CWnd* GetOwner() const;
    void SetWindowText(LPCWSTR lpszString);
    CString GetWindowText() const;
    int GetWindowTextLength() const;
    void SetDlgItemText(int nID, LPCWSTR lpszString);
    CString GetDlgItemText(int nID) const;
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const;
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;
    BOOL IsWindow() const;
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    void MoveWindow(const RECT& rect, BOOL bRepaint = TRUE);
    BOOL SetWindowPos(HWND hWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    void GetWindowRect(RECT* lpRect) const;
    void GetClientRect(RECT* lpRect) const;
    void ScreenToClient(POINT* lpPoint) const;
    void ScreenToClient(RECT* lpRect) const;
    void ClientToScreen(POINT* lpPoint) const;
    void ClientToScreen(RECT* lpRect) const;
    void Invalidate(BOOL bErase = TRUE);
    void InvalidateRect(const RECT* lpRect, BOOL bErase = TRUE);
    void UpdateWindow();
    BOOL RedrawWindow(const RECT* lpRectUpdate = nullptr, HRGN hRgnUpdate = nullptr,
                      UINT nFlags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    CWnd* SetFocus();
    static CWnd* GetFocus();
    CWnd* SetCapture();
    static CWnd* GetCapture();
    static CWnd* WindowFromPoint(POINT point);
    static CWnd* GetDesktopWindow();
    static CWnd* GetActiveWindow();
    CWnd* ChildWindowFromPoint(POINT point) const;
    HICON SetIcon(HICON hIcon, BOOL bBigIcon);
    void SetFont(HFONT hFont, BOOL bRedraw = TRUE);
    HFONT GetFont() const;
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse);
    BOOL KillTimer(UINT_PTR nIDEvent);
    int MessageBox(LPCWSTR lpszText, LPCWSTR lpszCaption = nullptr, UINT nType = MB_OK);

    // The window procedure of every attached window.
    static LRESULT CALLBACK WndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    // See AfxHookWindowCreate.
    static void HookWindowCreate(CWnd* pWnd, LPCWSTR lpszClassName);
    static BOOL UnhookWindowCreate();

protected:
    static const MessageMapTable* GetThisMessageMap();
    virtual const MessageMapTable* GetMessageMap() const;

    // The standard handling of a message: default processing.
    int OnCreate(LPCREATESTRUCTW lpCreateStruct);
    void OnDestroy();
    // Default processing, detach, PostNcDestroy. A map entry for WM_NCDESTROY
    // must call this.
    void OnNcDestroy();
    void OnPaint();
    void OnClose();
    void OnCancelMode();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnSize(UINT nType, int cx, int cy);
    void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    void OnShowWindow(BOOL bShow, UINT nStatus);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnRButtonUp(UINT nFlags, CPoint point);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnSetFocus(CWnd* pOldWnd);
    void OnKillFocus(CWnd* pNewWnd);
    void OnCaptureChanged(CWnd* pWnd);
    void OnActivateApp(BOOL bActive, DWORD dwThreadID);
    BOOL OnQueryNewPalette();
    void OnPaletteChanged(CWnd* pFocusWnd);
    void OnTimer(UINT_PTR nIDEvent);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);

    // Looks the notification up in this control's map among the reflected
    // entries.
    BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // Gives a child the chance to handle its own notification.
    static BOOL ReflectToChild(HWND hChild, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

    // Dialogs and sheets that create their window hand it to this object
    // through the creation hook and own it.
    void SetOwnsWindow(BOOL bOwns) { m_bOwnsWindow = bOwns; }

    WNDPROC m_pfnSuper = nullptr; // the procedure before subclassing
    BOOL m_bOwnsWindow = FALSE;
    BOOL m_bContinueModal = FALSE;
    int m_nModalResult = -1;

private:
    static LRESULT CALLBACK CbtFilterHook(int nCode, WPARAM wParam, LPARAM lParam);
    void AttachAtCreation(HWND hWnd);
    BOOL CallHandler(const MessageMapEntry* pEntry, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
};

// The next window created on this thread whose class is lpszClassName
// ("#32770" for dialogs) gets attached to pWnd and subclassed as it is
// created, before its first message. AfxUnhookWindowCreate ends the wait;
// it returns TRUE when the window was attached.
inline void AfxHookWindowCreate(CWnd* pWnd, LPCWSTR lpszClassName)
{
    CWnd::HookWindowCreate(pWnd, lpszClassName);
}
inline BOOL AfxUnhookWindowCreate()
{
    return CWnd::UnhookWindowCreate();
}

// A window class with the given class styles, cursor, background and icon,
// registered once per combination; its windows are created with CreateEx.
FW_API LPCWSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = nullptr, HBRUSH hbrBackground = nullptr,
                                   HICON hIcon = nullptr);

// Registers the common controls' window classes (trees, up-down controls,
// tabs, property sheets...) once per process; dialogs and sheets call it
// before their templates make any control.
FW_API void AfxInitCommonControls();

// Offers the message to PreTranslateMessage of the window it is for and of its
// ancestors (and owners), nearest first, up to and including pStop when given.
FW_API BOOL AfxPreTranslateMessage(MSG* pMsg, CWnd* pStop = nullptr);
