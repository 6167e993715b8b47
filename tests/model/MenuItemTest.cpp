/*
 * Checks the menu item tree in its two forms: CMenuItem, which carries an expanded flag, and the
 * clipboard form CMenuBarItem, which doesn't. Small helpers build trees and compare them, and the
 * tests copy them, convert them between the forms, and send them through the binary record and
 * back. Records are compared with fixed bytes as well as reloaded, so a change of format shows
 * even when storing and loading still agree. Further tests cover damaged records, the nesting
 * limit, creation by class name and the lifetime of loaded texts. Where an archive writes to a
 * memory file, it must be closed or destroyed before the file is read.
 */
#include "TestUtil.h"

#include "framework/base/Exceptions.h"
#include "model/ItemArchive.h"
#include "model/ItemTexts.h"
#include "model/MenuBarItem.h"
#include "model/MenuItem.h"

#include <memory>
#include <thread>

namespace {

// Builds the item and one level of children, since the inner call leaves the child count at 0.
// MakeItem("three", 3) gets children c0, c1 and c2, with URLs such as "c0.html".
CMenuItem MakeItem(LPCWSTR text, int children = 0, LPCWSTR childPrefix = _T("c"))
{
    CMenuItem item;
    item.m_strText = text;
    item.m_strURL = CString(text) + _T(".html");
    item.m_strTarget = _T("_blank");
    item.m_strIcon = _T("home");
    item.m_strTextCopy = text;
    for (int i = 0; i < children; ++i) {
        CString name;
        name.Format(_T("%s%d"), childPrefix, i);
        CMenuItem child = MakeItem(name);
        item.m_arrChildren.Add(child);
    }
    return item;
}

// Three levels below the root: root > a0..a2 > b0..b1 > c0.
CMenuItem ThreeLevels()
{
    CMenuItem root = MakeItem(_T("root"));
    for (int i = 0; i < 3; ++i) {
        CMenuItem a = MakeItem(_T("a"), 2, _T("b"));
        // The flag is 0 for the first and third child and 1 for the second, so the tree holds both
        // values. The three share the text "a"; their children are b0 and b1.
        a.m_bExpanded = i % 2;
        for (int j = 0; j < 2; ++j) {
            CMenuItem c = MakeItem(_T("c0"));
            a.m_arrChildren.ElementAt(j).m_arrChildren.Add(c);
        }
        root.m_arrChildren.Add(a);
    }
    return root;
}

void ExpectSameTree(const CMenuItem& a, const CMenuItem& b, bool compareExpanded = true)
{
    EXPECT_EQ(a.m_strText, b.m_strText);
    EXPECT_EQ(a.m_strURL, b.m_strURL);
    EXPECT_EQ(a.m_strTarget, b.m_strTarget);
    EXPECT_EQ(a.m_strIcon, b.m_strIcon);
    EXPECT_EQ(a.m_strTextCopy, b.m_strTextCopy);
    // Left out when one tree came through the clipboard form, which has no flag to preserve.
    if (compareExpanded) {
        EXPECT_EQ(a.m_bExpanded, b.m_bExpanded);
    }
    // ASSERT leaves this call when the counts differ, which keeps the indexes below in range. The
    // caller goes on with its next child.
    ASSERT_EQ(a.m_arrChildren.GetSize(), b.m_arrChildren.GetSize());
    for (int i = 0; i < a.m_arrChildren.GetSize(); ++i)
        ExpectSameTree(a.m_arrChildren.GetAt(i), b.m_arrChildren.GetAt(i), compareExpanded);
}

// A chain of items nested `depth` levels deep, built without recursion.
CMenuItem Chain(int depth)
{
    CMenuItem top;
    CMenuItem* at = &top;
    // Starts at 1 because the top item is the first level; a depth of 1 gives a lone item. The
    // pointer stays valid because an array isn't resized again once the walk has gone below it.
    for (int i = 1; i < depth; ++i) {
        at->m_arrChildren.SetSize(1);
        at = &at->m_arrChildren.ElementAt(0);
    }
    return top;
}

// The record of a chain `depth` levels deep, written by hand: every item is
// "FF FE FF 00" x5, an int32 flag and a count of 1 (0 for the last).
Bytes ChainRecord(int depth)
{
    Bytes out;
    // Nothing follows an item's children, so a chain is a flat row of records, parent first, with
    // 5 * 4 + 4 + 2 = 26 bytes for each.
    for (int i = 0; i < depth; ++i) {
        for (int s = 0; s < 5; ++s)
            out.insert(out.end(), {0xFF, 0xFE, 0xFF, 0x00});
        out.insert(out.end(), {1, 0, 0, 0});
        out.insert(out.end(), {static_cast<uint8_t>(i + 1 < depth ? 1 : 0), 0});
    }
    return out;
}

} // namespace

TEST(CMenuItemTest, DefaultItem)
{
    CMenuItem item;
    // Several tests below set the flag to 0 beforehand, because with this default they couldn't
    // tell a written flag from an untouched one.
    EXPECT_EQ(item.m_bExpanded, 1);
    EXPECT_TRUE(item.m_arrChildren.IsEmpty());
    EXPECT_TRUE(item.m_strText.IsEmpty() && item.m_strURL.IsEmpty() && item.m_strTarget.IsEmpty() &&
                item.m_strIcon.IsEmpty() && item.m_strTextCopy.IsEmpty());
    EXPECT_EQ(item.GetRuntimeClass(), RUNTIME_CLASS(CMenuItem));
}

TEST(CMenuItemTest, CopyIsDeepAndIndependent)
{
    CMenuItem source = ThreeLevels();
    CMenuItem copy(source);
    ExpectSameTree(copy, source);
    // The change is made at the deepest level, so children shared between copy and source at any
    // level would show.
    copy.m_arrChildren.ElementAt(1).m_arrChildren.ElementAt(0).m_arrChildren.ElementAt(0).m_strText = _T("changed");
    EXPECT_EQ(source.m_arrChildren[1].m_arrChildren[0].m_arrChildren[0].m_strText, _T("c0"));

    CMenuItem assigned;
    assigned = source;
    ExpectSameTree(assigned, source);
}

TEST(CMenuItemTest, AssignmentToSelfAndToALargerTree)
{
    CMenuItem item = ThreeLevels();
    CMenuItem& same = item;
    // An assignment that emptied the target before reading the source would lose the tree here.
    item = same;
    ExpectSameTree(item, ThreeLevels());

    CMenuItem three = MakeItem(_T("three"), 3);
    // The target has more children than the source, so it must shrink from three to one and keep
    // none of its own.
    three = MakeItem(_T("one"), 1);
    ASSERT_EQ(three.m_arrChildren.GetSize(), 1);
    EXPECT_EQ(three.m_arrChildren[0].m_strText, _T("c0"));
}

TEST(CMenuItemTest, ClipboardFormRoundTripExpandsEveryItem)
{
    CMenuItem source = ThreeLevels();
    source.m_bExpanded = 0;
    CMenuBarItem bar;
    ToClipboardItem(source, bar);
    EXPECT_EQ(bar.m_strText, _T("root"));
    ASSERT_EQ(bar.m_arrChildren.GetSize(), 3);

    // Pasting appends the clipboard root's children to the target.
    CMenuItem target;
    // The root's own texts are set by hand because pasting brings over the children and not the
    // root; without them the comparison would fail at the root.
    target.m_strText = _T("root");
    target.m_strURL = source.m_strURL;
    target.m_strTarget = source.m_strTarget;
    target.m_strIcon = source.m_strIcon;
    target.m_strTextCopy = source.m_strTextCopy;
    AppendFromClipboardItem(bar, target);
    ExpectSameTree(target, source, false);
    // This item's flag was 0 in the source, so the 1 comes from pasting.
    EXPECT_EQ(target.m_arrChildren[0].m_bExpanded, 1);
    EXPECT_EQ(target.m_arrChildren[1].m_bExpanded, 1); // was collapsed
    EXPECT_EQ(target.m_arrChildren[1].m_arrChildren[1].m_bExpanded, 1);
}

// Five different texts, so that a text copied into the wrong member shows.
TEST(CMenuItemTest, FiveTextsCopyMemberForMemberAndNothingElse)
{
    CMenuItem source = MakeItem(_T("from"), 2);
    source.m_strURL = _T("u");
    source.m_strTarget = _T("t");
    source.m_strIcon = _T("i");
    source.m_strTextCopy = _T("c");
    CMenuBarItem bar;
    // The bar has one child and the source two; a bar that still has one afterwards shows that the
    // copy leaves children alone.
    bar.m_arrChildren.SetSize(1);
    CopyItemTexts(source, bar);
    EXPECT_EQ(bar.m_strText, _T("from"));
    EXPECT_EQ(bar.m_strURL, _T("u"));
    EXPECT_EQ(bar.m_strTarget, _T("t"));
    EXPECT_EQ(bar.m_strIcon, _T("i"));
    EXPECT_EQ(bar.m_strTextCopy, _T("c"));
    EXPECT_EQ(bar.m_arrChildren.GetSize(), 1);

    CMenuItem back;
    // Differs from the default of 1, so a copy that set the flag would show.
    back.m_bExpanded = 0;
    CopyItemTexts(bar, back);
    EXPECT_EQ(back.m_bExpanded, 0);
    EXPECT_TRUE(back.m_arrChildren.IsEmpty());
    EXPECT_EQ(back.m_strTextCopy, _T("c"));
}

TEST(CMenuBarItemTest, CopyIsDeepAndIndependent)
{
    CMenuBarItem source;
    ToClipboardItem(ThreeLevels(), source);
    CMenuBarItem copy(source);
    copy.m_arrChildren.ElementAt(1).m_arrChildren.ElementAt(0).m_strText = _T("changed");
    EXPECT_EQ(source.m_arrChildren[1].m_arrChildren[0].m_strText, _T("b0"));
    CMenuBarItem assigned;
    // Assigned from the changed copy, so the new text must come along, with the level below it
    // intact.
    assigned = copy;
    EXPECT_EQ(assigned.m_arrChildren[1].m_arrChildren[0].m_strText, _T("changed"));
    EXPECT_EQ(assigned.m_arrChildren[1].m_arrChildren[0].m_arrChildren[0].m_strText, _T("c0"));
    EXPECT_EQ(assigned.m_strURL, source.m_strURL);
}

TEST(MenuItemRecordTest, AHomeItemIsA34ByteRecordThatLoadsBack)
{
    CMenuItem home;
    home.m_strText = _T("Home");
    Bytes b = Store(home);
    // The text takes 4 + 4 * 2 = 12 bytes: a three-byte mark, the length 04 and UTF-16 units, low
    // byte first. Four empty texts add 16, the flag 4 and the child count 2, which makes 34.
    EXPECT_EQ(ToHex(b), "FF FE FF 04 48 00 6F 00 6D 00 65 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 "
                        "01 00 00 00 00 00");
    CMenuItem back;
    // Loading must overwrite this with the stored 1.
    back.m_bExpanded = 0;
    EXPECT_EQ(Load(b, back), 34);
    ExpectSameTree(back, home);
}

TEST(MenuItemRecordTest, ClipboardRecordHasNoFlag)
{
    CMenuBarItem home;
    home.m_strText = _T("Home");
    home.m_strTextCopy = _T("Home");
    // The fields keep the order of the menu form, and the last two bytes are the child count: 12 +
    // 3 * 4 + 12 + 2 = 38 bytes.
    EXPECT_EQ(ToHex(Store(home)), "FF FE FF 04 48 00 6F 00 6D 00 65 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 "
                                  "FF FE FF 04 48 00 6F 00 6D 00 65 00 00 00");
}

TEST(MenuItemRecordTest, TreeSurvivesStoreAndLoad)
{
    CMenuItem source = ThreeLevels();
    CMenuItem back;
    Load(Store(source), back);
    ExpectSameTree(back, source);

    CMenuBarItem bar, barBack;
    ToClipboardItem(source, bar);
    Load(Store(bar), barBack);
    // Compares bytes because ExpectSameTree takes the menu form.
    EXPECT_EQ(Store(barBack), Store(bar));
}

// A record is measured and then written through a pointer: the bytes must
// be those of its fields written one by one, for texts of every length
// encoding, behind a byte already buffered in the smallest buffer, for both
// item forms.
TEST(MenuItemRecordTest, RecordWrittenInOnePieceIsTheFieldsInOrder)
{
    CMenuItem item = MakeItem(_T("top"), 2);
    // 300 characters don't fit a one-byte length and 70,000 don't fit a two-byte one. The other
    // texts are short, and one icon is emptied below, which covers length 0.
    item.m_strText = CString(WCHAR('t'), 300);
    item.m_strURL = CString(WCHAR('u'), 70000);
    item.m_arrChildren.ElementAt(1).m_bExpanded = 0;
    item.m_arrChildren.ElementAt(1).m_strIcon.Empty();
    // Writes the expected record by hand: the item, its child count, then the children. The fixed
    // counts of 2 and 0 match the tree built above, so they must change with it.
    auto fields = [](CArchive& ar, const CMenuItem& top, bool bFlags) {
        auto one = [&](const CMenuItem& i) {
            ar << i.m_strText << i.m_strURL << i.m_strTarget << i.m_strIcon << i.m_strTextCopy;
            if (bFlags)
                ar << static_cast<int32_t>(i.m_bExpanded);
        };
        one(top);
        ar.WriteCount(2);
        for (int c = 0; c < 2; ++c) {
            one(top.m_arrChildren[c]);
            ar.WriteCount(0);
        }
    };
    CMenuBarItem bar;
    // The bar holds the same texts, so the item can supply the expected bytes for both forms; for
    // the clipboard form the flags are skipped.
    ToClipboardItem(item, bar);
    for (bool bMenuForm : {true, false}) {
        CMemFile expected;
        {
            CArchive ar(&expected, CArchive::store);
            ar << uint8_t(7);
            fields(ar, item, bMenuForm);
            // Close brings buffered bytes into the file before its data is compared.
            ar.Close();
        }
        CMemFile written;
        {
            CArchive ar(&written, CArchive::store, 256);
            ar << uint8_t(7);
            if (bMenuForm)
                item.Serialize(ar);
            else
                bar.Serialize(ar);
            ar.Close();
        }
        EXPECT_EQ(written.Data(), expected.Data()) << bMenuForm;
    }
}

TEST(MenuItemRecordTest, LoadingIntoALargerArrayKeepsExactlyTheCount)
{
    CMenuItemArray source;
    CMenuItem a = MakeItem(_T("a")), b = MakeItem(_T("b"));
    source.Add(a);
    source.Add(b);
    // The block ends the storing archive before the file is rewound and read.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        SerializeItems(ar, source);
    }
    CMenuItemArray target;
    for (int i = 0; i < 5; ++i) {
        // The old items have children of their own, so anything left over from them fails the
        // comparison below.
        CMenuItem x = MakeItem(_T("old"), 2);
        target.Add(x);
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    SerializeItems(ar, target);
    ASSERT_EQ(target.GetSize(), 2);
    ExpectSameTree(target[0], a);
    ExpectSameTree(target[1], b);
}

TEST(MenuItemRecordTest, ArrayCountsAboveTwoBytes)
{
    CMenuItemArray items;
    items.SetSize(65535);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        SerializeItems(ar, items);
    }
    const auto& data = file.Data();
    ASSERT_EQ(data.size(), 6 + 65535 * 26u);
    // 65535 is FF FF, the value that announces a longer count, so it can't be written in two bytes
    // itself. The marker is followed by the count in four bytes: FF FF 00 00.
    EXPECT_EQ(ToHex(Bytes(data.begin(), data.begin() + 6)), "FF FF FF FF 00 00");
    // The largest count that still fits in two bytes, stored as FE FF.
    items.SetSize(65534);
    CMemFile small;
    CArchive ar(&small, CArchive::store);
    SerializeItems(ar, items);
    // The archive is still in scope when the data is read, so it has to be closed by hand.
    ar.Close();
    EXPECT_EQ(ToHex(Bytes(small.Data().begin(), small.Data().begin() + 2)), "FE FF");
}

TEST(MenuItemRecordTest, TruncatedRecordKeepsWhatWasRead)
{
    CMenuItem source = MakeItem(_T("new"), 2);
    Bytes b = Store(source);
    // The last child ends in a four-byte flag and a two-byte count. Cutting three bytes takes the
    // count and the flag's last byte, so its texts are whole and the flag is short.
    b.resize(b.size() - 3); // cut inside the second child
    CMenuItem target = MakeItem(_T("old"));
    EXPECT_ARCHIVE_ERROR(Load(b, target), CArchiveException::endOfFile, b.size());
    // A failed load doesn't restore the target: the old text is gone, and the array already has
    // its full size although the last child is incomplete.
    EXPECT_EQ(target.m_strText, _T("new"));
    ASSERT_EQ(target.m_arrChildren.GetSize(), 2);
    EXPECT_EQ(target.m_arrChildren[0].m_strText, _T("c0"));
}

TEST(MenuItemRecordTest, CountBeyondTheDataIsRefusedBeforeAllocating)
{
    // An item whose child count (FF FF FF FF FF 7F: 2^31 - 1 children) cannot fit in the bytes that follow.
    Bytes b = Hex("FF FE FF 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 01 00 00 00 FF FF FF FF FF 7F");
    CMenuItem target;
    // The count itself is complete, so the error comes at the end of the data, before the array is
    // sized for it.
    EXPECT_ARCHIVE_ERROR(Load(b, target), CArchiveException::endOfFile, b.size());
    EXPECT_TRUE(target.m_arrChildren.IsEmpty());
}

TEST(MenuItemRecordTest, NestingIsLimitedTo1000Levels)
{
    CMenuItem ok;
    Load(ChainRecord(kMaxItemNesting), ok);
    // Refused where item 1001 would begin: after 1000 records of 26 bytes
    // when loading, after the deepest allowed chain's record when storing.
    CMenuItem deep;
    EXPECT_ARCHIVE_ERROR(Load(ChainRecord(kMaxItemNesting + 1), deep), CArchiveException::badFormat, 26 * kMaxItemNesting);
    CMenuItem allowed = Chain(kMaxItemNesting);
    CMenuItem tooDeep = Chain(kMaxItemNesting + 1);
    // Storing has the same limit as loading; otherwise a record could be written that can't be
    // loaded again. The allowed chain takes 26 * 1000 = 26,000 bytes.
    EXPECT_ARCHIVE_ERROR(Store(tooDeep), CArchiveException::badFormat, Store(allowed).size());
}

TEST(MenuItemRecordTest, DeepestTreeIsSafeOnAOneMegabyteStack)
{
    // Load, copy, store and destroy a tree at the nesting limit on a thread
    // with the stack a Windows host gives its user-interface thread.
    struct Work {
        Bytes record = ChainRecord(kMaxItemNesting);
        // Set at the end of the thread's work, so a run that stops early leaves it false.
        bool done = false;
    } work;
    // One megabyte over 1000 levels leaves about 1,048 bytes a level, which bounds what recursive
    // loading, copying, storing or destroying may use in each frame. Both trees are destroyed when
    // the function returns, so this happens on the small stack too.
    RunWithStack(1 << 20, [](void* p) {
        auto* w = static_cast<Work*>(p);
        CMenuItem loaded;
        Load(w->record, loaded);
        CMenuItem copy(loaded);
        w->done = Store(copy) == w->record;
    }, &work);
    EXPECT_TRUE(work.done);
}

TEST(CRuntimeClassTest, ItemClassesAreRegisteredWhenTheModuleLoads)
{
    // The classes are looked up by name without creating an item first, so registration can't
    // depend on one being used.
    for (const char* name : {"CMenuItem", "CMenuBarItem"}) {
        const CRuntimeClass* rc = CRuntimeClass::FromName(name);
        ASSERT_NE(rc, nullptr) << name;
        EXPECT_EQ(rc->m_wSchema, 1u);
        EXPECT_TRUE(rc->IsDerivedFrom(RUNTIME_CLASS(CObject)));
        // The caller owns the new object and deletes it through CObject.
        CObject* obj = rc->CreateObject();
        ASSERT_NE(obj, nullptr);
        EXPECT_EQ(obj->GetRuntimeClass(), rc);
        EXPECT_TRUE(obj->IsKindOf(rc));
        delete obj;
    }
    EXPECT_EQ(CRuntimeClass::FromName("CNoSuchClass"), nullptr);
}

// A loaded menu's texts are cut from arenas. They are ordinary strings all
// the same: one is changed in place, one grows, one is moved out, one is
// copied to another thread and the copy freed there, one moved to another
// thread and freed there; the menu is freed while a copy, a moved text and
// a moved array of children (a block larger than the pools') live on, and
// once they go no arena chunk is left.
TEST(MenuItemRecordTest, LoadedTextsOutliveTheirMenu)
{
    CMenuItemArray source;
    for (int i = 0; i < 200; ++i) {
        CString name;
        name.Format(_T("item number %d"), i);
        // Item 6 gets 20 children, for the large block moved out below; the others get 0 to 3.
        // Item 7 has three, which makes its child at index 2 valid.
        CMenuItem item = MakeItem(name, i == 6 ? 20 : i % 4);
        source.Add(item);
    }
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        SerializeItems(ar, source);
    }
    // Taken after the source is built and before anything is loaded, so a later difference comes
    // from the loaded menu.
    const long long chunks = AfxGetPoolState().nArenaChunks;
    // Held by pointer so that the menu can be freed at a chosen moment, while texts taken from it
    // are still in use.
    auto loaded = std::make_unique<CMenuItemArray>();
    file.SeekToBegin();
    {
        CArchive ar(&file, CArchive::load);
        SerializeItems(ar, *loaded);
    }
    // Growth is expected only while pooling is on; without it the comparison would fail for no
    // fault of the loader.
    if (AfxGetPoolState().bPooling) {
        EXPECT_GT(AfxGetPoolState().nArenaChunks, chunks);
    }
    ASSERT_EQ(loaded->GetSize(), 200);
    CMenuItemArray& items = *loaded;
    items[0].m_strText.SetAt(0, 'I');
    items[1].m_strText += _T(", renamed with a much longer text than it had");
    CString moved = std::move(items[2].m_strURL);
    const CString copy = items[3].m_strTextCopy;
    CMenuItemArray children = std::move(items[6].m_arrChildren);
    // Joined at once, so the other thread has finished with its text before the menu is used again
    // or freed.
    std::thread([text = CString(items[4].m_strText)] { EXPECT_EQ(text, _T("item number 4")); }).join();
    std::thread([text = std::move(items[5].m_strText)] { EXPECT_EQ(text, _T("item number 5")); }).join();
    EXPECT_EQ(items[0].m_strText, _T("Item number 0"));
    EXPECT_EQ(items[1].m_strText, _T("item number 1, renamed with a much longer text than it had"));
    EXPECT_TRUE(items[2].m_strURL.IsEmpty());
    EXPECT_EQ(items[7].m_arrChildren[2].m_strURL, _T("c2.html"));
    loaded.reset();
    EXPECT_EQ(moved, _T("item number 2.html"));
    EXPECT_EQ(copy, _T("item number 3"));
    ASSERT_EQ(children.GetSize(), 20);
    EXPECT_EQ(children[19].m_strURL, _T("c19.html"));
    // Once the children are gone, the moved text is the last one that still holds arena memory.
    children.RemoveAll();
    if (AfxGetPoolState().bPooling) {
        EXPECT_GT(AfxGetPoolState().nArenaChunks, chunks) << "the moved text keeps its chunk";
    }
    moved = CString();
    // Assigning an empty string may leave the old buffer in place as capacity; shrinking asks for
    // it to be given up, which lets the chunk go.
    moved.Str().shrink_to_fit();
    // The copy from item 3 is still alive here, so a count back at the start also shows that a
    // copied text holds no chunk.
    EXPECT_EQ(AfxGetPoolState().nArenaChunks, chunks);
}
