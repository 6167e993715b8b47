// Geometry of the colour button, the colour popup and the resizable dialog,
// and the colour table, without windows.
#include "controls/ColorPickerLayout.h"
#include "controls/ColorPopupLayout.h"
#include "controls/ColorTable.h"
#include "controls/DialogResizeLayout.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

::testing::AssertionResult RectIs(const RECT& rc, int left, int top, int right, int bottom)
{
    if (rc.left == left && rc.top == top && rc.right == right && rc.bottom == bottom)
        return ::testing::AssertionSuccess();
    // EXPECT_TRUE prints this text, so a failure shows both rectangles instead of a bare false.
    return ::testing::AssertionFailure() << "rect (" << rc.left << ", " << rc.top << ", " << rc.right << ", "
                                         << rc.bottom << "), expected (" << left << ", " << top << ", " << right
                                         << ", " << bottom << ")";
}

// Index of the first table entry with exactly this name, case included, or -1. It lets the tests
// name a colour where the layout functions work with cell numbers.
int IndexOf(const char* pszName)
{
    // Widens char by char, which is enough for the ASCII names used here.
    std::u16string name(pszName, pszName + std::char_traits<char>::length(pszName));
    for (int i = 0; i < kColorTableCount; ++i) {
        const auto* p = reinterpret_cast<const char16_t*>(ColorTable[i].pszName);
        if (name == p)
            return i;
    }
    return -1;
}

TEST(ColorPickerLayoutTest, ButtonSizeAndArrowFromTheMetrics)
{
    // The first line holds the arguments, the rest what must come out. In the first case the
    // height is 17 + 2 * 2 = 21, and the arrow ends one edge inside the button at 85 - 2 = 83 and
    // starts at 83 - 17 = 66. The minimum width is 2 * (17 + 2) = 38, or 2 * (21 + 1) = 44 in the
    // last case.
    struct Case {
        int cxEdge, cyEdge, cxThumb, cyThumb, nWidth;
        int nSize, cx, cy;
        RECT rcArrow;
    } cases[] = {
        // edges 2, thumbs 17: an 85-pixel button as it is, narrower ones widened
        // to two arrows and their edges
        {2, 2, 17, 17, 85, 17, 85, 21, {66, 2, 83, 19}},
        {2, 2, 17, 17, 30, 17, 38, 21, {19, 2, 36, 19}},
        {2, 2, 17, 17, 38, 17, 38, 21, {19, 2, 36, 19}},
        // large edges win over the thumbs; the larger of width and height counts
        {4, 3, 17, 17, 85, 20, 85, 26, {61, 3, 81, 23}},
        {1, 1, 15, 21, 40, 21, 44, 23, {22, 1, 43, 22}},
    };
    for (const Case& c : cases) {
        PickerMetrics m = CalcPickerMetrics(c.cxEdge, c.cyEdge, c.cxThumb, c.cyThumb, c.nWidth);
        EXPECT_EQ(m.nArrowSize, c.nSize) << c.nWidth;
        EXPECT_EQ(m.cx, c.cx) << c.nWidth;
        EXPECT_EQ(m.cy, c.cy) << c.nWidth;
        // Uses the computed width, not the requested one: for 30 the button is 38 wide, which puts
        // the arrow at 38 - 2 - 17 = 19.
        RECT rcButton = {0, 0, m.cx, m.cy};
        RECT rcArrow = PickerArrowRect(rcButton, m.nArrowSize, c.cxEdge, c.cyEdge);
        EXPECT_TRUE(RectIs(rcArrow, c.rcArrow.left, c.rcArrow.top, c.rcArrow.right, c.rcArrow.bottom)) << c.nWidth;
    }
}

TEST(ColorPickerLayoutTest, SwatchStopsAnArrowWidthShortAndReachesOneLower)
{
    RECT rcItem = {0, 0, 85, 21};
    RECT rcArrow = {66, 2, 83, 19};
    // The right edge, 65, stays one pixel clear of the arrow at 66. The insets are uneven: 3
    // pixels at the top but 2 at the bottom, 21 - 19.
    EXPECT_TRUE(RectIs(PickerSwatchRect(rcItem, rcArrow), 3, 3, 65, 19));
}

// Popup input for a 1280 x 1024 screen. The box size is derived from the margin so that the two
// agree, and the final 21 is the button height the popup must clear when it opens upwards.
PopupLayoutInput Input(int nMargin, int x, int y, int cxText = 80, int cyText = 13)
{
    return {nMargin, PopupBoxSize(nMargin), kColorTableCount, cxText, cyText, x, y, 1280, 1024, 21};
}

TEST(ColorPopupLayoutTest, GridCustomButtonAndWidth)
{
    // Margin 2 gives boxes of 18, so the grid is 14 * 18 + 2 * 2 = 256 wide and 10 * 18 + 2 * 2 =
    // 184 high.
    PopupLayout layout = CalcPopupLayout(Input(2, 100, 200));
    EXPECT_EQ(layout.nColumns, 14);
    EXPECT_EQ(layout.nRows, 10);
    // grid 256 x 184, then the button: margin + text + 4 margins + 2, and
    // three margins around it
    EXPECT_TRUE(RectIs(layout.rcCustom, 2, 184, 254, 184 + 2 + 13 + 8 + 2));
    // The window is placed at 100, 200, while rcCustom above is relative to the popup. The height
    // is 213, two margins more than the button's bottom at 209.
    EXPECT_TRUE(RectIs(layout.rcWindow, 100, 200, 356, 200 + 184 + 6 + 13 + 8 + 2));
    EXPECT_TRUE(RectIs(PopupCellRect(0, 2, 18), 2, 2, 20, 20));
    // Cell 139 is row 139 / 14 = 9, column 13: left 2 + 13 * 18 = 236, top 2 + 9 * 18 = 164.
    EXPECT_TRUE(RectIs(PopupCellRect(139, 2, 18), 236, 164, 254, 182));
    EXPECT_TRUE(RectIs(PopupCellRect(14, 2, 18), 2, 20, 20, 38));
}

TEST(ColorPopupLayoutTest, BoxSizeAndCaptionWiderThanTheGrid)
{
    struct Case {
        // The cases fit 2 * margin + 7 with a floor of 18: margin 5 would give 17 and stays at 18,
        // margin 6 gives 19.
        int nMargin, nBox;
    } boxes[] = {{0, 18}, {2, 18}, {5, 18}, {6, 19}, {10, 27}};
    for (const Case& c : boxes)
        EXPECT_EQ(PopupBoxSize(c.nMargin), c.nBox) << c.nMargin;

    // A caption 300 wide outgrows the 256 of the grid, so the window becomes 300 + 2 * 2 = 304 and
    // the button ends a margin before that.
    PopupLayout layout = CalcPopupLayout(Input(2, 0, 0, 300));
    EXPECT_EQ(layout.rcWindow.right - layout.rcWindow.left, 304);
    EXPECT_EQ(layout.rcCustom.right, 302);
}

TEST(ColorPopupLayoutTest, ClampedToTheScreen)
{
    const int nHeight = 184 + 6 + 13 + 8 + 2;
    // The two directions differ: sideways the popup slides back onto the screen, downwards it
    // flips above the button. From y = 900 it would end at 1113, past 1024, so its top becomes 900
    // - 213 - 21 = 666. Ending exactly at 1024 still counts as fitting.
    struct Case {
        const char* pszWhere;
        int x, y;
        int left, top;
    } cases[] = {
        {"in the middle", 500, 400, 500, 400},
        {"near the right edge: ends at the edge", 1100, 400, 1280 - 256, 400},
        {"off the left edge", -40, 400, 0, 400},
        {"near the bottom: above its button", 500, 900, 500, 900 - nHeight - 21},
        {"bottom right corner", 1200, 1000, 1024, 1000 - nHeight - 21},
        {"just fits the bottom", 500, 1024 - nHeight, 500, 1024 - nHeight},
    };
    for (const Case& c : cases) {
        PopupLayout layout = CalcPopupLayout(Input(2, c.x, c.y));
        EXPECT_TRUE(RectIs(layout.rcWindow, c.left, c.top, c.left + 256, c.top + nHeight)) << c.pszWhere;
    }
}

TEST(ColorPopupLayoutTest, HitTest)
{
    PopupLayout layout = CalcPopupLayout(Input(2, 0, 0));
    struct Case {
        // nHot is the cell that was hot before the move; it is returned when the point hits
        // neither a cell nor the button.
        int x, y, nHot, nExpected;
    } cases[] = {
        {2 + 1, 2 + 1, -1, 0},             // first cell
        {2 + 18 * 13 + 17, 2 + 5, -1, 13}, // last column of row 0
        {2 + 5, 2 + 18 + 1, -1, 14},       // row 1
        {2 + 18 * 13 + 5, 2 + 18 * 9 + 5, -1, 139},
        {1, 1, 7, 0},                      // inside the frame: still cell 0 (toward-zero division)
        {2 + 18 * 14 + 1, 10, 7, 7},       // right of the grid: unchanged
        {50, 2 + 184 + 5, 7, kPopupCustom}, // the custom button (shifted by the margin)
        {50, 2 + 180 + 1, 7, 7},           // the gap between grid and button
    };
    // Margin 2 and box 18 must be the values the layout was calculated with, or points and cells
    // no longer line up.
    for (const Case& c : cases)
        EXPECT_EQ(PopupHitTest(c.x, c.y, layout, 2, 18, kColorTableCount, c.nHot), c.nExpected)
            << c.x << ", " << c.y;
}

TEST(ColorPopupLayoutTest, KeyboardWalk)
{
    const int nSeaShell = IndexOf("Sea Shell");
    // The walk below takes this entry as the last cell, so the test stops here if the table's
    // order or length has changed.
    ASSERT_EQ(nSeaShell, 139);
    // The cells and the custom button form a ring: leaving the grid at any side of it lands on the
    // button, from which Right and Down go to cell 0, Left and Up to the last cell. Within the
    // grid Up and Down move by a row of 14, as 3 to 17; 130 is in the last row, so Down leaves the
    // grid. With nothing selected the keys tried here start at the button.
    struct Case {
        PopupKey key;
        int nFrom, nTo;
    } cases[] = {
        {PopupKey::Right, nSeaShell, kPopupCustom},
        {PopupKey::Right, kPopupCustom, 0}, // Black
        {PopupKey::Up, 5, kPopupCustom},
        {PopupKey::Up, 0, kPopupCustom},
        {PopupKey::Up, kPopupCustom, nSeaShell},
        {PopupKey::Down, 130, kPopupCustom},
        {PopupKey::Down, kPopupCustom, 0},
        {PopupKey::Down, 3, 17},
        {PopupKey::Up, 17, 3},
        {PopupKey::Right, 13, 14},         // end of a row: start of the next
        {PopupKey::Left, 14, 13},
        {PopupKey::Left, 0, kPopupCustom},
        {PopupKey::Left, kPopupCustom, nSeaShell},
        {PopupKey::Down, kPopupNone, kPopupCustom},
        {PopupKey::Left, kPopupNone, kPopupCustom},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PopupKeyStep(c.key, c.nFrom, kColorTableCount), c.nTo)
            << static_cast<int>(c.key) << " from " << c.nFrom;
}

TEST(ColorTableTest, DistinctValuesAndTheLookalikes)
{
    std::set<COLORREF> values;
    // The set drops duplicates, so its size falls short of the count once two entries share a
    // colour.
    for (const ColorTableEntry& entry : ColorTable)
        values.insert(entry.clrColor);
    EXPECT_EQ(values.size(), static_cast<size_t>(kColorTableCount));

    // A COLORREF is 0x00BBGGRR: Midnight Blue, 0x00701919, has blue 0x70. Fuchsia and Aqua use
    // 0xFE where Magenta and Cyan use 0xFF, which keeps a lookup by value unambiguous.
    struct Case {
        COLORREF clr;
        const char* pszName;
    } cases[] = {
        {0x00FF00FF, "Magenta"}, {0x00FFFF00, "Cyan"},     {0x00FE00FE, "Fuchsia"},
        {0x00FEFE00, "Aqua"},    {0x00000000, "Black"},    {0x00FFFFFF, "White"},
        {0x00701919, "Midnight Blue"}, {0x00EEF5FF, "Sea Shell"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindColorIndex(c.clr), IndexOf(c.pszName)) << c.pszName;
    EXPECT_EQ(FindColorIndex(0x00123456), -1);
    // The index is also the popup's cell number, so the order matters: 14 opens the second row and
    // 126 = 9 * 14 the last one.
    EXPECT_EQ(IndexOf("Black"), 0);
    EXPECT_EQ(IndexOf("Midnight Blue"), 1);
    EXPECT_EQ(IndexOf("Dark Slate Gray"), 14);
    EXPECT_EQ(IndexOf("White"), 126);
}

TEST(DialogResizeLayoutTest, PlacementAfterAnEnlargement)
{
    const RECT rcTree = {7, 7, 293, 200};
    const RECT rcOk = {150, 210, 200, 224};
    // rcRecorded is the place the growth is measured from, rcCurrent where the control is now. An
    // edge named by a flag becomes the recorded edge plus the growth, the others keep their
    // current value: in "size x keeps the current left" the right edge is 293 + 100 = 393, not 100
    // + 100.
    struct Case {
        const char* pszWhat;
        DWORD dwFlags;
        RECT rcRecorded, rcCurrent, rcExpected;
    } cases[] = {
        {"tree grows", RESIZE_SIZE_X | RESIZE_SIZE_Y, rcTree, rcTree, {7, 7, 393, 250}},
        {"OK moves", RESIZE_MOVE_X | RESIZE_MOVE_Y, rcOk, rcOk, {250, 260, 300, 274}},
        {"gripper moves and repaints", RESIZE_GRIPPER | RESIZE_REPAINT | RESIZE_MOVE_X | RESIZE_MOVE_Y,
            {280, 240, 297, 257}, {280, 240, 297, 257}, {380, 290, 397, 307}},
        {"width only", RESIZE_SIZE_X, rcTree, rcTree, {7, 7, 393, 200}},
        {"move down only", RESIZE_MOVE_Y, rcOk, rcOk, {150, 260, 200, 274}},
        // edges the flags do not name stay where the control is now
        {"size x keeps the current left", RESIZE_SIZE_X, rcTree, {20, 30, 100, 90}, {20, 30, 393, 90}},
        {"no flags", 0, rcOk, {1, 2, 3, 4}, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        // The dialog has grown by 100 across and 50 down. Measuring from the recorded place keeps
        // repeated resizes from adding up.
        RECT rc = PlaceResizedControl(c.dwFlags, c.rcRecorded, c.rcCurrent, 100, 50);
        EXPECT_TRUE(RectIs(rc, c.rcExpected.left, c.rcExpected.top, c.rcExpected.right, c.rcExpected.bottom))
            << c.pszWhat;
    }
    // Shrinking back places everything where it was recorded.
    RECT rcBack = PlaceResizedControl(RESIZE_MOVE_X | RESIZE_MOVE_Y, rcOk, {250, 260, 300, 274}, 0, 0);
    // The two move flags together name all four edges, so nothing of the current rectangle
    // survives.
    EXPECT_TRUE(RectIs(rcBack, 150, 210, 200, 224));
}

} // namespace
