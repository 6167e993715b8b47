// The icon list's entries painted into a memory context, pixel by pixel.
#include "ControlsTestUtil.h"

#include "framework/canvas/Canvas.h"
#include "icons/IconComboBox.h"
#include "icons/IconTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Paints single entries of an owner-drawn icon list straight into an off-screen surface and judges
// the result pixel by pixel. SetUp fills a real combo box inside a parent window, and Paint then
// builds the drawing request by hand and calls DrawItem without going through a window message.
// The pixels come back as one row-major vector that Marked, Has and Columns address as y * kWidth
// + x, so they all depend on the two sizes here. Columns 2 to 15 hold the glyph and those from 20
// on the text. The last test checks only the font height arithmetic.
constexpr int kWidth = 160;
constexpr int kHeight = 18;

class IconComboBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // CBS_HASSTRINGS makes the owner-drawn list keep its strings, which GetLBText and
        // FindStringExact need below.
        HWND hCombo = m_parent.AddControl(L"COMBOBOX",
            CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP, 5065, 10, 10, 200, 300);
        // A fatal failure in SetUp keeps the test body from running, so no test paints with an
        // unattached combo box.
        ASSERT_TRUE(m_combo.SubclassWindow(hCombo));
        // "(None)" takes index 0 and shifts the catalogue by one: IconTable[0] is entry 1, and the
        // last icon is entry kIconCount.
        m_combo.AddString(L"(None)");
        for (const IconEntry& entry : IconTable)
            m_combo.AddString(entry.pszName);
    }

    // Entry nItem (-1: the empty selection field) painted on a white surface.
    std::vector<COLORREF> Paint(int nItem, UINT nState)
    {
        CDrawingSurface surface(kWidth, kHeight);
        DRAWITEMSTRUCT dis = {};
        dis.CtlType = ODT_COMBOBOX;
        dis.CtlID = 5065;
        // -1 turns into the largest UINT, the item number Windows uses for a combo box field
        // without a selection.
        dis.itemID = static_cast<UINT>(nItem);
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = nState;
        dis.hwndItem = m_combo.m_hWnd;
        dis.hDC = surface.GetSafeHdc();
        dis.rcItem = {0, 0, kWidth, kHeight};
        // DrawItem is called directly, so the control's font has to be put into the device context
        // here.
        SelectObject(dis.hDC, reinterpret_cast<HFONT>(SendMessageW(m_combo.m_hWnd, WM_GETFONT, 0, 0)));
        m_combo.DrawItem(&dis);
        // GDI may hold drawing calls back in a batch; they must be finished before the pixels are
        // read.
        GdiFlush();
        std::vector<COLORREF> pixels;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                pixels.push_back(surface.GetPixel(x, y));
        return pixels;
    }

    // Pixels other than the background within columns [x0, x1).
    static int Marked(const std::vector<COLORREF>& pixels, int x0, int x1, COLORREF clrBack)
    {
        // Counts over the full height, so a single stray pixel in any row of the columns shows up.
        int n = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = x0; x < x1; ++x)
                n += pixels[static_cast<size_t>(y * kWidth + x)] != clrBack ? 1 : 0;
        return n;
    }
    static bool Has(const std::vector<COLORREF>& pixels, int x0, int x1, COLORREF clr)
    {
        // One pixel of exactly this colour is enough, since smoothed text edges may hold blends of
        // text and background.
        for (int y = 0; y < kHeight; ++y)
            for (int x = x0; x < x1; ++x)
                if (pixels[static_cast<size_t>(y * kWidth + x)] == clr)
                    return true;
        return false;
    }
    static std::vector<COLORREF> Columns(const std::vector<COLORREF>& pixels, int x0, int x1)
    {
        // Cuts out a strip of columns so that two glyphs can be compared without the entries'
        // differing names beside them.
        std::vector<COLORREF> part;
        for (int y = 0; y < kHeight; ++y)
            for (int x = x0; x < x1; ++x)
                part.push_back(pixels[static_cast<size_t>(y * kWidth + x)]);
        return part;
    }

    // Members are destroyed in reverse order, so m_combo goes before the parent window that holds
    // its control.
    CTestParent m_parent;
    CIconComboBox m_combo;
};

TEST_F(IconComboBoxTest, EntriesFollowTheCatalogue)
{
    EXPECT_EQ(m_combo.GetCount(), kIconCount + 1);
    EXPECT_EQ(m_combo.GetLBText(0), _T("(None)"));
    EXPECT_EQ(m_combo.GetLBText(1), _T("500px"));
    EXPECT_EQ(m_combo.GetLBText(kIconCount), CString(IconTable[kIconCount - 1].pszName));
    // The height starts at 0, so the 18 checked below can only come from MeasureItem.
    MEASUREITEMSTRUCT mis = {ODT_COMBOBOX, 5065, 3, 0, 0, 0};
    m_combo.MeasureItem(&mis);
    EXPECT_EQ(mis.itemHeight, 18u);
}

TEST_F(IconComboBoxTest, SelectedAndPlainEntriesInTheirColours)
{
    struct Case {
        const char* pszWhat;
        int nItem;
        UINT nState;
        int nBack, nText;
        bool bGlyph;
    } cases[] = {
        {"entry 1, 500px", 1, 0, COLOR_WINDOW, COLOR_WINDOWTEXT, true},
        {"entry 1 selected", 1, ODS_SELECTED, COLOR_HIGHLIGHT, COLOR_HIGHLIGHTTEXT, true},
        {"entry 0, (None)", 0, 0, COLOR_WINDOW, COLOR_WINDOWTEXT, false},
        {"entry 0 selected and focused", 0, ODS_SELECTED | ODS_FOCUS, COLOR_HIGHLIGHT, COLOR_HIGHLIGHTTEXT, false},
        {"the last entry", kIconCount, 0, COLOR_WINDOW, COLOR_WINDOWTEXT, true},
        {"a disabled entry", 5, ODS_DISABLED, COLOR_WINDOW, COLOR_WINDOWTEXT, true},
    };
    for (const Case& c : cases) {
        std::vector<COLORREF> pixels = Paint(c.nItem, c.nState);
        COLORREF clrBack = GetSysColor(c.nBack);
        COLORREF clrText = GetSysColor(c.nText);
        // The whole entry on the background; corners untouched by text.
        EXPECT_EQ(pixels.front(), clrBack) << c.pszWhat;
        EXPECT_EQ(pixels.back(), clrBack) << c.pszWhat;
        // Glyph in the 14-pixel square 2 pixels in, text from 20 pixels in.
        EXPECT_EQ(Marked(pixels, 0, 2, clrBack), 0) << c.pszWhat;
        // Compares in both directions: an icon entry must mark these columns, and "(None)" must
        // leave them bare.
        EXPECT_EQ(Marked(pixels, 2, 16, clrBack) > 0, c.bGlyph) << c.pszWhat;
        if (c.bGlyph) {
            EXPECT_TRUE(Has(pixels, 2, 16, clrText)) << c.pszWhat;
        }
        // The gap between glyph and text must stay bare in every case, so a glyph wider than its
        // square fails here.
        EXPECT_EQ(Marked(pixels, 16, 20, clrBack), 0) << c.pszWhat;
        EXPECT_GT(Marked(pixels, 20, kWidth, clrBack), 0) << c.pszWhat;
        EXPECT_TRUE(Has(pixels, 20, kWidth, clrText)) << c.pszWhat;
    }
}

TEST_F(IconComboBoxTest, EachEntryShowsItsOwnGlyph)
{
    // "500px" and "adjust" are different glyphs; "facebook" and "facebook-f"
    // (entries of the same glyph) are drawn alike.
    auto glyph = [&](int nItem) { return Columns(Paint(nItem, 0), 2, 16); };
    EXPECT_NE(glyph(1), glyph(2));
    int nFacebook = m_combo.FindStringExact(0, L"facebook");
    int nFacebookF = m_combo.FindStringExact(0, L"facebook-f");
    // Greater than 0 rules out both "not found" (-1) and "(None)" at index 0.
    ASSERT_GT(nFacebook, 0);
    ASSERT_GT(nFacebookF, 0);
    EXPECT_EQ(glyph(nFacebook), glyph(nFacebookF));
}

TEST_F(IconComboBoxTest, NoSelectionShowsTheWindowColourAndAFocusRectangle)
{
    // The state is 0, so the frame is expected even without ODS_FOCUS.
    std::vector<COLORREF> pixels = Paint(-1, 0);
    COLORREF clrWindow = GetSysColor(COLOR_WINDOW);
    // The dotted frame marks the edge; the inside is bare.
    EXPECT_GT(Marked(pixels, 0, kWidth, clrWindow), 0);
    // Leaves out the one-pixel border where the frame runs and stops at the first marked pixel
    // inside.
    for (int y = 1; y < kHeight - 1; ++y)
        for (int x = 1; x < kWidth - 1; ++x)
            ASSERT_EQ(pixels[static_cast<size_t>(y * kWidth + x)], clrWindow) << x << ", " << y;
}

// Ten points are 10 * dpi / 72 pixels, rounded to the nearest: 96 gives 13.3 and so 13, 120 gives
// 16.7 and so 17. The minus sign asks GDI for the character height rather than the cell height.
TEST(IconGlyphFontTest, TenPointsAtTheDevicesResolution)
{
    struct Case {
        int nDpi, nHeight;
    } cases[] = {{96, -13}, {120, -17}, {144, -20}, {72, -10}};
    for (const Case& c : cases)
        EXPECT_EQ(IconGlyphFontHeight(c.nDpi), c.nHeight) << c.nDpi;
}

} // namespace
