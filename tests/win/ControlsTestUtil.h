// Helpers of the controls' tests: a top-level window of the framework's own
// (so that owner-draw messages and notifications are reflected to the
// controls in it), controls made in it, a message pump that gives windows
// their PreTranslateMessage as a modal loop does, and pixels of a DIB.
#pragma once

#include "framework/win/Wnd.h"

#include <windows.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

class CTestParent : public CWnd {
public:
    struct Notice {
        UINT nMessage;
        WPARAM wParam;
        LPARAM lParam;
        bool operator==(const Notice&) const = default;
    };

    explicit CTestParent(int cx = 400, int cy = 300, int x = 100, int y = 100);
    ~CTestParent() override;

    // A child window of a system class, not yet attached to any object.
    HWND AddControl(LPCWSTR lpszClass, DWORD dwStyle, int nID, int x, int y, int cx, int cy,
                    LPCWSTR lpszText = L"");

    // Messages in [nFirst, nLast] that reached the window, in order.
    void Record(UINT nFirst, UINT nLast) { m_nFirst = nFirst; m_nLast = nLast; }
    std::vector<Notice> m_notices;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    UINT m_nFirst = 1;
    UINT m_nLast = 0;
};

inline void PrintTo(const CTestParent::Notice& n, std::ostream* os)
{
    *os << std::hex << "{0x" << n.nMessage << ", 0x" << n.wParam << ", " << std::dec << n.lParam << "}";
}

// Dispatches this thread's messages until bDone() holds or nTimeoutMs passed;
// returns bDone()'s last answer.
bool PumpUntil(const std::function<bool()>& bDone, int nTimeoutMs = 3000);
void PumpFor(int nMs);

// The texts of a combo box's entries.
std::vector<std::wstring> ComboTexts(HWND hCombo);
