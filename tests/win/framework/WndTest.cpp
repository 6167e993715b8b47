// CWnd: temporary objects for windows nobody attached, and CreateEx
// attaching before the first message.
#include "win/ModalDriver.h"
#include "win/TestWindows.h"
#include "win/TestDialogIds.h"
#include "TestUtil.h"

#include "framework/win/Win.h"
#include "ui/IconIds.h"
#include "ui/PropertiesDlgIds.h"

#include <gtest/gtest.h>

#include <dlgs.h>

#include <climits>
#include <string>
#include <vector>

namespace {

TEST(WindowTest, TemporaryObjectsStandForWindowsNobodyAttached)
{
    HostWindow host(10, 10, 200, 100);
    CWnd* pTemporary = CWnd::FromHandle(host.m_hWnd);
    ASSERT_NE(pTemporary, nullptr);
    EXPECT_EQ(pTemporary->m_hWnd, host.m_hWnd);
    EXPECT_EQ(CWnd::FromHandle(host.m_hWnd), pTemporary);
    EXPECT_EQ(CWnd::FromHandlePermanent(host.m_hWnd), nullptr);
    EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);

    CWnd attached;
    EXPECT_TRUE(attached.SubclassWindow(host.m_hWnd));
    EXPECT_EQ(CWnd::FromHandle(host.m_hWnd), &attached);
    CWnd second;
    EXPECT_FALSE(second.Attach(host.m_hWnd)); // one object per window
    EXPECT_EQ(attached.UnsubclassWindow(), host.m_hWnd);
    EXPECT_EQ(CWnd::FromHandlePermanent(host.m_hWnd), nullptr);
}

// A window of a registered class made by CreateEx sees its first messages,
// and an owned window goes with its object.
class CCountingWnd : public CWnd {
public:
    int m_nCreates = 0;
    int m_nPaints = 0;
    bool* m_pDestroyed = nullptr;

protected:
    int OnCreate(LPCREATESTRUCTW lpCreateStruct)
    {
        ++m_nCreates;
        return CWnd::OnCreate(lpCreateStruct);
    }
    void OnPaint()
    {
        ++m_nPaints;
        CPaintDC dc(this);
    }
    void PostNcDestroy() override
    {
        if (m_pDestroyed)
            *m_pDestroyed = true;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCountingWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
END_MESSAGE_MAP()

TEST(WindowTest, CreateExAttachesBeforeTheFirstMessage)
{
    LPCWSTR lpszClass = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, nullptr, GetSysColorBrush(COLOR_WINDOW));
    ASSERT_NE(lpszClass, nullptr);
    EXPECT_EQ(CString(lpszClass), CString(AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, nullptr,
                                      GetSysColorBrush(COLOR_WINDOW))));
    bool bDestroyed = false;
    HWND hWnd = nullptr;
    {
        CCountingWnd wnd;
        wnd.m_pDestroyed = &bDestroyed;
        ASSERT_TRUE(wnd.CreateEx(0, lpszClass, L"", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr));
        hWnd = wnd.m_hWnd;
        EXPECT_EQ(wnd.m_nCreates, 1);
        wnd.UpdateWindow();
        EXPECT_GE(wnd.m_nPaints, 1);
    }
    EXPECT_FALSE(IsWindow(hWnd));
    // The destructor cut the window off before destroying it.
    EXPECT_FALSE(bDestroyed);
}

} // namespace
