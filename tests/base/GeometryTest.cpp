/*
 * Checks the arithmetic of points and rectangles: which points count as inside, how moving and
 * resizing change the edges, and when a rectangle is empty. In the second test the steps run on
 * one rectangle, so each expected value depends on the calls before it.
 */
#include "framework/base/Geometry.h"

#include <gtest/gtest.h>

namespace {

// A rectangle holds its left and top edges, not its right and bottom ones.
TEST(GeometryTest, PointsInsideARectangle)
{
    const CRect rc(10, 20, 30, 40);
    struct Case {
        int x, y;
        bool inside;
    };
    const Case cases[] = {
        {10, 20, true},  {29, 39, true},  {20, 30, true},
        {30, 20, false}, {10, 40, false}, {9, 20, false}, {10, 19, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rc.PtInRect(CPoint(c.x, c.y)), c.inside) << c.x << "," << c.y;
    EXPECT_FALSE(CRect(5, 5, 5, 9).PtInRect(CPoint(5, 5)));
}

TEST(GeometryTest, SizesMovesAndEmptiness)
{
    CRect rc(10, 20, 30, 45);
    EXPECT_EQ(rc.Width(), 20);
    EXPECT_EQ(rc.Height(), 25);
    EXPECT_EQ(rc.TopLeft(), CPoint(10, 20));
    EXPECT_EQ(rc.BottomRight(), CPoint(30, 45));

    rc.OffsetRect(-10, 5);
    EXPECT_EQ(rc, CRect(0, 25, 20, 50));
    // Each amount applies to both opposite edges, so the width grows by 4, from 20 to 24, and the
    // height by 6.
    rc.InflateRect(2, 3);
    EXPECT_EQ(rc, CRect(-2, 22, 22, 53));
    rc.DeflateRect(2, 3);
    EXPECT_EQ(rc, CRect(0, 25, 20, 50));
    EXPECT_EQ(rc, CRect(CPoint(0, 25), CPoint(20, 50)));

    EXPECT_FALSE(rc.IsRectEmpty());
    EXPECT_TRUE(CRect(5, 5, 5, 9).IsRectEmpty());
    // A bottom edge above the top one also counts as empty, although the width here is 3.
    EXPECT_TRUE(CRect(5, 9, 8, 2).IsRectEmpty());
    rc.SetRectEmpty();
    EXPECT_EQ(rc, CRect());

    CPoint pt(3, 4);
    pt.Offset(-3, 6);
    EXPECT_EQ(pt, CPoint(0, 10));
    EXPECT_NE(pt, CPoint(0, 11));
}

} // namespace
