/*
 * Checks drawing through device contexts by painting into small surfaces in memory and then
 * reading the pixels back. A test creates a surface, a context on it and the pens, brushes or
 * fonts it needs, selects these for a scope, draws, and then counts colours, finds the box around
 * the ink or compares two surfaces. The tests share only the colour constants and the helpers that
 * build a font record, measure a text and draw one. Text metrics are checked against fixed pixel
 * values, so they depend on the fonts that are installed.
 */
#include "canvas/SurfaceProbe.h"

#include "framework/base/Exceptions.h"
#include "framework/canvas/Canvas.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 160, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// Builds a font record with every other field zero. A negative height asks for that character
// height, a positive one for the height of the whole cell. The name is cut to LF_FACESIZE - 1
// units so that the terminator still fits.
LOGFONTW Font(LPCWSTR face, LONG height, LONG weight = FW_NORMAL, BYTE italic = 0)
{
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    int i = 0;
    for (; face[i] && i < LF_FACESIZE - 1; ++i)
        lf.lfFaceName[i] = face[i];
    lf.lfFaceName[i] = 0;
    return lf;
}

// Measures a text without drawing it, so a surface of one pixel is enough. The selection is
// declared last and therefore destroyed first: the context gets its old font back before the font
// and the context go. A failed creation is reported with EXPECT, because ASSERT can only be used
// in a function that returns void.
CSize Extent(const LOGFONTW& lf, const CString& text)
{
    CDrawingSurface surface(1, 1);
    CSurfaceDC dc(surface);
    CFont font;
    EXPECT_TRUE(font.CreateFontIndirect(&lf));
    CSelection selection(dc, font);
    return dc.GetTextExtent(text);
}

// Draws text in a font into a fresh white surface.
void DrawInto(CDrawingSurface& surface, const LOGFONTW& lf, const CString& text, RECT rc, UINT format,
              COLORREF clrText = 0x000000)
{
    CSurfaceDC dc(surface);
    CFont font;
    // A failure here leaves only this helper; the calling test runs on with a surface that is
    // still blank.
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    CSelection selection(dc, font);
    dc.SetTextColor(clrText);
    dc.SetBkMode(TRANSPARENT);
    // rc is this function's own copy, so a change DrawText makes to it does not reach the caller.
    dc.DrawText(text, &rc, format);
}

} // namespace

TEST(MulDivTest, RoundsHalfAwayFromZeroAndFailsAsWin32Does)
{
    struct Case {
        int number, numerator, denominator, expected;
    };
    // The product is divided only after it is formed in full, and halves go away from zero: 7 * 3
    // / -2 = -10.5 gives -11. A zero denominator and a result outside int both give -1, which is
    // also a proper result, as in -1 * 1 / 2, so a caller cannot tell the two apart by the value.
    const Case cases[] = {
        {10, 96, 72, 13},        // 13.33
        {10, 120, 72, 17},       // 16.67
        {-17, 96, 120, -14},     // -13.6
        {1, 1, 2, 1},            // 0.5
        {-1, 1, 2, -1},          // -0.5
        {1, -1, 2, -1},
        {-1, -1, 2, 1},
        {7, 3, -2, -11},         // -10.5
        {2, 3, 4, 2},            // 1.5
        {-2, 3, 4, -2},          // -1.5
        {5, 1, 0, -1},           // no denominator
        {INT_MAX, 2, 1, -1},     // out of range
        {INT_MAX, 1, 1, INT_MAX},
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX}, // the product needs 64 bits
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected)
            << c.number << " * " << c.numerator << " / " << c.denominator;
}

TEST(DrawingSurfaceTest, StartsWhiteAndFills)
{
    CDrawingSurface surface(7, 5);
    EXPECT_EQ(surface.GetWidth(), 7);
    EXPECT_EQ(surface.GetHeight(), 5);
    EXPECT_EQ(CountColor(surface, RECT{0, 0, 7, 5}, kWhite), 35);
    surface.Fill(kBlue);
    EXPECT_EQ(CountColor(surface, RECT{0, 0, 7, 5}, kBlue), 35);
    // Valid columns are 0 to 6, so 7 is the first one outside. Reading there gives CLR_INVALID
    // instead of touching memory beyond the row.
    EXPECT_EQ(surface.GetPixel(7, 0), CLR_INVALID);
    EXPECT_EQ(surface.GetPixel(0, -1), CLR_INVALID);
}

TEST(DrawingSurfaceTest, RefusesAnEmptySize)
{
    EXPECT_THROW(CDrawingSurface(0, 10), CInvalidArgException);
    EXPECT_THROW(CDrawingSurface(10, -1), CInvalidArgException);
}

TEST(RectangleTest, FramesInsideAndFillsWithoutTheRightAndBottomEdges)
{
    CDrawingSurface surface(12, 10);
    CSurfaceDC dc(surface);
    CPen pen;
    ASSERT_TRUE(pen.CreatePen(PS_INSIDEFRAME, 1, kRed));
    CBrush brush;
    ASSERT_TRUE(brush.CreateSolidBrush(kGreen));
    {
        // The inner scope ends both selections before the pen and the brush are destroyed, so
        // neither is still in use by the context then.
        CSelection penSelection(dc, pen);
        CSelection brushSelection(dc, brush);
        dc.Rectangle(2, 3, 8, 7);
    }
    // Frame: columns 2 and 7, rows 3 and 6; inside: columns 3-6, rows 4-5.
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 12; ++x) {
            COLORREF expected = kWhite;
            if (x >= 2 && x < 8 && y >= 3 && y < 7)
                expected = (x == 2 || x == 7 || y == 3 || y == 6) ? kRed : kGreen;
            // ASSERT stops at the first wrong pixel, which keeps one shifted edge from printing a
            // message for many of the 120.
            ASSERT_EQ(surface.GetPixel(x, y), expected) << x << ", " << y;
        }
    }
}

TEST(RectangleTest, NullBrushLeavesTheInsideAlone)
{
    CDrawingSurface surface(12, 10);
    // On a blue ground, an inside wrongly filled with white would show.
    surface.Fill(kBlue);
    CSurfaceDC dc(surface);
    CPen pen;
    ASSERT_TRUE(pen.CreatePen(PS_INSIDEFRAME, 1, kRed));
    {
        CSelection penSelection(dc, pen);
        CSelection brushSelection(dc, NULL_BRUSH);
        const RECT rc{1, 1, 6, 5};
        dc.Rectangle(&rc);
    }
    // The rectangle is 5 by 4 pixels: two rows of 5 and two side columns of 2 make a frame of 14,
    // which leaves 3 by 2 = 6 inside. All else on the surface, 120 - 14 pixels, must still be
    // blue.
    EXPECT_EQ(CountColor(surface, RECT{1, 1, 6, 5}, kRed), 2 * 5 + 2 * 2);
    EXPECT_EQ(CountColor(surface, RECT{2, 2, 5, 4}, kBlue), 6);
    EXPECT_EQ(CountColor(surface, RECT{0, 0, 12, 10}, kBlue), 120 - 14);
}

TEST(ClipTest, RegionConfinesPaintingAndIsCopiedWhenSelected)
{
    CDrawingSurface surface(20, 20);
    CSurfaceDC dc(surface);
    {
        CRgn region;
        ASSERT_TRUE(region.CreateRectRgn(5, 6, 10, 12));
        EXPECT_EQ(dc.SelectClipRgn(&region), SIMPLEREGION);
    } // the context keeps its own copy
    RECT box{};
    EXPECT_EQ(dc.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box.left, 5);
    EXPECT_EQ(box.top, 6);
    EXPECT_EQ(box.right, 10);
    EXPECT_EQ(box.bottom, 12);

    CBrush brush;
    ASSERT_TRUE(brush.CreateSolidBrush(kGreen));
    // The pen has the brush's colour, so every pixel the rectangle paints is counted, whether it
    // belongs to the frame or to the inside.
    CPen pen;
    ASSERT_TRUE(pen.CreatePen(PS_INSIDEFRAME, 1, kGreen));
    {
        CSelection penSelection(dc, pen);
        CSelection brushSelection(dc, brush);
        dc.Rectangle(0, 0, 20, 20);
    }
    // The region is 5 by 6 pixels. Finding the same 30 in the region and on the whole surface
    // shows that the region is filled and that nothing was painted outside it.
    EXPECT_EQ(CountColor(surface, RECT{5, 6, 10, 12}, kGreen), 30);
    EXPECT_EQ(CountColor(surface, RECT{0, 0, 20, 20}, kGreen), 30);

    dc.SetPixel(4, 6, kRed); // what it returns for a clipped pixel differs between GDIs
    EXPECT_EQ(surface.GetPixel(4, 6), kWhite);
    EXPECT_EQ(dc.SetPixel(5, 6, kRed), kRed);
    EXPECT_EQ(surface.GetPixel(5, 6), kRed);

    // A null region removes the clipping, so the box is the whole surface again and pixel (0, 0)
    // can be painted.
    dc.SelectClipRgn(nullptr);
    EXPECT_EQ(dc.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.right, 20);
    EXPECT_EQ(box.bottom, 20);
    EXPECT_EQ(dc.SetPixel(0, 0, kRed), kRed);
}

TEST(SelectionTest, SelectReturnsThePreviousObjectAndTheScopeRestoresIt)
{
    CDrawingSurface surface(4, 4);
    CSurfaceDC dc(surface);
    const HGDIOBJ initialFont = dc.GetCurrentObject(OBJ_FONT);
    const HGDIOBJ initialPen = dc.GetCurrentObject(OBJ_PEN);
    ASSERT_NE(initialFont, nullptr);
    CFont font;
    const LOGFONTW lf = Font(_T("Arial"), -13);
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    CPen pen;
    ASSERT_TRUE(pen.CreatePen(PS_SOLID, 1, kRed));
    {
        CSelection fontSelection(dc, font);
        CSelection penSelection(dc, pen);
        EXPECT_EQ(dc.GetCurrentObject(OBJ_FONT), font.GetSafeHandle());
        EXPECT_EQ(dc.GetCurrentObject(OBJ_PEN), pen.GetSafeHandle());
        // Selecting the font again returns that same font as the previous one. The scope must
        // still restore the font that was there when it began, not the one this call returned.
        EXPECT_EQ(dc.SelectObject(&font), font.GetSafeHandle());
    }
    EXPECT_EQ(dc.GetCurrentObject(OBJ_FONT), initialFont);
    EXPECT_EQ(dc.GetCurrentObject(OBJ_PEN), initialPen);
}

TEST(TextStateTest, ColoursAndModeReturnTheirPreviousValues)
{
    CDrawingSurface surface(4, 4);
    CSurfaceDC dc(surface);
    // A new context starts with an opaque background mode, black text and a white background
    // colour. Each setter returns the value it replaces, which lets a caller put it back later.
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    EXPECT_EQ(dc.SetBkMode(TRANSPARENT), OPAQUE);
    EXPECT_EQ(dc.GetBkMode(), TRANSPARENT);
    EXPECT_EQ(dc.GetTextColor(), 0x000000u);
    EXPECT_EQ(dc.SetTextColor(0x123456), 0x000000u);
    EXPECT_EQ(dc.GetTextColor(), 0x123456u);
    EXPECT_EQ(dc.GetBkColor(), kWhite);
    EXPECT_EQ(dc.SetBkColor(kBlue), kWhite);
    EXPECT_EQ(dc.GetBkColor(), kBlue);
}

// This resolution links point sizes to the heights used below: 10 points are 10 * 96 / 72 = 13.33,
// rounded to 13 pixels, hence the height of -13.
TEST(DeviceCapsTest, SurfacesAndTheScreenHaveNinetySixDotsPerInch)
{
    CDrawingSurface surface(4, 4);
    CSurfaceDC dc(surface);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 96);
    EXPECT_EQ(CDC::GetDeviceCaps(dc.m_hAttribDC, LOGPIXELSY), 96);
    CClientDC screen(nullptr);
    EXPECT_EQ(screen.GetDeviceCaps(LOGPIXELSY), 96);
}

TEST(FontTest, ArialOfThirteenPixelsMeasuresLikeGdi)
{
    // Arial (or a face with its metrics) at 10 points and 96 dots per inch:
    // ascent 12 and descent 3, advances X 9, Y 9, x 7, y 7.
    const CSize size = Extent(Font(_T("Arial"), -13), _T("XYxy"));
    // The width is the sum of the advances, 9 + 9 + 7 + 7, and the height is ascent plus descent,
    // 12 + 3, whatever the letters are.
    EXPECT_EQ(size.cx, 32);
    EXPECT_EQ(size.cy, 15);
    EXPECT_EQ(Extent(Font(_T("Arial"), -13), _T("")).cx, 0);
}

TEST(FontTest, PositiveHeightIsTheCellHeight)
{
    // A cell height of 15 gives the same line height as the character height of -13 above.
    EXPECT_EQ(Extent(Font(_T("Arial"), 15), _T("XYxy")).cy, 15);
}

TEST(FontTest, BoldIsWiderThanNormal)
{
    const int normal = Extent(Font(_T("Arial"), -13), _T("mmmm")).cx;
    const int bold = Extent(Font(_T("Arial"), -13, FW_BOLD), _T("mmmm")).cx;
    EXPECT_GT(bold, normal);
}

TEST(FontTest, ItalicDrawsOtherPixels)
{
    CDrawingSurface upright(60, 20);
    CDrawingSurface italic(60, 20);
    DrawInto(upright, Font(_T("Arial"), -13), _T("IIII"), RECT{2, 2, 60, 20}, DT_SINGLELINE | DT_NOPREFIX);
    DrawInto(italic, Font(_T("Arial"), -13, FW_NORMAL, 1), _T("IIII"), RECT{2, 2, 60, 20}, DT_SINGLELINE | DT_NOPREFIX);
    // Without this check the comparison below would also pass if the upright text had not been
    // drawn at all.
    EXPECT_FALSE(FindInk(upright, RECT{0, 0, 60, 20}, kWhite).IsEmpty());
    // CompareArea returns an empty text when the areas are equal, so anything else means that they
    // differ.
    EXPECT_NE(CompareArea(upright, RECT{0, 0, 60, 20}, italic), "");
}

TEST(FontTest, IconFontDrawsItsGlyph)
{
    const LOGFONTW lf = Font(_T("FontAwesome"), -13);
    // 0xF015 lies in Unicode's private use area, where the meaning of a code point is left to the
    // font.
    const CString home(static_cast<WCHAR>(0xF015));
    const CSize size = Extent(lf, home);
    EXPECT_GT(size.cx, 8);
    EXPECT_GT(size.cy, 10);
    CDrawingSurface surface(30, 30);
    DrawInto(surface, lf, home, RECT{0, 0, 30, 30}, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    const PixelBox ink = FindInk(surface, RECT{0, 0, 30, 30}, kWhite);
    EXPECT_GT(ink.count, 30);
    // Centred: the glyph's middle lies within two pixels of the square's.
    EXPECT_NEAR((ink.left + ink.right) / 2.0, 15.0, 2.0);
    EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 15.0, 2.5);
}

TEST(FontTest, FaceNameIsCutToThirtyOneCharacters)
{
    LOGFONTW lf = Font(_T("Arial"), -13);
    // Fills all 32 units, so code that looked for a terminator would read past the array. The font
    // must keep the first 31 and end the name itself.
    for (int i = 0; i < LF_FACESIZE; ++i)
        lf.lfFaceName[i] = 'A' + (i % 26); // no terminator
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    LOGFONTW back{};
    ASSERT_TRUE(font.GetLogFont(&back));
    EXPECT_EQ(CString(back.lfFaceName), CString(lf.lfFaceName, LF_FACESIZE - 1));
}

TEST(FontTest, StockGuiFontHasARecord)
{
    CFont stock;
    ASSERT_TRUE(stock.CreateStockObject(DEFAULT_GUI_FONT));
    LOGFONTW lf{};
    ASSERT_TRUE(stock.GetLogFont(&lf));
    // The negative sign says that the record gives a character height, the same form the tests
    // above use.
    EXPECT_LT(lf.lfHeight, 0);
    EXPECT_EQ(lf.lfWeight, FW_NORMAL);
    EXPECT_EQ(lf.lfItalic, 0);
    EXPECT_NE(lf.lfFaceName[0], 0);
}

TEST(DrawTextTest, TextIsCutAtItsRectangleUnlessNoClip)
{
    const LOGFONTW lf = Font(_T("Arial"), -13);
    CDrawingSurface clipped(120, 20);
    CDrawingSurface free(120, 20);
    DrawInto(clipped, lf, _T("WWWWWWWW"), RECT{2, 2, 20, 18}, DT_SINGLELINE | DT_NOPREFIX);
    DrawInto(free, lf, _T("WWWWWWWW"), RECT{2, 2, 20, 18}, DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
    const PixelBox cut = FindInk(clipped, RECT{0, 0, 120, 20}, kWhite);
    const PixelBox whole = FindInk(free, RECT{0, 0, 120, 20}, kWhite);
    EXPECT_GE(cut.left, 2);
    EXPECT_LE(cut.right, 20);
    EXPECT_GT(whole.right, 60);
    // Inside the rectangle both surfaces must match: clipping may only leave out pixels, not move
    // or change the ones that remain.
    EXPECT_EQ(CompareArea(clipped, RECT{0, 0, 20, 18}, free), "");
}

TEST(DrawTextTest, LeftTopTextStartsAtTheRectangleCorner)
{
    // "H" of a 13-pixel Arial: a stem one pixel from the pen position, its
    // top at the cap height below the ascent.
    const LOGFONTW lf = Font(_T("Arial"), -13);
    CDrawingSurface a(40, 40);
    CDrawingSurface b(40, 40);
    DrawInto(a, lf, _T("H"), RECT{5, 7, 40, 40}, DT_SINGLELINE | DT_NOPREFIX);
    DrawInto(b, lf, _T("H"), RECT{12, 3, 40, 40}, DT_SINGLELINE | DT_NOPREFIX);
    const PixelBox ink = FindInk(a, RECT{0, 0, 40, 40}, kWhite);
    EXPECT_GE(ink.left, 5);
    EXPECT_LE(ink.left, 7);
    EXPECT_GE(ink.top, 7 + 1);
    EXPECT_LE(ink.bottom, 7 + 12);
    // The second text starts at (12, 3) instead of (5, 7), so each pixel of the first is looked up
    // 7 to the right and 4 higher. The area begins at row 4 and ends at column 28 so that the
    // shifted one stays on the surface.
    EXPECT_EQ(CompareArea(a, RECT{0, 4, 28, 40}, b, 7, -4), "");
}

TEST(DrawTextTest, DoubleAmpersandShowsOneUnlessNoPrefix)
{
    const LOGFONTW lf = Font(_T("Arial"), -13);
    CDrawingSurface prefixed(80, 20);
    CDrawingSurface plain(80, 20);
    CDrawingSurface doubled(80, 20);
    DrawInto(prefixed, lf, _T("A&&B"), RECT{2, 2, 80, 20}, DT_SINGLELINE);
    DrawInto(plain, lf, _T("A&B"), RECT{2, 2, 80, 20}, DT_SINGLELINE | DT_NOPREFIX);
    DrawInto(doubled, lf, _T("A&&B"), RECT{2, 2, 80, 20}, DT_SINGLELINE | DT_NOPREFIX);
    // With prefixes on, "&&" stands for one ampersand, so the result must equal "A&B" drawn with
    // prefixes off. With prefixes off both ampersands are drawn, and the text reaches further
    // right.
    EXPECT_EQ(CompareArea(prefixed, RECT{0, 0, 80, 20}, plain), "");
    EXPECT_GT(FindInk(doubled, RECT{0, 0, 80, 20}, kWhite).right, FindInk(plain, RECT{0, 0, 80, 20}, kWhite).right + 4);
}

TEST(DrawTextTest, OpaqueModeFillsTheTextCellWithTheBackgroundColour)
{
    const LOGFONTW lf = Font(_T("Arial"), -13);
    CDrawingSurface surface(60, 30);
    CSurfaceDC dc(surface);
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    CSelection selection(dc, font);
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(kBlue);
    dc.SetTextColor(kWhite);
    RECT rc{4, 5, 60, 30};
    // DrawText returns the height of the text, here one line of 15 pixels.
    EXPECT_EQ(dc.DrawText(_T("XYxy"), &rc, DT_SINGLELINE | DT_NOPREFIX), 15);
    // The cell is 32 by 15 pixels at (4, 5); text pixels inside it are white
    // or blended, all else there is blue, and nothing outside changed.
    EXPECT_GT(CountColor(surface, RECT{4, 5, 36, 20}, kBlue), 200);
    // White text pixels inside the cell are subtracted, which leaves the untouched ground: 1800 -
    // 480 = 1320 pixels.
    EXPECT_EQ(CountColor(surface, RECT{0, 0, 60, 30}, kWhite) - CountColor(surface, RECT{4, 5, 36, 20}, kWhite),
              60 * 30 - 32 * 15);
    // The ink is whatever is not white, so the blue ground marks out the cell: 4 + 32 = 36 on the
    // right and 5 + 15 = 20 at the bottom.
    const PixelBox cell = FindInk(surface, RECT{0, 0, 60, 30}, kWhite);
    EXPECT_EQ(cell.left, 4);
    EXPECT_EQ(cell.top, 5);
    EXPECT_EQ(cell.right, 36);
    EXPECT_EQ(cell.bottom, 20);
}

#ifndef _WIN32
TEST(SelectionTest, AnObjectDeletedWhileSelectedGoesWhenDeselected)
{
    // GDI keeps such an object until it is deselected; so does this layer, so
    // a context never draws with a freed font.
    CDrawingSurface surface(40, 20);
    CSurfaceDC dc(surface);
    const LOGFONTW lf = Font(_T("Arial"), -13);
    // Made on the heap so that the font can be destroyed while the context still has it selected.
    auto* font = new CFont;
    ASSERT_TRUE(font->CreateFontIndirect(&lf));
    const HGDIOBJ previous = dc.SelectObject(font);
    delete font;
    // The width is still that of the 13-pixel Arial, so the context goes on using the deleted
    // font's data.
    EXPECT_EQ(dc.GetTextExtent(_T("XYxy")).cx, 32);
    // Putting the previous font back ends the last use of the deleted one, which can then be
    // released.
    dc.SelectObject(previous);
}
#endif
