// The colour button and its popup on real windows: sizing, painting on both
// arrow paths, the popup's messages, and data exchange.
#include "ControlsTestUtil.h"
#include "ModalDriver.h"

#include "controls/ColorPicker.h"
#include "controls/ColorPickerLayout.h"
#include "controls/ColorPopup.h"
#include "controls/ColorTable.h"
#include "framework/base/Exceptions.h"
#include "framework/canvas/Canvas.h"
#include "framework/win/App.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Notice = CTestParent::Notice;
// The same ID must appear in the control, the click command, the draw structure and the expected
// notices, or the comparisons fail.
constexpr int kButtonID = 1234;

// Builds a list of expected notices, giving each the button's ID. Tests compare it with the
// parent's recorded list as a whole, so a missing, extra or misplaced notice fails as well as a
// wrong colour.
std::vector<Notice> Notices(std::initializer_list<std::pair<UINT, COLORREF>> list)
{
    std::vector<Notice> notices;
    for (auto [nMessage, clr] : list)
        notices.push_back({nMessage, clr, kButtonID});
    return notices;
}

// The red, green and blue fields of the full colour dialog.
constexpr int kColorRed = 706;
constexpr int kColorGreen = 707;
constexpr int kColorBlue = 708;

// Holds one button on a real parent window. A test calls MakeButton first, since Paint, Open and
// the pixel helpers use m_picker without checking it. Paint returns the button's pixels for a
// given draw state, and Open returns the popup, which the test then drives with messages before
// comparing m_parent.m_notices.
class ColorPickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_app.m_pMainWnd = &m_parent;
        // The two messages are the ends of a range: the drop-down, close-up and accept notices are
        // recorded too, and the tests count on their order.
        m_parent.Record(WM_COLORPICK_HOVER, WM_COLORPICK_CANCEL);
    }

    // Makes an ordinary push button and subclasses it, which is the step that turns it into an
    // owner-drawn button of the calculated size. A library name replaces the default source of the
    // visual styles; null keeps the default.
    CColorPicker& MakeButton(LPCWSTR lpszVisualStyles = nullptr, int nWidth = 85, int x = 20, int y = 20)
    {
        // Replaces the previous button object, so a reference from an earlier call is invalid
        // after this. Tests that loop destroy the old window first.
        m_picker = lpszVisualStyles ? std::make_unique<CColorPicker>(lpszVisualStyles) : std::make_unique<CColorPicker>();
        HWND hButton = m_parent.AddControl(L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, kButtonID, x, y, nWidth, 23,
            L"Background");
        EXPECT_TRUE(m_picker->SubclassWindow(hButton));
        return *m_picker;
    }

    // The button painted on a white surface of its size.
    std::vector<COLORREF> Paint(UINT nState)
    {
        CRect rc;
        m_picker->GetClientRect(&rc);
        // The surface must start white: the tests read 0x00FFFFFF as a pixel the button did not
        // paint.
        CDrawingSurface surface(rc.Width(), rc.Height());
        DRAWITEMSTRUCT dis = {};
        dis.CtlType = ODT_BUTTON;
        dis.CtlID = kButtonID;
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = nState;
        dis.hwndItem = m_picker->m_hWnd;
        dis.hDC = surface.GetSafeHdc();
        dis.rcItem = rc;
        m_picker->DrawItem(&dis);
        // GDI may hold drawing calls back in a batch. Flushing completes them before the pixels
        // are read.
        GdiFlush();
        std::vector<COLORREF> pixels;
        // Stores the pixels row by row, the order on which the index calculation in At depends.
        for (int y = 0; y < rc.Height(); ++y)
            for (int x = 0; x < rc.Width(); ++x)
                pixels.push_back(surface.GetPixel(x, y));
        return pixels;
    }
    // Finds a pixel in the row-by-row list: with a client area 85 wide, (30, 2) is element 2 * 85
    // + 30 = 200. The position is not range-checked, and the button must still have the size it
    // had when painted.
    COLORREF At(const std::vector<COLORREF>& pixels, int x, int y) const
    {
        CRect rc;
        m_picker->GetClientRect(&rc);
        return pixels[static_cast<size_t>(y * rc.Width() + x)];
    }
    // Cuts the arrow's rectangle out of a painted button, row by row like SystemArrow, so that the
    // two results can be compared directly.
    std::vector<COLORREF> ArrowPixels(const std::vector<COLORREF>& pixels) const
    {
        std::vector<COLORREF> part;
        const CRect& rc = m_picker->GetArrowRect();
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x)
                part.push_back(At(pixels, x, y));
        return part;
    }
    // The classic arrow as the system draws it alone.
    std::vector<COLORREF> SystemArrow(UINT nFlags) const
    {
        // Uses a surface of the button's size and the button's own arrow rectangle, so the
        // reference arrow has the same place, size and white ground as the one the button paints.
        CRect rc;
        m_picker->GetClientRect(&rc);
        CDrawingSurface surface(rc.Width(), rc.Height());
        CRect rcArrow = m_picker->GetArrowRect();
        DrawFrameControl(surface.GetSafeHdc(), &rcArrow, DFC_SCROLL, DFCS_SCROLLDOWN | nFlags);
        GdiFlush();
        std::vector<COLORREF> part;
        for (int y = rcArrow.top; y < rcArrow.bottom; ++y)
            for (int x = rcArrow.left; x < rcArrow.right; ++x)
                part.push_back(surface.GetPixel(x, y));
        return part;
    }

    // Clicks the button (the notification its parent reflects) and returns the popup.
    CColorPopup* Open()
    {
        // The click goes to the parent as WM_COMMAND, as a real button would send it. The popup
        // takes the mouse capture while it is open, so the capture window leads to it. If
        // something else or nothing has the capture, the cast gives null, which callers must check
        // before using the result.
        m_parent.SendMessage(WM_COMMAND, MAKEWPARAM(kButtonID, BN_CLICKED), reinterpret_cast<LPARAM>(m_picker->m_hWnd));
        auto* pPopup = dynamic_cast<CColorPopup*>(CWnd::FromHandlePermanent(::GetCapture()));
        EXPECT_NE(pPopup, nullptr);
        return pPopup;
    }
    // Gives the button the colour, forgets the notices so far and opens.
    CColorPopup* OpenWith(COLORREF clr)
    {
        // The colour is set before opening because the popup marks the colour it opens with.
        // Clearing the notices before the click keeps the drop-down notice as the first one
        // recorded.
        m_picker->SetColor(clr);
        m_parent.m_notices.clear();
        return Open();
    }
    // Sends the move straight to the popup in its client coordinates, the same ones GetCellRect
    // and GetCustomRect use. The real cursor stays where it is.
    static void MoveTo(HWND hPopup, POINT pt)
    {
        SendMessageW(hPopup, WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
    }
    static POINT Centre(const RECT& rc) { return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}; }

    // Members are destroyed in reverse order: the button object, then the parent window, then the
    // application. Keep this order, since the button's window is a child of the parent.
    CWinApp m_app{L"Picker Test"};
    CTestParent m_parent{500, 400};
    std::unique_ptr<CColorPicker> m_picker;
};

// Expected sizes come from CalcPickerMetrics with the current system metrics, so the test does not
// depend on particular display settings. The height asked for is not an input: the button's height
// must become m.cy whatever it was created with.
TEST_F(ColorPickerTest, SizedToTheMetricsWithTheArrowAtTheRight)
{
    const int cxEdge = GetSystemMetrics(SM_CXEDGE);
    const int cyEdge = GetSystemMetrics(SM_CYEDGE);
    for (int nWidth : {85, 20}) {
        CColorPicker& picker = MakeButton(nullptr, nWidth);
        PickerMetrics m = CalcPickerMetrics(cxEdge, cyEdge, GetSystemMetrics(SM_CXHTHUMB),
            GetSystemMetrics(SM_CYVTHUMB), nWidth);
        CRect rc;
        picker.GetWindowRect(&rc);
        // GetWindowRect gives screen coordinates. They are converted to the parent's so that the
        // corner can be compared with the (20, 20) the button was created at, which resizing must
        // not move.
        m_parent.ScreenToClient(&rc);
        EXPECT_EQ(rc.TopLeft(), CPoint(20, 20));
        EXPECT_EQ(rc.Width(), m.cx) << nWidth;
        EXPECT_EQ(rc.Height(), m.cy) << nWidth;
        // The arrow lies one edge inside the top, right and bottom. For example, with an edge of
        // 2, a width of 85 and an arrow of 17 it covers x from 66 up to, but not including, 83.
        EXPECT_EQ(picker.GetArrowRect(), CRect(m.cx - m.nArrowSize - cxEdge, cyEdge, m.cx - cxEdge, m.cy - cyEdge));
        // The low four bits of a button's style hold its type. The push button type it was created
        // with must have been replaced by owner-draw.
        EXPECT_EQ(picker.GetStyle() & 0x0F, static_cast<DWORD>(BS_OWNERDRAW));
        picker.DestroyWindow();
    }
}

// Runs the same checks with the default library and with kernel32.dll, which loads but has no
// theme functions and so leads to the classic arrow. Frame and swatch must not depend on which
// arrow is drawn.
TEST_F(ColorPickerTest, FrameAndSwatchWhateverTheArrow)
{
    // A row gives the button's colour, the draw state and the swatch expected. No colour and the
    // disabled state both show the button face, the latter even though a colour is set.
    struct Case {
        const char* pszWhat;
        COLORREF clrColor;
        UINT nState;
        COLORREF clrSwatch;
    } cases[] = {
        {"a colour", 0x00701919, 0, 0x00701919},
        {"no colour", 0xFF000000, 0, GetSysColor(COLOR_BTNFACE)},
        {"disabled", 0x00701919, ODS_DISABLED, GetSysColor(COLOR_BTNFACE)},
        {"focused", 0x0000FF00, ODS_FOCUS, 0x0000FF00},
    };
    for (LPCWSTR lpszLibrary : {static_cast<LPCWSTR>(nullptr), L"kernel32.dll"}) {
        CColorPicker& picker = MakeButton(lpszLibrary);
        CRect rc;
        picker.GetClientRect(&rc);
        const CRect& rcArrow = picker.GetArrowRect();
        for (const Case& c : cases) {
            picker.SetColor(c.clrColor);
            std::vector<COLORREF> pixels = Paint(c.nState);
            COLORREF clrShadow = GetSysColor(COLOR_BTNSHADOW);
            // Two opposite corners and a point on the top edge stand for the whole one-pixel
            // frame.
            EXPECT_EQ(At(pixels, 0, 0), clrShadow) << c.pszWhat;
            EXPECT_EQ(At(pixels, rc.right - 1, rc.bottom - 1), clrShadow) << c.pszWhat;
            EXPECT_EQ(At(pixels, 30, 0), clrShadow) << c.pszWhat;
            // Between frame and swatch nothing is painted.
            EXPECT_EQ(At(pixels, 1, 1), 0x00FFFFFFu) << c.pszWhat;
            EXPECT_EQ(At(pixels, 2, 10), 0x00FFFFFFu) << c.pszWhat;
            // The swatch from 3 in to an arrow's width short of the right,
            // down to 3 from the bottom (the null pen leaves the last row and column).
            const int nRight = rc.right - 3 - rcArrow.Width();
            EXPECT_EQ(At(pixels, 3, 3), c.nState & ODS_FOCUS ? At(pixels, 3, 3) : c.clrSwatch) << c.pszWhat;
            // With a client area 85 wide and an arrow 17 wide nRight is 65: column 63 must still
            // be swatch, and column 65 must be untouched.
            EXPECT_EQ(At(pixels, nRight - 2, rc.bottom - 4), c.clrSwatch) << c.pszWhat;
            EXPECT_EQ(At(pixels, 10, 10), c.clrSwatch) << c.pszWhat;
            EXPECT_EQ(At(pixels, nRight, 10), 0x00FFFFFFu) << c.pszWhat;
            EXPECT_EQ(At(pixels, 10, rc.bottom - 3), 0x00FFFFFFu) << c.pszWhat;
            if (c.nState & ODS_FOCUS) {
                // A dotted frame one pixel inside the swatch.
                int nDots = 0;
                // A dotted line leaves some pixels of column 4 in the swatch colour, so the
                // differing ones are counted instead of being expected at fixed places. The range
                // stops short of the swatch's corners.
                for (int y = 4; y < rc.bottom - 5; ++y)
                    nDots += At(pixels, 4, y) != c.clrSwatch ? 1 : 0;
                EXPECT_GT(nDots, 2) << "focus rectangle";
                EXPECT_EQ(At(pixels, 5, 10), c.clrSwatch) << "inside the focus rectangle";
            }
        }
        picker.DestroyWindow();
    }
}

// Needs a system with visual styles switched on; without them the classic arrow is drawn and the
// comparison with SystemArrow fails.
TEST_F(ColorPickerTest, ThemedArrowNormalAndPressed)
{
    CColorPicker& picker = MakeButton();
    std::vector<COLORREF> normal = ArrowPixels(Paint(0));
    std::vector<COLORREF> pressed = ArrowPixels(Paint(ODS_SELECTED));
    // What the arrow's area would hold if nothing were painted there.
    std::vector<COLORREF> blank(normal.size(), 0x00FFFFFF);
    EXPECT_NE(normal, blank);
    EXPECT_NE(pressed, normal);
    // Not the classic arrow.
    EXPECT_NE(normal, SystemArrow(0));
    // While the popup is open the arrow is pressed, though the mouse is up.
    CColorPopup* pPopup = Open();
    ASSERT_NE(pPopup, nullptr);
    EXPECT_TRUE(picker.IsPopupOpen());
    EXPECT_EQ(ArrowPixels(Paint(0)), pressed);
    // Sent, not posted, so the popup has handled Escape and closed before the next line looks at
    // the button.
    SendMessageW(pPopup->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(picker.IsPopupOpen());
    EXPECT_EQ(ArrowPixels(Paint(0)), normal);
}

// Compares the arrow pixel by pixel with the system's own, so the draw states must map to exactly
// these flags. Selected and disabled together must give both flags, not one in place of the other.
TEST_F(ColorPickerTest, ClassicArrowWhenTheVisualStylesCannotDraw)
{
    CColorPicker& picker = MakeButton(L"kernel32.dll");
    struct Case {
        UINT nState;
        UINT nFlags;
    } cases[] = {{0, 0}, {ODS_SELECTED, DFCS_PUSHED}, {ODS_DISABLED, DFCS_INACTIVE},
        {ODS_SELECTED | ODS_DISABLED, DFCS_PUSHED | DFCS_INACTIVE}};
    for (const Case& c : cases)
        EXPECT_EQ(ArrowPixels(Paint(c.nState)), SystemArrow(c.nFlags)) << c.nState;
    // Checks the test itself: if the pushed arrow looked like the normal one, the comparisons
    // around this line could not tell them apart.
    EXPECT_NE(SystemArrow(0), SystemArrow(DFCS_PUSHED));
    Open();
    EXPECT_EQ(ArrowPixels(Paint(0)), SystemArrow(DFCS_PUSHED));
    SendMessageW(::GetCapture(), WM_KEYDOWN, VK_ESCAPE, 0);
    (void)picker;
}

// The popup marks the opening colour by its table position, or marks the custom button if the
// table lacks it. COLORREF keeps red in the lowest byte, so 0x00FFFF00 is #00FFFF, cyan, and
// 0x00701919 is red 25, green 25, blue 112.
TEST_F(ColorPickerTest, PopupStandsBelowTheButtonAndMarksTheOpeningColour)
{
    CColorPicker& picker = MakeButton();
    struct Case {
        const char* pszWhat;
        COLORREF clr;
        int nChosen;
    } cases[] = {
        {"Midnight Blue", 0x00701919, 1},
        {"#FF00FF: Magenta, not Fuchsia", 0x00FF00FF, FindColorIndex(0x00FF00FF)},
        {"#00FFFF: Cyan, not Aqua", 0x00FFFF00, FindColorIndex(0x00FFFF00)},
        {"not in the table", 0x00123456, kPopupCustom},
    };
    // Two names can share one colour. These checks fix which of them the lookup finds, so the
    // positions expected in the table above are the intended ones.
    EXPECT_EQ(std::wstring(ColorTable[FindColorIndex(0x00FF00FF)].pszName), L"Magenta");
    EXPECT_EQ(std::wstring(ColorTable[FindColorIndex(0x00FFFF00)].pszName), L"Cyan");
    for (const Case& c : cases) {
        picker.SetColor(c.clr);
        CColorPopup* pPopup = Open();
        ASSERT_NE(pPopup, nullptr);
        EXPECT_EQ(pPopup->GetChosenPosition(), c.nChosen) << c.pszWhat;
        // The chosen cell is not hot. Nothing is hot until the mouse or a key makes it so, which
        // decides where the first arrow key leads.
        EXPECT_EQ(pPopup->GetHotPosition(), kPopupNone) << c.pszWhat;
        CRect rcButton, rcPopup;
        picker.GetWindowRect(&rcButton);
        pPopup->GetWindowRect(&rcPopup);
        EXPECT_EQ(rcPopup.TopLeft(), CPoint(rcButton.left, rcButton.bottom)) << c.pszWhat;
        const int nMargin = GetSystemMetrics(SM_CXEDGE);
        // Fourteen boxes to a row with a margin on both sides: with an edge of 2 the width is 4
        // plus 14 boxes.
        EXPECT_EQ(rcPopup.Width(), 2 * nMargin + 14 * PopupBoxSize(nMargin));
        EXPECT_NE(pPopup->GetToolTip(), nullptr);
        // There is one tooltip tool for each colour in the table, and none for the custom button.
        EXPECT_EQ(SendMessageW(pPopup->GetToolTip(), TTM_GETTOOLCOUNT, 0, 0), kColorTableCount);
        SendMessageW(pPopup->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
    }
}

// Follows one visit from opening to accepting. Five moves give four hover notices, because the
// second move stays in the first cell. The button keeps its old colour through the hovers and
// takes the new one on accept.
TEST_F(ColorPickerTest, OneHoverPerCellThenAcceptStoresTheColour)
{
    CColorPicker& picker = MakeButton();
    const COLORREF clrStart = 0x00123456;
    picker.SetColor(clrStart);
    CColorPopup* pPopup = Open();
    ASSERT_NE(pPopup, nullptr);
    HWND hPopup = pPopup->m_hWnd;
    MoveTo(hPopup, Centre(pPopup->GetCellRect(0)));
    // One pixel to the right in the same cell, which must not send another notice.
    MoveTo(hPopup, {Centre(pPopup->GetCellRect(0)).x + 1, Centre(pPopup->GetCellRect(0)).y});
    MoveTo(hPopup, Centre(pPopup->GetCellRect(1)));
    // The custom button has no table colour of its own, so its hover reports the colour the popup
    // opened with.
    MoveTo(hPopup, Centre(pPopup->GetCustomRect()));
    MoveTo(hPopup, Centre(pPopup->GetCellRect(20)));
    EXPECT_EQ(picker.GetColor(), clrStart); // unchanged while the popup is open
    // Enter accepts the hot cell, here 20. The close-up notice comes before the accept, and both
    // carry the new colour.
    SendMessageW(hPopup, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_FALSE(IsWindow(hPopup));
    EXPECT_EQ(m_parent.m_notices, Notices({{WM_COLORPICK_DROPDOWN, clrStart},
                                      {WM_COLORPICK_HOVER, ColorTable[0].clrColor},
                                      {WM_COLORPICK_HOVER, ColorTable[1].clrColor},
                                      {WM_COLORPICK_HOVER, clrStart},
                                      {WM_COLORPICK_HOVER, ColorTable[20].clrColor},
                                      {WM_COLORPICK_CLOSEUP, ColorTable[20].clrColor},
                                      {WM_COLORPICK_ACCEPT, ColorTable[20].clrColor}}));
    EXPECT_EQ(picker.GetColor(), ColorTable[20].clrColor);
    EXPECT_FALSE(picker.IsPopupOpen());
}

// Opens on Sea Shell, cell 139, with nothing hot. The first arrow key therefore goes to the custom
// button, not to a neighbour of Sea Shell; from there Right leads to cell 0 and Up or Left to cell
// 139. The custom button's hover also carries Sea Shell, so two equal hover notices in a row mean
// two different places.
TEST_F(ColorPickerTest, KeysEnterAtOnceEscapeAndDeactivation)
{
    CColorPicker& picker = MakeButton();
    const COLORREF clrSeaShell = ColorTable[139].clrColor;
    struct Case {
        const char* pszWhat;
        std::vector<UINT> keys;
        UINT nEnd;      // a key, or WM_ACTIVATEAPP
        std::vector<Notice> expected;
    } cases[] = {
        {"Enter at once", {}, VK_RETURN,
            Notices({{WM_COLORPICK_DROPDOWN, clrSeaShell}, {WM_COLORPICK_CLOSEUP, clrSeaShell},
                {WM_COLORPICK_ACCEPT, clrSeaShell}})},
        {"Right twice: the custom button, then Black", {VK_RIGHT, VK_RIGHT}, VK_SPACE,
            Notices({{WM_COLORPICK_DROPDOWN, clrSeaShell}, {WM_COLORPICK_HOVER, clrSeaShell},
                {WM_COLORPICK_HOVER, 0}, {WM_COLORPICK_CLOSEUP, 0}, {WM_COLORPICK_ACCEPT, 0}})},
        {"Up twice: the custom button, then Sea Shell; Left to Ivory; Escape", {VK_UP, VK_UP, VK_LEFT}, VK_ESCAPE,
            Notices({{WM_COLORPICK_DROPDOWN, clrSeaShell}, {WM_COLORPICK_HOVER, clrSeaShell},
                {WM_COLORPICK_HOVER, clrSeaShell}, {WM_COLORPICK_HOVER, ColorTable[138].clrColor},
                {WM_COLORPICK_CLOSEUP, clrSeaShell}, {WM_COLORPICK_CANCEL, clrSeaShell}})},
        {"another application activated", {VK_LEFT, VK_LEFT}, WM_ACTIVATEAPP,
            Notices({{WM_COLORPICK_DROPDOWN, clrSeaShell}, {WM_COLORPICK_HOVER, clrSeaShell},
                {WM_COLORPICK_HOVER, clrSeaShell}, {WM_COLORPICK_CLOSEUP, clrSeaShell},
                {WM_COLORPICK_CANCEL, clrSeaShell}})},
    };
    for (const Case& c : cases) {
        CColorPopup* pPopup = OpenWith(clrSeaShell);
        ASSERT_NE(pPopup, nullptr);
        HWND hPopup = pPopup->m_hWnd;
        for (UINT nKey : c.keys)
            SendMessageW(hPopup, WM_KEYDOWN, nKey, 0);
        // FALSE says that this application is the one losing activation. The popup must treat that
        // as a cancel, even with a cell hot.
        if (c.nEnd == WM_ACTIVATEAPP)
            SendMessageW(hPopup, WM_ACTIVATEAPP, FALSE, 0);
        else
            SendMessageW(hPopup, WM_KEYDOWN, c.nEnd, 0);
        EXPECT_FALSE(IsWindow(hPopup)) << c.pszWhat;
        EXPECT_EQ(m_parent.m_notices, c.expected) << c.pszWhat;
        // The last notice, accept or cancel, carries the colour the button must hold afterwards,
        // so the rows need no separate field for it.
        EXPECT_EQ(picker.GetColor(), c.expected.back().wParam) << c.pszWhat;
    }
}

// Whether a release accepts or cancels depends on the cursor's place on the screen. Both rounds
// make cell 5 hot first, so the difference in the result comes from the release alone.
TEST_F(ColorPickerTest, ReleaseInsideAcceptsTheLastHotCellOutsideCancels)
{
    CColorPicker& picker = MakeButton();
    const COLORREF clrStart = 0x00701919;
    for (bool bInside : {true, false}) {
        CColorPopup* pPopup = OpenWith(clrStart);
        ASSERT_NE(pPopup, nullptr);
        HWND hPopup = pPopup->m_hWnd;
        MoveTo(hPopup, Centre(pPopup->GetCellRect(5)));
        // Released over the gap between the grid and the custom button, which
        // leaves the last cell hot, or far outside.
        const int nMargin = GetSystemMetrics(SM_CXEDGE);
        // The inside point is in the popup's client coordinates and is converted below; the
        // outside point is already a screen position. With an edge of 2 the inside point is one
        // pixel below the top of the custom rectangle, where no hover is sent, so cell 5 stays
        // hot.
        POINT pt = bInside ? POINT{50, pPopup->GetCustomRect().top + nMargin - 1} : POINT{2, 2};
        if (bInside)
            ClientToScreen(hPopup, &pt);
        // The release message below carries position 0 in both rounds, so the real cursor has to
        // be moved to tell them apart. Pumping lets the messages from that move be handled before
        // the release is posted.
        SetCursorPos(pt.x, pt.y);
        PumpFor(50);
        PostMessageW(hPopup, WM_LBUTTONUP, 0, 0);
        EXPECT_TRUE(PumpUntil([&] { return !IsWindow(hPopup); }));
        COLORREF clrEnd = bInside ? ColorTable[5].clrColor : clrStart;
        UINT nEnd = bInside ? WM_COLORPICK_ACCEPT : WM_COLORPICK_CANCEL;
        EXPECT_EQ(m_parent.m_notices, Notices({{WM_COLORPICK_DROPDOWN, clrStart},
                                          {WM_COLORPICK_HOVER, ColorTable[5].clrColor},
                                          {WM_COLORPICK_CLOSEUP, clrEnd}, {nEnd, clrEnd}}))
            << (bInside ? "inside" : "outside");
        EXPECT_EQ(picker.GetColor(), clrEnd);
    }
}

// "More Colors..." runs the system colour dialog; the popup stays up while it
// runs. Another application activated meanwhile sends the cancel at once and
// leaves the popup, which then reports what the dialog decided, and the
// button stores that colour after all.
TEST_F(ColorPickerTest, MoreColorsRunsTheSystemDialog)
{
    CColorPicker& picker = MakeButton();
    const COLORREF clrStart = 0x00701919;
    const COLORREF clrChosen = RGB(10, 20, 30);
    // The notices are the full list expected, and clrEnd is the button's colour after the popup
    // has gone. In the last row the cancel with the old colour is followed by a second close-up
    // and an accept with the new one.
    struct Case {
        const char* pszWhat;
        bool bDeactivate;
        bool bOk;
        std::vector<Notice> notices;
        COLORREF clrEnd;
    };
    const Case cases[] = {
        {"OK", false, true,
         Notices({{WM_COLORPICK_DROPDOWN, clrStart}, {WM_COLORPICK_HOVER, clrStart}, {WM_COLORPICK_CLOSEUP, clrChosen},
             {WM_COLORPICK_ACCEPT, clrChosen}}),
         clrChosen},
        {"Cancel", false, false,
         Notices({{WM_COLORPICK_DROPDOWN, clrStart}, {WM_COLORPICK_HOVER, clrStart}, {WM_COLORPICK_CLOSEUP, clrStart},
             {WM_COLORPICK_CANCEL, clrStart}}),
         clrStart},
        {"another application activated, then OK", true, true,
         Notices({{WM_COLORPICK_DROPDOWN, clrStart}, {WM_COLORPICK_HOVER, clrStart}, {WM_COLORPICK_CLOSEUP, clrStart},
             {WM_COLORPICK_CANCEL, clrStart}, {WM_COLORPICK_CLOSEUP, clrChosen}, {WM_COLORPICK_ACCEPT, clrChosen}}),
         clrChosen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        CColorPopup* pPopup = OpenWith(clrStart);
        ASSERT_NE(pPopup, nullptr);
        HWND hPopup = pPopup->m_hWnd;
        // Makes the custom button hot, so that Enter opens the dialog instead of accepting the
        // opening colour. This causes the one hover notice in the expected lists.
        MoveTo(hPopup, Centre(pPopup->GetCustomRect()));
        // Set up before Enter is sent, because that call does not return until the dialog has
        // closed. The step returns false while there is no dialog yet and true once it has filled
        // in and ended it.
        ModalDriver driver({
            [&](ModalDriver& d) {
                HWND hDialog = d.Top();
                if (!hDialog)
                    return false;
                if (c.bDeactivate) {
                    SendMessageW(hPopup, WM_ACTIVATEAPP, FALSE, 0);
                    // Drop-down, hover, close-up and cancel make four, already there while the
                    // dialog is still open.
                    EXPECT_EQ(m_parent.m_notices.size(), 4u); // the cancel, at once
                }
                EXPECT_TRUE(IsWindow(hPopup)); // stays up while the dialog runs
                // Red 10, green 20, blue 30 in the dialog's own fields.
                SetDlgItemTextW(hDialog, kColorRed, L"10");
                SetDlgItemTextW(hDialog, kColorGreen, L"20");
                SetDlgItemTextW(hDialog, kColorBlue, L"30");
                ModalDriver::PostCommand(hDialog, c.bOk ? IDOK : IDCANCEL);
                return true;
            },
        });
        SendMessageW(hPopup, WM_KEYDOWN, VK_RETURN, 0);
        // Shows that the step really ran; without it, a dialog that did not open could go
        // unnoticed here.
        EXPECT_TRUE(driver.Finished());
        EXPECT_FALSE(IsWindow(hPopup));
        EXPECT_EQ(m_parent.m_notices, c.notices);
        EXPECT_EQ(picker.GetColor(), c.clrEnd);
    }
}

// The exchange finds the control by its ID on the parent. FALSE loads the variable into the
// button, TRUE saves the button's colour into the variable. The colour is changed between the two
// so that the save cannot pass by leaving the variable as it was.
TEST_F(ColorPickerTest, DataExchangeLoadsAndSavesTheColour)
{
    CColorPicker& picker = MakeButton();
    COLORREF clr = 0x00336699;
    CDataExchange load(&m_parent, FALSE);
    DDX_PickerColor(&load, kButtonID, clr);
    EXPECT_EQ(picker.GetColor(), 0x00336699u);
    picker.SetColor(0x00010203);
    CDataExchange save(&m_parent, TRUE);
    DDX_PickerColor(&save, kButtonID, clr);
    EXPECT_EQ(clr, 0x00010203u);
    // A control that is no colour button.
    m_parent.AddControl(L"BUTTON", BS_PUSHBUTTON, 77, 200, 20, 50, 20);
    // A control with a valid window but no colour button object behind it must raise an exception,
    // not be treated as one.
    EXPECT_THROW(DDX_PickerColor(&save, 77, clr), CInvalidArgException);
    // A button without a window keeps the colour for later.
    CColorPicker detached;
    detached.SetColor(0x00445566);
    EXPECT_EQ(detached.GetColor(), 0x00445566u);
}

} // namespace

namespace {

// CVisualStyles keeps a single theme handle and reopens when the window or class no longer fits.
// Opening another class replaces the handle, so callers must not go on using an earlier one.
TEST(VisualStylesTest, OneOpenHandleReusedWhileWindowAndClassFit)
{
    CVisualStyles styles;
    ASSERT_TRUE(styles.IsThemed()); // the test prefix has a theme, as WINE.md says
    CTestParent first;
    CTestParent second;
    HTHEME hCombo = styles.OpenTheme(first.m_hWnd, L"COMBOBOX");
    ASSERT_NE(hCombo, nullptr);
    // The same window and a class list that begins with the one asked for,
    // in any case: the open handle.
    EXPECT_EQ(styles.OpenTheme(first.m_hWnd, L"combobox"), hCombo);
    // COMBO is the beginning of the open COMBOBOX, which is enough for a match.
    EXPECT_EQ(styles.OpenTheme(first.m_hWnd, L"COMBO"), hCombo);
    // Another class or another window: a new handle in its place.
    HTHEME hButton = styles.OpenTheme(first.m_hWnd, L"BUTTON");
    ASSERT_NE(hButton, nullptr);
    EXPECT_EQ(styles.GetOpenTheme(), hButton);
    HTHEME hOther = styles.OpenTheme(second.m_hWnd, L"BUTTON");
    ASSERT_NE(hOther, nullptr);
    // The new handle is compared with the one now kept, not with the old one, since the system
    // does not promise different values.
    EXPECT_EQ(styles.GetOpenTheme(), hOther);
    // Without a window the handle is kept too.
    HTHEME hNoWindow = styles.OpenTheme(nullptr, L"COMBOBOX");
    ASSERT_NE(hNoWindow, nullptr);
    EXPECT_EQ(styles.OpenTheme(nullptr, L"COMBOBOX"), hNoWindow);
    styles.CloseTheme();
    EXPECT_EQ(styles.GetOpenTheme(), nullptr);
}

// Covers two ways to have no themes: kernel32.dll loads but lacks the functions, and the other
// library does not load at all. Both must leave the object usable and unthemed.
TEST(VisualStylesTest, ALibraryWithoutTheEntryPointsFallsBack)
{
    CVisualStyles styles(L"kernel32.dll");
    CTestParent parent;
    EXPECT_FALSE(styles.IsThemed());
    EXPECT_EQ(styles.OpenTheme(parent.m_hWnd, L"COMBOBOX"), nullptr);
    CDrawingSurface surface(20, 20);
    RECT rc = {0, 0, 20, 20};
    // Without themes the call returns 1, not 0, and draws nothing, so the white pixel checked next
    // shows that the caller still has to paint.
    EXPECT_EQ(styles.DrawBackground(surface.GetSafeHdc(), 1, 1, &rc, &rc), 1);
    EXPECT_EQ(surface.GetPixel(10, 10), 0x00FFFFFFu);
    CVisualStyles missing(L"no-such-library.dll");
    EXPECT_FALSE(missing.IsThemed());
}

// Takes the other way to a button: the object is made from its class name and creates its own
// window, instead of subclassing an existing one. Sizing and owner-draw must apply here too.
TEST(ColorPickerClassTest, MadeByNameAndSizedWhenItCreatesItsWindow)
{
    const CRuntimeClass* pClass = CRuntimeClass::FromName("CColorPicker");
    ASSERT_NE(pClass, nullptr);
    std::unique_ptr<CObject> pObject(pClass->CreateObject());
    ASSERT_TRUE(pObject && pObject->IsKindOf(RUNTIME_CLASS(CButton)));
    auto* pPicker = static_cast<CColorPicker*>(pObject.get());
    CTestParent parent;
    ASSERT_TRUE(pPicker->Create(L"BUTTON", L"Text", WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 95, 24), &parent, 42));
    // The rectangle from x 10 to 95 gives the width of 85 used here. Its height of 14 is not kept;
    // the window must be m.cy high.
    PickerMetrics m = CalcPickerMetrics(GetSystemMetrics(SM_CXEDGE), GetSystemMetrics(SM_CYEDGE),
        GetSystemMetrics(SM_CXHTHUMB), GetSystemMetrics(SM_CYVTHUMB), 85);
    CRect rc;
    pPicker->GetWindowRect(&rc);
    parent.ScreenToClient(&rc);
    EXPECT_EQ(rc, CRect(10, 10, 10 + m.cx, 10 + m.cy));
    EXPECT_EQ(pPicker->GetStyle() & 0x0F, static_cast<DWORD>(BS_OWNERDRAW));
    pPicker->DestroyWindow();
}

} // namespace

namespace {

// Places the parent where the popup fits below its button, where it lacks room below, and where it
// lacks room to the right. The window is created afresh at each place.
TEST(ColorPopupPlacementTest, KeptOnTheScreen)
{
    const int cxScreen = GetSystemMetrics(SM_CXSCREEN);
    const int cyScreen = GetSystemMetrics(SM_CYSCREEN);
    struct Case {
        const char* pszWhere;
        int x, y;
        // bAbove says that the popup's bottom touches the button's top, bAtRightEdge that its
        // right side ends at the screen's edge instead of its left side lining up with the button.
        bool bAbove, bAtRightEdge;
    } cases[] = {
        {"top left", 50, 50, false, false},
        {"near the bottom: above its button", 50, cyScreen - 120, true, false},
        {"near the right edge: ends at the edge", cxScreen - 200, 50, false, true},
    };
    for (const Case& c : cases) {
        CWinApp app(L"Placement Test");
        CTestParent parent(160, 100, c.x, c.y);
        parent.Record(WM_COLORPICK_HOVER, WM_COLORPICK_CANCEL);
        CColorPicker picker;
        HWND hButton = parent.AddControl(L"BUTTON", BS_PUSHBUTTON, kButtonID, 10, 10, 85, 20);
        ASSERT_TRUE(picker.SubclassWindow(hButton));
        parent.SendMessage(WM_COMMAND, MAKEWPARAM(kButtonID, BN_CLICKED), reinterpret_cast<LPARAM>(hButton));
        auto* pPopup = dynamic_cast<CColorPopup*>(CWnd::FromHandlePermanent(::GetCapture()));
        ASSERT_NE(pPopup, nullptr) << c.pszWhere;
        CRect rcButton, rcPopup;
        picker.GetWindowRect(&rcButton);
        pPopup->GetWindowRect(&rcPopup);
        // Picks the pair of sides that must meet: popup bottom and button top when above,
        // otherwise popup top and button bottom.
        EXPECT_EQ(c.bAbove ? rcPopup.bottom : rcPopup.top, c.bAbove ? rcButton.top : rcButton.bottom) << c.pszWhere;
        EXPECT_EQ(c.bAtRightEdge ? rcPopup.right : rcPopup.left, c.bAtRightEdge ? cxScreen : rcButton.left)
            << c.pszWhere;
        // Each cell's tooltip is its colour's name.
        for (int nIndex : {0, 42, 139}) {
            // The tooltip control copies the tool's text into this buffer, so it must be there
            // before the message is sent.
            wchar_t szText[80] = {};
            TTTOOLINFOW ti = {};
            // The control uses the size to recognise the structure's version, so it has to be set
            // first.
            ti.cbSize = sizeof(ti);
            ti.lpszText = szText;
            // The index is the tool's place in the tooltip's own list, so the tools have to be
            // added in the order of the colour table.
            ASSERT_TRUE(SendMessageW(pPopup->GetToolTip(), TTM_ENUMTOOLSW, static_cast<WPARAM>(nIndex),
                reinterpret_cast<LPARAM>(&ti)));
            EXPECT_EQ(std::wstring(szText), std::wstring(ColorTable[nIndex].pszName));
            EXPECT_EQ(CRect(ti.rect), pPopup->GetCellRect(nIndex));
        }
        // Closes the popup while its button and parent still exist; both are destroyed at the end
        // of this round.
        SendMessageW(pPopup->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
    }
}

} // namespace
