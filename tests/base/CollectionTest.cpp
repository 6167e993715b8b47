/*
 * Checks the array, the string map and the object list through their public calls, each test
 * building its own container so that no state is shared. Bad indexes, a negative size and removal
 * from an empty list must raise CInvalidArgException. The map must match keys exactly and walk its
 * pairs in the order in which the keys were first set, and the list must stay linked when it is
 * used from both ends.
 */
#include "TestUtil.h"

#include "framework/base/Array.h"
#include "framework/base/Exceptions.h"
#include "framework/base/Map.h"
#include "framework/base/ObList.h"

TEST(CArrayTest, SetSizeGrowsWithDefaultsAndShrinks)
{
    CStringArray a;
    a.Add(_T("x"));
    a.SetSize(3);
    ASSERT_EQ(a.GetSize(), 3);
    EXPECT_EQ(a[0], _T("x"));
    EXPECT_EQ(a[2], _T(""));
    a.SetSize(1);
    EXPECT_EQ(a.GetSize(), 1);
    a.SetSize(0);
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_THROW(a.SetSize(-1), CInvalidArgException);
}

TEST(CArrayTest, IndexesOutsideRaiseInvalidArg)
{
    CArray<int, int> a;
    a.Add(1);
    EXPECT_THROW(a.GetAt(1), CInvalidArgException);
    EXPECT_THROW(a.ElementAt(-1), CInvalidArgException);
    EXPECT_THROW(a.SetAt(5, 0), CInvalidArgException);
    EXPECT_THROW(a.RemoveAt(1), CInvalidArgException);
    EXPECT_THROW(a.InsertAt(2, 0), CInvalidArgException);
}

TEST(CArrayTest, AddCopiesEvenItsOwnElement)
{
    CStringArray a;
    a.Add(_T("first"));
    for (int i = 0; i < 100; ++i) // forces reallocations while the source is an element
        a.Add(a.ElementAt(0));
    EXPECT_EQ(a.GetSize(), 101);
    EXPECT_EQ(a[100], _T("first"));
}

TEST(CArrayTest, InsertAndRemoveKeepOrder)
{
    CArray<int, int> a;
    for (int v : {1, 2, 4})
        a.Add(v);
    // At index 2 the 3 goes in before the 4, giving 1, 2, 3, 4; removing index 0 then moves the
    // rest down to 2, 3, 4.
    a.InsertAt(2, 3);
    a.RemoveAt(0);
    ASSERT_EQ(a.GetSize(), 3);
    EXPECT_EQ(a[0], 2);
    EXPECT_EQ(a[1], 3);
    EXPECT_EQ(a[2], 4);
}

TEST(CMapStringToStringTest, KeysAreExactAndSetAtReplaces)
{
    CMapStringToString map(10);
    map.SetAt(_T("-1"), _T("10"));
    map.SetAt(_T("768"), _T("14"));
    map.SetAt(_T("-1"), _T("12"));
    CString value;
    EXPECT_EQ(map.GetCount(), 2);
    EXPECT_TRUE(map.Lookup(_T("-1"), value));
    EXPECT_EQ(value, _T("12"));
    EXPECT_FALSE(map.Lookup(_T(" -1"), value));
    // Indexing with a key the map lacks adds an entry. Case counts, so "key" below does not find
    // it.
    map[_T("Key")] = _T("v");
    EXPECT_FALSE(map.Lookup(_T("key"), value));
    EXPECT_TRUE(map.RemoveKey(_T("-1")));
    EXPECT_FALSE(map.RemoveKey(_T("-1")));
    EXPECT_TRUE(map.Lookup(_T("Key"), value));
    EXPECT_EQ(value, _T("v"));
}

TEST(CMapStringToStringTest, IterationVisitsEveryPairOnce)
{
    CMapStringToString map;
    // The keys are not set in alphabetical order, so "bac" below tells first-set order from sorted
    // order.
    for (LPCWSTR k : {_T("b"), _T("a"), _T("c")})
        map.SetAt(k, k);
    CString seen;
    CString key, value;
    for (POSITION pos = map.GetStartPosition(); pos;) {
        map.GetNextAssoc(pos, key, value);
        EXPECT_EQ(key, value);
        seen += key;
    }
    EXPECT_EQ(seen, _T("bac")); // first-set order
    map.RemoveAll();
    EXPECT_EQ(map.GetStartPosition(), nullptr);
}

TEST(CObListTest, WalksBothWaysAndSplices)
{
    struct Node : CObject {
        explicit Node(int v) : value(v) {}
        int value;
    };
    // The lists hold the addresses of these locals, so they must not delete the objects they drop.
    Node n1(1), n2(2), n3(3);
    CObList a, b;
    a.AddTail(&n2);
    a.AddHead(&n1);
    b.AddTail(&n3);
    a.SpliceTail(b);
    EXPECT_TRUE(b.IsEmpty());
    ASSERT_EQ(a.GetCount(), 3);
    int expect = 1;
    // GetNext returns the object at pos and moves pos on; pos becomes null after the last one,
    // which ends the loop.
    for (POSITION pos = a.GetHeadPosition(); pos;)
        EXPECT_EQ(static_cast<Node*>(a.GetNext(pos))->value, expect++);
    EXPECT_EQ(static_cast<Node*>(a.RemoveTail())->value, 3);
    EXPECT_EQ(static_cast<Node*>(a.RemoveHead())->value, 1);
    EXPECT_EQ(static_cast<Node*>(a.GetHead())->value, 2);
    a.RemoveAll();
    EXPECT_THROW(a.RemoveHead(), CInvalidArgException);
}

TEST(CMapStringToStringTest, LargeMapsKeepOrderThroughRemovals)
{
    CMapStringToString map;
    for (int i = 0; i < 100; ++i) {
        CString key;
        key.Format(_T("k%d"), i);
        map.SetAt(key, key + _T("v"));
    }
    for (int i = 0; i < 100; i += 3) {
        CString key;
        key.Format(_T("k%d"), i);
        EXPECT_TRUE(map.RemoveKey(key));
    }
    // k1 survived the removals, as 1 is no multiple of 3, so this replaces its value. It must also
    // keep its place: moved to the end, it would follow k98 and fail the rising-order check below.
    map.SetAt(_T("k1"), _T("again"));
    // The loop removed 0, 3, ..., 99, which is 34 keys, and 100 - 34 = 66.
    EXPECT_EQ(map.GetCount(), 66);
    CString value, key;
    EXPECT_FALSE(map.Lookup(_T("k3"), value));
    EXPECT_TRUE(map.Lookup(_T("k98"), value));
    EXPECT_EQ(value, _T("k98v"));
    EXPECT_TRUE(map.Lookup(_T("k1"), value));
    EXPECT_EQ(value, _T("again"));
    int previous = -1;
    for (POSITION pos = map.GetStartPosition(); pos;) {
        map.GetNextAssoc(pos, key, value);
        int n = WideToInt(key.Mid(1));
        EXPECT_GT(n, previous);
        EXPECT_NE(n % 3, 0);
        previous = n;
    }
}
