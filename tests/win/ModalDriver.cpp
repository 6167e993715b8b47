/*
 * Runs a list of steps against modal dialogs from inside the thread that shows them. A modal call
 * blocks its caller but still dispatches messages, so a thread timer gets through and each tick
 * tries the current step: true moves on to the next, false tries the same one again. A CBT hook
 * meanwhile records the dialogs activated and the last window given focus. Both callbacks are
 * static and find the driver through a thread-local pointer, so the constructor sets it before
 * installing them.
 */
#include "ModalDriver.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <prsht.h>

#include <algorithm>
#include <exception>

namespace {

thread_local ModalDriver* t_pDriver = nullptr;

// Property pages share the class #32770 with top-level dialogs; the WS_CHILD test keeps them out.
bool IsDialogClass(HWND hWnd)
{
    wchar_t name[16] = {};
    GetClassNameW(hWnd, name, 16);
    return wcscmp(name, L"#32770") == 0 && !(GetWindowLongW(hWnd, GWL_STYLE) & WS_CHILD);
}

} // namespace

ModalDriver::ModalDriver(std::vector<Step> steps, UINT nIntervalMs, int nMaxTicks)
    : m_steps(std::move(steps)), m_nMaxTicks(nMaxTicks)
{
    if (t_pDriver)
        ADD_FAILURE() << "one ModalDriver per thread at a time";
    t_pDriver = this;
    m_hHook = SetWindowsHookExW(WH_CBT, &ModalDriver::CbtHook, nullptr, GetCurrentThreadId());
    m_nTimer = SetTimer(nullptr, 0, nIntervalMs, &ModalDriver::OnTick);
    EXPECT_NE(m_hHook, nullptr);
    EXPECT_NE(m_nTimer, 0u);
}

ModalDriver::~ModalDriver()
{
    if (m_nTimer)
        KillTimer(nullptr, m_nTimer);
    if (m_hHook)
        UnhookWindowsHookEx(m_hHook);
    if (t_pDriver == this)
        t_pDriver = nullptr;
}

LRESULT CALLBACK ModalDriver::CbtHook(int nCode, WPARAM wParam, LPARAM lParam)
{
    ModalDriver* pDriver = t_pDriver;
    if (pDriver && nCode == HCBT_SETFOCUS && wParam)
        pDriver->m_hLastFocus = reinterpret_cast<HWND>(wParam);
    if (pDriver && nCode == HCBT_ACTIVATE) {
        HWND hWnd = reinterpret_cast<HWND>(wParam);
        if (IsDialogClass(hWnd)) {
            // Repeats are kept here for the order of activation, while m_seen holds each handle
            // once for cancelling.
            pDriver->m_activations.push_back(hWnd);
            if (std::find(pDriver->m_seen.begin(), pDriver->m_seen.end(), hWnd) == pDriver->m_seen.end())
                pDriver->m_seen.push_back(hWnd);
        }
    }
    return CallNextHookEx(pDriver ? pDriver->m_hHook : nullptr, nCode, wParam, lParam);
}

void CALLBACK ModalDriver::OnTick(HWND, UINT, UINT_PTR, DWORD)
{
    if (t_pDriver)
        t_pDriver->Tick();
}

void ModalDriver::Tick()
{
    // A step that pumps messages lets the timer fire again inside it; without this guard the same
    // step would be entered twice. Such ticks don't count towards the limit.
    if (m_bInStep)
        return;
    ++m_nTicks;
    if (m_nTicks > m_nMaxTicks) {
        if (!m_bTimedOut) {
            m_bTimedOut = true;
            ADD_FAILURE() << "the dialog script stopped at step " << m_nNext << " of " << m_steps.size();
        }
        // Repeated on every tick past the limit, so dialogs that appear later are cancelled too.
        CancelEverything();
        return;
    }
    if (Finished())
        return;
    m_bInStep = true;
    bool bDone = false;
    // An exception must not escape into the system code that called the timer procedure. bDone
    // stays false, so a step that throws is tried again on the next tick.
    try {
        bDone = m_steps[m_nNext](*this);
    } catch (const std::exception& e) {
        ADD_FAILURE() << "step " << m_nNext << " threw: " << e.what();
    } catch (...) {
        ADD_FAILURE() << "step " << m_nNext << " threw";
    }
    m_bInStep = false;
    if (bDone)
        ++m_nNext;
}

void ModalDriver::CancelEverything()
{
    // Newest first, so a nested dialog is told to close before its owner.
    for (auto it = m_seen.rbegin(); it != m_seen.rend(); ++it) {
        if (!IsWindow(*it))
            continue;
        if (IsPropertySheet(*it))
            PressSheetButton(*it, PSBTN_CANCEL);
        else
            PostMessageW(*it, WM_COMMAND, IDCANCEL, 0);
    }
}

HWND ModalDriver::Top() const
{
    // With activations sheet, dialog, sheet, dialog and the dialog since destroyed, the search
    // skips the last entry and returns the sheet.
    for (auto it = m_activations.rbegin(); it != m_activations.rend(); ++it) {
        if (IsWindow(*it))
            return *it;
    }
    return nullptr;
}

std::wstring ModalDriver::Text(HWND hWnd)
{
    int nLength = GetWindowTextLengthW(hWnd);
    std::wstring text(static_cast<size_t>(nLength) + 1, L'\0');
    int nGot = GetWindowTextW(hWnd, text.data(), nLength + 1);
    // Drops the terminator's place: "OK" needs a buffer of 3 and ends with size 2.
    text.resize(static_cast<size_t>(nGot));
    return text;
}

RECT ModalDriver::TextRect(HWND hControl, UINT nFormat)
{
    std::wstring text = Text(hControl);
    RECT rect = {};
    GetClientRect(hControl, &rect);
    HDC hDC = GetDC(hControl);
    // A fresh DC has the system font, so the control's own must be selected or the measurement
    // would be wrong.
    HGDIOBJ hOld = SelectObject(hDC, reinterpret_cast<HFONT>(SendMessageW(hControl, WM_GETFONT, 0, 0)));
    // DT_CALCRECT draws nothing; the client width serves as the wrapping width if nFormat has
    // DT_WORDBREAK.
    DrawTextW(hDC, text.c_str(), -1, &rect, nFormat | DT_CALCRECT);
    SelectObject(hDC, hOld);
    ReleaseDC(hControl, hDC);
    return rect;
}

std::wstring ModalDriver::StaticTexts(HWND hDialog)
{
    std::wstring texts;
    for (HWND hChild = GetWindow(hDialog, GW_CHILD); hChild; hChild = GetWindow(hChild, GW_HWNDNEXT)) {
        wchar_t name[16] = {};
        GetClassNameW(hChild, name, 16);
        if (_wcsicmp(name, L"Static") != 0)
            continue;
        std::wstring text = Text(hChild);
        if (text.empty())
            continue;
        if (!texts.empty())
            texts += L"\n";
        texts += text;
    }
    return texts;
}

bool ModalDriver::IsPropertySheet(HWND hWnd)
{
    return SendMessageW(hWnd, PSM_GETTABCONTROL, 0, 0) != 0;
}

HWND ModalDriver::CurrentPage(HWND hSheet)
{
    return reinterpret_cast<HWND>(SendMessageW(hSheet, PSM_GETCURRENTPAGEHWND, 0, 0));
}

// Posted, not sent: the step returns before the command is handled, so a modal loop it starts
// doesn't run inside the step and hold back the next ones.
void ModalDriver::PostCommand(HWND hDialog, int nID, int nCode)
{
    PostMessageW(hDialog, WM_COMMAND, MAKEWPARAM(nID, nCode), reinterpret_cast<LPARAM>(GetDlgItem(hDialog, nID)));
}

void ModalDriver::PressSheetButton(HWND hSheet, int nButton)
{
    PostMessageW(hSheet, PSM_PRESSBUTTON, static_cast<WPARAM>(nButton), 0);
}

void ModalDriver::SetText(HWND hDialog, int nID, const wchar_t* pszText)
{
    SetWindowTextW(GetDlgItem(hDialog, nID), pszText);
}
