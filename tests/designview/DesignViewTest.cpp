/*
 * Draws menus into off-screen surfaces and compares pixels and stored sizes with expected values.
 * The helpers measure the text font, build items and check areas, and the tests derive their
 * positions from the measured text height T and the box height H. Draw gets a context handle and a
 * rectangle R, paints the boxes one below the other and stores H in m_nItemHeight, so a test reads
 * that member after the call. Further tests check the font records, the scaling arithmetic, the
 * arrow and the minimum size directly, without drawing a menu.
 */
#include "canvas/SurfaceProbe.h"

#include "extension/OrvaneExtension.h"
#include "designview/DesignView.h"
#include "icons/IconTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <fstream>
#include <string>

namespace {

// Tests compare unpainted pixels with this value without filling the surface first, so a new
// surface has to be white. It equals kText: a white pixel inside a box is text or arrow, outside a
// box it is untouched surface.
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBackground = 0x424242; // the default settings'
constexpr COLORREF kText = 0xFFFFFF;

// The height T of "XYxy" in the text font of the given settings, measured as
// Draw measures it.
int MeasureTextHeight(LPCWSTR face = _T("Arial"), int points = 10, int style = 0)
{
    // One pixel is enough, because the surface just supplies a context to measure in and nothing
    // is drawn.
    CDrawingSurface surface(1, 1);
    CSurfaceDC dc(surface);
    const LOGFONTW lf = DesignTextFont(face, points, style, 96, 96);
    CFont font;
    // This has to be EXPECT: a fatal ASSERT returns without a value, which does not compile in a
    // function returning int.
    EXPECT_TRUE(font.CreateFontIndirect(&lf));
    // Declared after the font, so it is destroyed before the font is.
    CSelection selection(dc, font);
    return dc.GetTextExtent(_T("XYxy")).cy;
}

// The children share one text, because the tests using this helper depend on how many there are
// and not on what they say.
CMenuItem Item(LPCWSTR text, LPCWSTR icon = _T(""), int children = 0)
{
    CMenuItem item;
    item.m_strText = text;
    item.m_strIcon = icon;
    for (int i = 0; i < children; ++i) {
        CMenuItem child;
        child.m_strText = _T("child");
        item.m_arrChildren.Add(child);
    }
    return item;
}

// True when the 6 by 9 area of an arrow drawn at (x, y) shows exactly the
// arrow's 16 pixels in the text colour on the background.
::testing::AssertionResult HasArrowAt(const CDrawingSurface& surface, int x, int y)
{
    for (int dy = 0; dy <= 8; ++dy) {
        for (int dx = 0; dx <= 5; ++dx) {
            // The arrow is a triangle pointing right, one pixel in from the left and top of its
            // area. Column 1 has rows 1 to 7, column 2 rows 2 to 6, column 3 rows 3 to 5 and
            // column 4 row 4: 7 + 5 + 3 + 1 = 16 pixels. Columns 0 and 5 and rows 0 and 8 must
            // stay background.
            const bool inArrow = dx >= 1 && dx <= 4 && dy >= dx && dy <= 8 - dx;
            const COLORREF expected = inArrow ? kText : kBackground;
            if (surface.GetPixel(x + dx, y + dy) != expected)
                return ::testing::AssertionFailure() << "pixel (" << x + dx << ", " << y + dy << ") is "
                                                     << surface.GetPixel(x + dx, y + dy);
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult IsPlain(const CDrawingSurface& surface, const RECT& area, COLORREF clr)
{
    // Right and bottom are exclusive, so RECT{0, 50, 100, 100} stands for 100 * 50 = 5000 pixels.
    const int total = (area.right - area.left) * (area.bottom - area.top);
    const int same = CountColor(surface, area, clr);
    if (same == total)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << total - same << " of " << total << " pixels differ";
}

// Draws text as the design view would at (x, y): the text font of the default
// settings, white, on the background colour.
void DrawReferenceText(CDrawingSurface& surface, const CString& text, int x, int y, UINT format = DT_SINGLELINE | DT_NOPREFIX)
{
    // The fill has to come first: smoothed glyph edges are mixed with the colour beneath them, so
    // text drawn on another colour would not match pixel by pixel.
    surface.Fill(kBackground);
    CSurfaceDC dc(surface);
    const LOGFONTW lf = DesignTextFont(_T("Arial"), 10, 0, 96, 96);
    CFont font;
    // A failed ASSERT leaves this helper but not the calling test, which then goes on with a
    // reference that has no text.
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    CSelection selection(dc, font);
    dc.SetTextColor(kText);
    dc.SetBkMode(TRANSPARENT);
    // The rectangle runs to the surface's far corner, so it does not cut the text before the
    // surface does.
    RECT rc{x, y, surface.GetWidth(), surface.GetHeight()};
    dc.DrawText(text, &rc, format);
}

std::filesystem::path ArtifactPath(const char* name)
{
    std::string dir = TRESSLIN_ARTIFACT_DIR;
#ifdef _WIN32
    // Under Wine the build folder's Linux path is reached through drive Z:.
    if (!dir.empty() && dir[0] == '/')
        dir = "Z:" + dir;
#endif
    // A folder that exists already is accepted; a real failure throws and so fails the calling
    // test.
    std::filesystem::create_directories(dir);
    return std::filesystem::path(dir) / name;
}

} // namespace

// Pins the font of the machine, not the drawing: no menu is involved. Ten points at 96 dpi ask for
// a character height of 13, and the measured line with its leading is 15 pixels. When this fails,
// look at the installed fonts first.
TEST(DesignViewTest, ArialTenPointsMeasuresFifteenPixelsHigh)
{
    EXPECT_EQ(MeasureTextHeight(), 15);
}

TEST(DesignViewTest, SampleMenuDrawsFourBoxesTwoArrowsAndEachTextAtItsOrigin)
{
    COrvaneExtension ext; // default settings and the sample menu
    CDrawingSurface surface(300, 400);
    // R keeps a margin on the four sides of the surface, so painting outside it shows up. It is
    // also taller than the menu: with H at 36 the boxes end at 20 + 4 * 36 = 164, well above 340.
    const RECT r{10, 20, 250, 340};
    ext.Draw(surface.GetSafeHdc(), &r);

    const int T = MeasureTextHeight();
    // Top padding, text, bottom padding and one extra pixel: 36 when T is 15.
    const int H = 10 + T + 10 + 1;
    EXPECT_EQ(ext.m_nItemHeight, H);

    // Four boxes of the full width, one after the other, nothing around them.
    for (int k = 0; k < 4; ++k) {
        const int top = r.top + k * H;
        // The side edges are checked from both sides: columns 10 and 249 are painted, columns 9
        // and 250 are not. ASSERT stops at the first wrong pixel, where EXPECT could report one
        // for up to 4 * H rows.
        for (int y = top; y < top + H; ++y) {
            ASSERT_EQ(surface.GetPixel(r.left, y), kBackground) << "box " << k << " row " << y;
            ASSERT_EQ(surface.GetPixel(r.right - 1, y), kBackground) << "box " << k << " row " << y;
            ASSERT_EQ(surface.GetPixel(r.left - 1, y), kWhite);
            ASSERT_EQ(surface.GetPixel(r.right, y), kWhite);
        }
    }
    EXPECT_TRUE(IsPlain(surface, RECT{0, 0, 300, r.top}, kWhite));
    // No child is drawn: below the fourth box R stays white.
    EXPECT_TRUE(IsPlain(surface, RECT{0, r.top + 4 * H, 300, 400}, kWhite));

    // Arrows for BLOG and WORK at x = R.right - 26, y' = top + (H - 8) / 2:
    // columns R.right - 25 to R.right - 22, rows top + (H - 8) / 2 + 1 on.
    for (int k = 0; k < 4; ++k) {
        const int top = r.top + k * H;
        // HOME and ABOUT have no children, so the last 40 columns of their boxes must be empty.
        if (k == 1 || k == 2)
            EXPECT_TRUE(HasArrowAt(surface, r.right - 26, top + (H - 8) / 2)) << "box " << k;
        else
            EXPECT_TRUE(IsPlain(surface, RECT{r.right - 40, top, r.right, top + H}, kBackground)) << "box " << k;
    }

    // Each text is drawn from (R.left + 20, box top + 10).
    const LPCWSTR texts[] = {_T("HOME"), _T("BLOG"), _T("WORK"), _T("ABOUT")};
    for (int k = 0; k < 4; ++k) {
        const int top = r.top + k * H;
        CDrawingSurface reference(300, 400);
        // The reference text stands at a free position, (40, 50). The offsets given to CompareArea
        // lead from a pixel of the surface to its partner in the reference: 40 - 30 = 10 columns
        // right and, for the first box, 50 - 30 = 20 rows down.
        DrawReferenceText(reference, texts[k], 40, 50);
        // Stops 30 columns before the right edge, because the arrow starts at R.right - 26 and is
        // not in the reference.
        const RECT area{r.left, top, r.right - 30, top + H};
        EXPECT_EQ(CompareArea(surface, area, reference, 40 - (r.left + 20), 50 - (top + 10)), "") << "box " << k;
        // Two blank areas would match as well, so the comparison counts for something just when
        // there is ink.
        EXPECT_FALSE(FindInk(surface, area, kBackground).IsEmpty());
    }
}

TEST(DesignViewTest, FifteenPixelTextGivesBoxesOf36PixelsAndSixteenPixelArrows)
{
    // The literal positions below hold for a 15 pixel text. With another face the test is skipped,
    // and the one above still covers the layout through T.
    if (MeasureTextHeight() != 15)
        GTEST_SKIP() << "the installed Arial face does not measure 15 pixels";
    COrvaneExtension ext;
    CDrawingSurface surface(240, 320);
    const RECT r{0, 0, 240, 320};
    ext.Draw(surface.GetSafeHdc(), &r);
    EXPECT_EQ(ext.m_nItemHeight, 36);
    for (int top : {0, 36, 72, 108})
        EXPECT_EQ(surface.GetPixel(0, top), kBackground) << top;
    // Row 144 is 4 * 36, the first one below the fourth box.
    EXPECT_EQ(surface.GetPixel(0, 144), kWhite);
    // BLOG's arrow: columns 215 to 218 (R.right - 25 to R.right - 22), rows
    // 36 + 15 to 36 + 21.
    EXPECT_EQ(CountColor(surface, RECT{215, 51, 219, 58}, kText), 16);
    // The same count over the wider area, which takes in the full box height, shows that nothing
    // else at the right end of BLOG's box has the text colour.
    EXPECT_EQ(CountColor(surface, RECT{214, 36, 240, 72}, kText), 16);
    EXPECT_EQ(surface.GetPixel(215, 51), kText);
    EXPECT_EQ(surface.GetPixel(215, 57), kText);
    EXPECT_EQ(surface.GetPixel(218, 54), kText);
    // WORK's box is 36 rows further down, so its arrow begins at 72 + 15 = 87.
    EXPECT_EQ(CountColor(surface, RECT{215, 87, 219, 94}, kText), 16); // WORK's
}

TEST(DesignViewTest, EmptyMenuPaintsNothingAndStillSetsTheItemHeight)
{
    COrvaneExtension ext;
    // A new object comes with the sample menu, so a test that wants other items has to clear the
    // list first.
    ext.m_arrItems.RemoveAll();
    // No layout with the default paddings gives -1, so a Draw that returned early without storing
    // the height would be caught.
    ext.m_nItemHeight = -1;
    CDrawingSurface surface(120, 80);
    const RECT r{0, 0, 120, 80};
    ext.Draw(surface.GetSafeHdc(), &r);
    EXPECT_TRUE(IsPlain(surface, r, kWhite));
    EXPECT_EQ(ext.m_nItemHeight, 10 + MeasureTextHeight() + 10 + 1);
}

TEST(DesignViewTest, ArrowNeedsTwoChildrenOrMore)
{
    // A single child counts like none here: the arrow begins at two.
    const struct {
        int children;
        bool arrow;
    } cases[] = {{0, false}, {1, false}, {2, true}, {7, true}};
    for (const auto& c : cases) {
        COrvaneExtension ext;
        ext.m_arrItems.RemoveAll();
        CMenuItem item = Item(_T("X"), _T(""), c.children);
        ext.m_arrItems.Add(item);
        CDrawingSurface surface(200, 60);
        const RECT r{0, 0, 200, 60};
        ext.Draw(surface.GetSafeHdc(), &r);
        const int H = ext.m_nItemHeight;
        // The text "X" starts at column 20 and ends far to the left of column 100, so the right
        // half holds the arrow or nothing. The arrow's area begins at column 174 and, with H at
        // 36, at row 14.
        if (c.arrow)
            EXPECT_TRUE(HasArrowAt(surface, 200 - 26, (H - 8) / 2)) << c.children;
        else
            EXPECT_TRUE(IsPlain(surface, RECT{100, 0, 200, H}, kBackground)) << c.children;
    }
}

TEST(DesignViewTest, IconsShiftTheTextAndOnlyKnownNamesDrawAGlyph)
{
    COrvaneExtension ext;
    ext.m_arrItems.RemoveAll();
    // The three items share one text and differ in the icon name, so the plain item serves as the
    // reference for the other two.
    CMenuItem plain = Item(_T("HOME"));
    CMenuItem unknown = Item(_T("HOME"), _T("no-such-icon"));
    CMenuItem known = Item(_T("HOME"), _T("home"));
    ext.m_arrItems.Add(plain);
    ext.m_arrItems.Add(unknown);
    ext.m_arrItems.Add(known);
    CDrawingSurface surface(240, 200);
    const RECT r{0, 0, 240, 200};
    ext.Draw(surface.GetSafeHdc(), &r);
    const int T = MeasureTextHeight();
    const int H = ext.m_nItemHeight;
    // An icon takes a square as wide as the text is high, plus a gap of 4: with T at 15 the text
    // moves from column 20 to 39. An unknown name takes the same room.
    const int shift = T + 4;

    // The text of both icon items is the plain item's, moved right by T + 4.
    for (int k : {1, 2}) {
        // The surface is compared with itself. For k = 1 and H = 36, column 39 and row 36 are
        // matched with column 20 and row 0 of the plain item.
        const RECT textArea{20 + shift, k * H, 200, (k + 1) * H};
        EXPECT_EQ(CompareArea(surface, textArea, surface, -shift, -k * H), "") << "item " << k;
    }
    // The icon square: T by T at (R.left + 20, box top + (H - T) / 2).
    EXPECT_TRUE(IsPlain(surface, RECT{0, H, 20 + shift, 2 * H}, kBackground)) << "no glyph for an unknown name";
    // With T at 15 and H at 36 the square starts at row 72 + (36 - 15) / 2 = 82, the division
    // rounding down, and ends before row 97.
    const RECT knownSquare{20, 2 * H + (H - T) / 2, 20 + T, 2 * H + (H - T) / 2 + T};
    // The search covers the box's full height and the columns up to the text, more than the square
    // itself, so ink outside the square would push the bounds past it and fail the checks below.
    const PixelBox glyph = FindInk(surface, RECT{0, 2 * H, 20 + shift, 3 * H}, kBackground);
    // A lower bound that rules out a blank square; the comparison at the end of the test settles
    // the shape.
    EXPECT_GT(glyph.count, 20);
    EXPECT_GE(glyph.left, knownSquare.left);
    EXPECT_LE(glyph.right, knownSquare.right);
    EXPECT_GE(glyph.top, knownSquare.top);
    EXPECT_LE(glyph.bottom, knownSquare.bottom);

    // The glyph is U+F015 in the icon font, centred in the square.
    CDrawingSurface reference(240, 200);
    reference.Fill(kBackground);
    {
        CSurfaceDC dc(reference);
        // The icon font takes over the text font's height, so glyph and text scale together.
        const LOGFONTW lf = DesignIconFont(DesignTextFont(_T("Arial"), 10, 0, 96, 96).lfHeight);
        CFont font;
        ASSERT_TRUE(font.CreateFontIndirect(&lf));
        CSelection selection(dc, font);
        dc.SetTextColor(kText);
        dc.SetBkMode(TRANSPARENT);
        // DrawText wants a rectangle it may write to, and knownSquare is const.
        RECT square = knownSquare;
        dc.DrawText(CString(WCHAR(0xF015)), &square, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    EXPECT_EQ(CompareArea(surface, knownSquare, reference), "");
}

TEST(DesignViewTest, BoldItalicTextKeepsAnUprightNormalIcon)
{
    // Draws the same single item with the given font style and returns the box height, so that two
    // runs differ in the style alone.
    auto draw = [](int style, CDrawingSurface& surface) {
        COrvaneExtension ext;
        ext.m_arrItems.RemoveAll();
        CMenuItem item = Item(_T("HOME"), _T("home"));
        ext.m_arrItems.Add(item);
        ext.m_nFontStyle = style;
        const RECT r{0, 0, surface.GetWidth(), surface.GetHeight()};
        ext.Draw(surface.GetSafeHdc(), &r);
        return ext.m_nItemHeight;
    };
    CDrawingSurface normal(240, 60);
    CDrawingSurface boldItalic(240, 60);
    const int H = draw(0, normal);
    // Both drawings need the same box height, since the areas below use one H and one T for the
    // two of them.
    ASSERT_EQ(draw(3, boldItalic), H);
    // Takes away the paddings and the extra pixel, 10 + 10 + 1, so 36 gives 15.
    const int T = H - 21;
    EXPECT_EQ(CompareArea(normal, RECT{0, 0, 20 + T + 4, H}, boldItalic), "") << "the icon";
    // The texts have to differ, or equal icons would prove nothing: the style might not have
    // reached the font at all.
    EXPECT_NE(CompareArea(normal, RECT{20 + T + 4, 0, 240, H}, boldItalic), "") << "the text";
    // Bold strokes cover more pixels.
    EXPECT_GT(FindInk(boldItalic, RECT{20 + T + 4, 0, 240, H}, kBackground).count,
              FindInk(normal, RECT{20 + T + 4, 0, 240, H}, kBackground).count);
}

TEST(DesignViewTest, AmpersandIsDrawnAsACharacter)
{
    COrvaneExtension ext;
    ext.m_arrItems.RemoveAll();
    CMenuItem item = Item(_T("A & B"));
    ext.m_arrItems.Add(item);
    CDrawingSurface surface(240, 60);
    const RECT r{0, 0, 240, 60};
    ext.Draw(surface.GetSafeHdc(), &r);
    // With prefix processing, "&&" is how one shows a single "&".
    CDrawingSurface reference(240, 60);
    // DT_NOPREFIX is left out here, so the reference folds "&&" into one "&". Were Draw to process
    // prefixes too, its own single "&" would disappear and the areas would differ. The position
    // (20, 10) is the left and top padding.
    DrawReferenceText(reference, _T("A && B"), 20, 10, DT_SINGLELINE);
    EXPECT_EQ(CompareArea(surface, RECT{0, 0, 200, ext.m_nItemHeight}, reference), "");
}

TEST(DesignViewTest, TextPastTheRightEdgeIsCutByTheClip)
{
    COrvaneExtension ext;
    ext.m_arrItems.RemoveAll();
    CMenuItem item = Item(_T("A MENU TEXT MUCH WIDER THAN ITS BOX"));
    ext.m_arrItems.Add(item);
    CDrawingSurface surface(240, 60);
    // R is 80 columns wide and the text starts at 30 + 20 = 50, which leaves 60 columns for a text
    // that needs far more. R stands clear of the surface's edges, so overflow to either side would
    // land on white.
    const RECT r{30, 5, 110, 55};
    ext.Draw(surface.GetSafeHdc(), &r);
    const int H = ext.m_nItemHeight;
    EXPECT_TRUE(IsPlain(surface, RECT{110, 0, 240, 60}, kWhite));
    EXPECT_TRUE(IsPlain(surface, RECT{0, 0, 30, 60}, kWhite));
    EXPECT_TRUE(IsPlain(surface, RECT{30, 5 + H, 110, 60}, kWhite));
    // The text reaches the edge: its last column in R is not background.
    const PixelBox ink = FindInk(surface, RECT{30, 5, 110, 5 + H}, kBackground);
    // The bound lies within the last ten columns before 110, so the text runs on to the clip edge
    // and is not wrapped or shortened earlier.
    EXPECT_GT(ink.right, 100);
}

TEST(DesignViewTest, ItemsBelowTheRectangleAreCut)
{
    COrvaneExtension ext; // four items of 36 pixels
    CDrawingSurface surface(100, 100);
    const RECT r{0, 0, 100, 50};
    ext.Draw(surface.GetSafeHdc(), &r);
    // The second box covers rows 36 to 71 and R ends at 50, so the box is painted as far as row 49
    // and cut there. The third and fourth boxes lie wholly outside.
    EXPECT_EQ(surface.GetPixel(0, 49), kBackground);
    EXPECT_TRUE(IsPlain(surface, RECT{0, 50, 100, 100}, kWhite));
}

TEST(DesignViewTest, RestoresTheContextsFontColoursModeAndObjects)
{
    CDrawingSurface surface(240, 200);
    // State is set and read through this context, while Draw is given the surface's handle. The
    // checks rely on both being the same device context.
    CSurfaceDC dc(surface);
    LOGFONTW lf{};
    // Height, face and the colours below differ from those Draw uses, so a value it left behind
    // would be noticed.
    lf.lfHeight = -20;
    const WCHAR face[] = _T("Liberation Serif");
    // The count includes the terminating null: 16 letters and the null make 17 of the 32 places in
    // lfFaceName.
    for (size_t i = 0; i < sizeof(face) / sizeof(face[0]); ++i)
        lf.lfFaceName[i] = face[i];
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    CPen pen;
    ASSERT_TRUE(pen.CreatePen(PS_SOLID, 1, 0x00FF00));
    CBrush brush;
    ASSERT_TRUE(brush.CreateSolidBrush(0x0000FF));
    // The selections come after the font, pen and brush in the function, so they are destroyed
    // before those objects.
    CSelection fontSelection(dc, font);
    CSelection penSelection(dc, pen);
    CSelection brushSelection(dc, brush);
    dc.SetTextColor(0x123456);
    dc.SetBkColor(0x654321);
    dc.SetBkMode(OPAQUE);

    COrvaneExtension ext;
    const RECT r{0, 0, 240, 200};
    ext.Draw(surface.GetSafeHdc(), &r);

    EXPECT_EQ(dc.GetCurrentObject(OBJ_FONT), font.GetSafeHandle());
    EXPECT_EQ(dc.GetCurrentObject(OBJ_PEN), pen.GetSafeHandle());
    EXPECT_EQ(dc.GetCurrentObject(OBJ_BRUSH), brush.GetSafeHandle());
    EXPECT_EQ(dc.GetTextColor(), 0x123456u);
    EXPECT_EQ(dc.GetBkColor(), 0x654321u);
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    RECT clip{};
    // SIMPLEREGION means one plain rectangle; together with the four sides below it shows that no
    // clip of Draw's is left on the 240 by 200 surface.
    EXPECT_EQ(dc.GetClipBox(&clip), SIMPLEREGION);
    EXPECT_EQ(clip.left, 0);
    EXPECT_EQ(clip.top, 0);
    EXPECT_EQ(clip.right, 240);
    EXPECT_EQ(clip.bottom, 200);
}

TEST(DesignViewTest, ClipRegionIsRMovedByTheClipBoxCornerAndIsRemovedAfterwards)
{
    CDrawingSurface surface(240, 200);
    CSurfaceDC dc(surface);
    CRgn region;
    ASSERT_TRUE(region.CreateRectRgn(50, 40, 200, 190));
    // Leaves a region in the context whose box does not start at the origin, which is what makes
    // Draw's clip differ from R.
    dc.SelectClipRgn(&region);

    COrvaneExtension ext;
    const RECT r{0, 0, 240, 200};
    ext.Draw(surface.GetSafeHdc(), &r);
    // The clip box (50, 40, ...) moves R to (-50, -40, 190, 160): the first box
    // is painted from the left edge, outside the old clip region, up to 190.
    EXPECT_EQ(surface.GetPixel(0, 0), kBackground);
    EXPECT_EQ(surface.GetPixel(189, 0), kBackground);
    EXPECT_EQ(surface.GetPixel(190, 0), kWhite);
    // The clip moves but the boxes stay at R itself: with H at 36 the fourth ends at row 143,
    // inside the moved bottom edge of 160. Boxes starting at -40 would end at row 103 and leave
    // this pixel white.
    EXPECT_EQ(surface.GetPixel(0, 4 * ext.m_nItemHeight - 1), kBackground);
    // The region selected before Draw is not put back: the clip box is the full width again, not
    // 50 to 200. A caller that still needs its region has to select it anew.
    RECT clip{};
    dc.GetClipBox(&clip);
    EXPECT_EQ(clip.left, 0);
    EXPECT_EQ(clip.right, 240);
}

TEST(DesignViewTest, NoBackgroundFramesTheBoxesWithoutFillingThem)
{
    COrvaneExtension ext;
    // This value stands for no background, so the boxes get an outline and no filling.
    ext.m_clrBackground = 0xFF000000;
    // The default white text could not be told from the unfilled white surface.
    ext.m_clrText = 0x000000;
    ext.m_arrItems.RemoveAll();
    CMenuItem item = Item(_T("HOME"));
    ext.m_arrItems.Add(item);
    CDrawingSurface surface(200, 60);
    const RECT r{0, 0, 200, 60};
    ext.Draw(surface.GetSafeHdc(), &r);
    const int H = ext.m_nItemHeight;
    // Two opposite corners of the frame are tested. The checks ask for a colour other than white
    // and leave open which one it is.
    EXPECT_NE(surface.GetPixel(0, 0), kWhite);
    EXPECT_NE(surface.GetPixel(199, H - 1), kWhite);
    EXPECT_EQ(surface.GetPixel(199, H), kWhite);
    // Inside the frame and to the right of the text the surface must be untouched; column 199 and
    // row H - 1 are left out because they belong to the frame.
    EXPECT_TRUE(IsPlain(surface, RECT{100, 1, 199, H - 1}, kWhite));
    EXPECT_FALSE(FindInk(surface, RECT{1, 1, 100, H - 1}, kWhite).IsEmpty()) << "the text";
}

TEST(DesignViewTest, LongFontNameIsCutToTheRecordsThirtyOneCharacters)
{
    const CString longName = _T("Arial Extra Long Face Name That Goes On");
    const LOGFONTW lf = DesignTextFont(longName, 10, 0, 96, 96);
    // The name field has 32 places and the last one is needed for the terminating null, which also
    // lets the field be read back as a string here.
    EXPECT_EQ(CString(lf.lfFaceName), longName.Left(31));

    COrvaneExtension ext;
    ext.m_strFontName = longName;
    CDrawingSurface surface(240, 200);
    const RECT r{0, 0, 240, 200};
    ext.Draw(surface.GetSafeHdc(), &r);
    // 21 is what the paddings and the extra pixel give with a text height of 0, so a larger value
    // shows that some font was found and measured for the cut name.
    EXPECT_GT(ext.m_nItemHeight, 21);
    EXPECT_EQ(surface.GetPixel(0, 0), kBackground);
}

TEST(DesignViewTest, TextFontRecordFollowsTheStyle)
{
    // Style 1 is italic, 2 bold and 3 both. Style 4, outside that range, gives bold without
    // italic.
    const struct {
        int style;
        LONG weight;
        BYTE italic;
    } cases[] = {{0, FW_NORMAL, 0}, {1, FW_NORMAL, 1}, {2, FW_BOLD, 0}, {3, FW_BOLD, 1}, {4, FW_BOLD, 0}};
    for (const auto& c : cases) {
        const LOGFONTW lf = DesignTextFont(_T("Arial"), 10, c.style, 96, 96);
        EXPECT_EQ(lf.lfWeight, c.weight) << c.style;
        EXPECT_EQ(lf.lfItalic, c.italic) << c.style;
        EXPECT_EQ(lf.lfQuality, CLEARTYPE_NATURAL_QUALITY);
        // 10 * 96 / 72 = 13.33, rounded to 13. The minus sign asks for the height of the
        // characters rather than of the whole cell.
        EXPECT_EQ(lf.lfHeight, -13);
        EXPECT_EQ(CString(lf.lfFaceName), CString(_T("Arial")));
    }
    // The icon record takes over the height as given and has no style parameter, which is why bold
    // or italic text leaves the glyphs alone.
    const LOGFONTW icon = DesignIconFont(-13);
    EXPECT_EQ(CString(icon.lfFaceName), CString(_T("FontAwesome")));
    EXPECT_EQ(icon.lfHeight, -13);
    EXPECT_EQ(icon.lfWeight, FW_NORMAL);
    EXPECT_EQ(icon.lfItalic, 0);
    EXPECT_EQ(icon.lfUnderline, 0);
    EXPECT_EQ(icon.lfQuality, 0);
}

TEST(DesignViewTest, FontHeightRoundsTwiceAwayFromNinetySixDotsPerInch)
{
    // The order of the roundings matters. Ten points at 120 dpi are 16.67, rounded to 17, and 17 *
    // 96 / 120 = 13.6 becomes 14. Rounding once, straight from points to 96 dpi, would give 13.
    const struct {
        int points, outputDpi, attribDpi;
        LONG height;
    } cases[] = {
        {10, 96, 96, -13},   // -MulDiv(10, 96, 72)
        {10, 120, 120, -14}, // -17, then MulDiv(-17, 96, 120) = -13.6
        {10, 144, 144, -13}, // -20, then -13.33
        {12, 96, 96, -16},
        {8, 120, 96, -13},   // the output context's -13.33, attribute at 96
    };
    for (const auto& c : cases)
        EXPECT_EQ(DesignFontHeight(c.points, c.outputDpi, c.attribDpi), c.height) << c.points << " pt at " << c.outputDpi;
}

TEST(DesignViewTest, ScaleTo96Dpi)
{
    // Scales by 96 / dpi and rounds to the nearest whole number, keeping the sign: -17 * 96 / 120
    // = -13.6 gives -14. With a dpi of 0 the division is impossible and the result is -1, which a
    // caller cannot tell from a real -1.
    const struct {
        int value, dpi, expected;
    } cases[] = {
        {-13, 96, -13}, {-17, 120, -14}, {15, 120, 12}, {-20, 144, -13}, {100, 192, 50}, {7, 0, -1}, // MulDiv's failure value
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScaleTo96Dpi(c.value, c.dpi), c.expected) << c.value << " at " << c.dpi;
}

TEST(DesignViewTest, DrawArrowSetsSixteenPixels)
{
    CDrawingSurface surface(20, 20);
    CSurfaceDC dc(surface);
    DrawArrow(&dc, 3, 4, 0x0000FF);
    // The point (3, 4) is the corner of the arrow's area, and the pixels start one column and one
    // row further in, at (4, 5).
    const struct {
        int column, firstRow, lastRow;
    } columns[] = {{4, 5, 11}, {5, 6, 10}, {6, 7, 9}, {7, 8, 8}};
    for (const auto& c : columns) {
        for (int y = 0; y < 20; ++y) {
            const bool set = y >= c.firstRow && y <= c.lastRow;
            EXPECT_EQ(surface.GetPixel(c.column, y), set ? 0x0000FFu : kWhite) << c.column << ", " << y;
        }
    }
    // The loop looks at four columns; the count over the whole surface shows that no pixel was set
    // outside them.
    EXPECT_EQ(CountColor(surface, RECT{0, 0, 20, 20}, 0x0000FF), 16);
}

TEST(DesignViewTest, MinimumSizeIsOneBoxWithoutItsExtraPixel)
{
    COrvaneExtension ext;
    int width = 0;
    int height = 0;
    ext.GetMinimumSize(width, height);
    EXPECT_EQ(width, 10);
    // Draw's box has one pixel more: 35 here against 36 there for a 15 pixel text.
    EXPECT_EQ(height, MeasureTextHeight() + 10 + 10);
    if (MeasureTextHeight() == 15) {
        EXPECT_EQ(height, 35);
    }

    // Neither the number of items nor their texts count.
    ext.m_arrItems.RemoveAll();
    int emptyWidth = 0;
    int emptyHeight = 0;
    ext.GetMinimumSize(emptyWidth, emptyHeight);
    for (int i = 0; i < 12; ++i) {
        // Long texts, icons and children would each widen or heighten a size that was computed
        // from the content.
        CMenuItem item = Item(_T("A MUCH LONGER TEXT THAN ANY OF THE SAMPLE MENU'S"), _T("home"), 3);
        ext.m_arrItems.Add(item);
    }
    int fullWidth = 0;
    int fullHeight = 0;
    ext.GetMinimumSize(fullWidth, fullHeight);
    EXPECT_EQ(emptyWidth, 10);
    EXPECT_EQ(fullWidth, 10);
    EXPECT_EQ(emptyHeight, height);
    EXPECT_EQ(fullHeight, height);

    ext.m_nPaddingTop = 3;
    ext.m_nPaddingBottom = 0;
    ext.GetMinimumSize(width, height);
    // The paddings are read at the time of the call: 15 + 3 + 0 = 18 for a 15 pixel text.
    EXPECT_EQ(height, MeasureTextHeight() + 3);
}

TEST(DesignViewTest, MoveOnlyKeepsTheRectangle)
{
    COrvaneExtension ext;
    const RECT r{1, 2, 30, 40};
    // Less than the default paddings alone add up to, so a Move that worked out the layout would
    // replace it.
    ext.m_nItemHeight = 7;
    ext.Move(&r);
    EXPECT_EQ(ext.m_rcPosition.left, 1);
    EXPECT_EQ(ext.m_rcPosition.top, 2);
    EXPECT_EQ(ext.m_rcPosition.right, 30);
    EXPECT_EQ(ext.m_rcPosition.bottom, 40);
    EXPECT_EQ(ext.m_nItemHeight, 7);
}

TEST(DesignViewTest, SampleMenuPicture)
{
    // The host tool's default picture, kept as an artifact to look at.
    COrvaneExtension ext;
    CDrawingSurface surface(240, 320);
    const RECT r{0, 0, 240, 320};
    ext.Draw(surface.GetSafeHdc(), &r);
    const CByteBuffer png = surface.EncodePng();
    // Binary mode keeps the PNG bytes as they are; text mode on Windows would put a carriage
    // return before each line feed byte.
    std::ofstream out(ArtifactPath("design-view.png"), std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Fails when the file could not be opened as well as when the write went wrong.
    EXPECT_TRUE(out.good());
    EXPECT_EQ(surface.GetPixel(0, 0), kBackground);
}

// Paddings at the ends of the int range: the sums are taken in 64 bits and
// clamped, so the drawing moves off the surface instead of wrapping round
// (the sanitizer build fails on any signed overflow here).
TEST(DesignViewTest, PaddingsNearTheIntRangeAreClamped)
{
    const int kMax = std::numeric_limits<int>::max();
    const int kMin = std::numeric_limits<int>::min();
    const int text = MeasureTextHeight();
    // The clamp applies to the finished sum. A bottom padding of kMax - 5 plus a 15 pixel text and
    // the extra pixel passes kMax by 11 and becomes kMax. Paddings of kMin and kMax cancel to -1,
    // so the box height is text - 1 + 1 = text, which clamping after the first step would miss.
    // Left and right paddings do not enter the height.
    const struct {
        int left, top, right, bottom;
        int itemHeight;   // what Draw stores
        int minimumHeight;
        bool boxAtTop;    // the first box covers the surface's top left pixel
    } cases[] = {
        {kMax, kMax, kMax, kMax, kMax, kMax, true},
        {kMin, kMin, kMin, kMin, kMin, kMin, false},
        {0, kMax, 0, 0, kMax, kMax, true},
        {0, 0, 0, kMax - 5, kMax, kMax, true},
        {kMax, 0, kMin, 0, text + 1, text, true},
        {0, kMin, 0, kMax, text, text - 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << " " << c.top << " " << c.right << " " << c.bottom);
        COrvaneExtension ext;
        ext.m_arrItems.RemoveAll();
        // The icon and the two children bring the positions of icon, text and arrow into the
        // calculation, not just that of the box.
        CMenuItem item = Item(_T("Text"), _T("home"), 2);
        ext.m_arrItems.Add(item);
        // The second item makes Draw work out a box top beyond a first box that may be kMax high.
        ext.m_arrItems.Add(item);
        ext.m_nPaddingLeft = c.left;
        ext.m_nPaddingTop = c.top;
        ext.m_nPaddingRight = c.right;
        ext.m_nPaddingBottom = c.bottom;
        CDrawingSurface surface(60, 40);
        surface.Fill(kWhite);
        const RECT r{0, 0, 60, 40};
        ext.Draw(surface.GetSafeHdc(), &r);
        EXPECT_EQ(ext.m_nItemHeight, c.itemHeight);
        // A box of negative height has no place on the surface to check.
        if (c.boxAtTop) {
            EXPECT_EQ(surface.GetPixel(0, 0), kBackground);
        }
        int width = 0;
        int height = 0;
        ext.GetMinimumSize(width, height);
        EXPECT_EQ(width, 10);
        // The minimum height lacks the extra pixel, so it is one less than the item height where
        // neither value is clamped.
        EXPECT_EQ(height, c.minimumHeight);
    }
}
