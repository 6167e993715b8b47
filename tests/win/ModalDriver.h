// Drives the modal dialogs of the calling thread from inside their modal
// loops, the way a user would, so that a test can call DoModal (or the
// module's Properties) and script what happens while it runs.
//
//   ModalDriver driver({
//       [&](ModalDriver& d) { ...; return true; },   // done: next step
//       [&](ModalDriver& d) { return d.Top() != dialog; }, // wait for a condition
//   });
//   INT_PTR result = dialog.DoModal();
//   EXPECT_TRUE(driver.Finished());
//
// How: a WH_CBT hook notes every top-level dialog window (class "#32770":
// dialogs, property sheets, message boxes, common dialogs) as it is
// activated, and a thread timer runs one step per tick on this thread,
// inside whatever modal loop is running then. A step that returns false is
// tried again at the next tick. Steps never block and never run a modal loop
// themselves: anything that may open a dialog (a button, OK, Cancel) is
// posted, not sent, so that the dialog comes up in the dialog's own loop and
// the next step sees it. When the steps take longer than the time allowed,
// the test fails and every dialog still open is cancelled, so a test never
// hangs.
#pragma once

#include "framework/base/String.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

class ModalDriver {
public:
    using Step = std::function<bool(ModalDriver&)>;

    explicit ModalDriver(std::vector<Step> steps, UINT nIntervalMs = 20, int nMaxTicks = 1500);
    ModalDriver(const ModalDriver&) = delete;
    ModalDriver& operator=(const ModalDriver&) = delete;
    ~ModalDriver();

    bool Finished() const { return m_nNext == m_steps.size(); }
    bool TimedOut() const { return m_bTimedOut; }

    // The dialog activated last that still exists, or null.
    HWND Top() const;
    // Every dialog seen so far, in order of first activation.
    const std::vector<HWND>& Seen() const { return m_seen; }
    // The window of this thread that was last given the keyboard focus. Tests
    // ask this rather than GetFocus: while other test programs open windows,
    // this program may lose the foreground, and with it its focus, at any time.
    HWND LastFocus() const { return m_hLastFocus; }

    // Tools for steps.
    static std::wstring Text(HWND hWnd);
    // The texts of a dialog's static controls, joined by "\n" (a message box's
    // message among them).
    static std::wstring StaticTexts(HWND hDialog);
    // The rectangle a control's own text takes in its own font, measured
    // from its client rectangle's corner with DrawText's nFormat and
    // DT_CALCRECT (DT_SINGLELINE: one line; DT_WORDBREAK: wrapped to the
    // client's width).
    static RECT TextRect(HWND hControl, UINT nFormat);
    static bool IsPropertySheet(HWND hWnd);
    // The sheet's current page, or null.
    static HWND CurrentPage(HWND hSheet);
    static void PostCommand(HWND hDialog, int nID, int nCode = BN_CLICKED);
    static void PressSheetButton(HWND hSheet, int nButton);
    static void SetText(HWND hDialog, int nID, const wchar_t* pszText);

private:
    static LRESULT CALLBACK CbtHook(int nCode, WPARAM wParam, LPARAM lParam);
    static void CALLBACK OnTick(HWND, UINT, UINT_PTR, DWORD);
    void Tick();
    void CancelEverything();

    std::vector<Step> m_steps;
    size_t m_nNext = 0;
    int m_nTicks = 0;
    int m_nMaxTicks;
    bool m_bInStep = false;
    bool m_bTimedOut = false;
    std::vector<HWND> m_seen;
    std::vector<HWND> m_activations; // in order of activation, repeats included
    HWND m_hLastFocus = nullptr;
    HHOOK m_hHook = nullptr;
    UINT_PTR m_nTimer = 0;
};
