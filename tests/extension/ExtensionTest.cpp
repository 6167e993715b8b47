/*
 * Checks the exported functions and the object's plain state: texts copied to caller buffers,
 * creation and deletion, defaults, the sample menu and the simple setters. Objects made by
 * CreateExtensionObject go back through DeleteExtensionObject, while the other tests hold theirs
 * in an ExtensionPtr. SettingsOf and Store give snapshots, so a test can compare the whole state
 * at once instead of member by member.
 */
#include "ExtensionPtr.h"
#include "TestUtil.h"

#include "extension/OrvaneExtension.h"

#include <memory>

namespace {

// Joins the texts of one level with commas. Children are not visited, so nested levels need a call
// of their own.
CString Texts(const CMenuItemArray& items)
{
    CString out;
    for (int i = 0; i < items.GetSize(); ++i) {
        if (i)
            out += _T(",");
        out += items[i].m_strText;
    }
    return out;
}

} // namespace

TEST(ExportsTest, TextFunctionsFollowTheCopyRule)
{
    // The size counts the terminating null. Size 5 gives four characters and the null and returns
    // 5; from 8 up the result stays at 8, the text's length. A result of 8 therefore does not tell
    // whether the text was cut: size 8 writes seven characters, size 9 writes eight.
    struct Case {
        UINT size;
        int result;
        const char* written;
    };
    const Case cases[] = {
        {5,   5, "Tres"},
        {1,   1, ""},
        {8,   8, "Tressli"},
        {9,   8, "Tresslin"},
        {100, 8, "Tresslin"},
    };
    for (auto fn : {&GetToolbarText, &GetDescription}) {
        for (const Case& c : cases) {
            WCHAR buffer[128];
            // The filler makes a write beyond the given size visible at buffer[c.size]; the
            // largest size, 100, still lies inside the array.
            for (WCHAR& ch : buffer)
                ch = '#';
            EXPECT_EQ(fn(buffer, c.size), c.result) << c.size;
            EXPECT_EQ(CString(buffer), U8(c.written)) << c.size;
            EXPECT_EQ(buffer[c.size], '#') << "wrote past the buffer";
        }
        WCHAR untouched[2] = {'#', '#'};
        // With size 0 there is no room even for the null, so nothing may be written.
        EXPECT_EQ(fn(untouched, 0), 0);
        EXPECT_EQ(untouched[0], '#');
    }
}

TEST(ExportsTest, CreateAndDelete)
{
    COrvaneExtension* p = CreateExtensionObject();
    ASSERT_NE(p, nullptr);
    DeleteExtensionObject(p);
    // A null pointer is accepted and does nothing harmful.
    DeleteExtensionObject(nullptr);
#ifndef _WIN32
    EXPECT_EQ(GetToolbarBitmap(), nullptr); // no bitmaps without windows
#endif
}

TEST(ExtensionTest, NewObjectHoldsTheDefaults)
{
    ExtensionPtr obj = NewExtension();
    EXPECT_EQ(obj->m_nID, 0);
    EXPECT_EQ(SettingsOf(*obj), DefaultSettings());
    EXPECT_EQ(obj->m_nCurrentBreakpoint, -1);
    EXPECT_TRUE(obj->m_arrPublishFolders.IsEmpty());
    // The default entry repeats the default font size as text, under the key of the breakpoint
    // that is current at the start.
    ASSERT_EQ(obj->m_mapBreakpoints.GetCount(), 1);
    CString value;
    EXPECT_TRUE(obj->m_mapBreakpoints.Lookup(_T("-1"), value));
    EXPECT_EQ(value, _T("10"));
}

TEST(ExtensionTest, SampleMenu)
{
    ExtensionPtr obj = NewExtension();
    const CMenuItemArray& items = obj->m_arrItems;
    EXPECT_EQ(Texts(items), _T("HOME,BLOG,WORK,ABOUT"));
    EXPECT_TRUE(items[0].m_arrChildren.IsEmpty());
    EXPECT_TRUE(items[3].m_arrChildren.IsEmpty());
    EXPECT_EQ(Texts(items[1].m_arrChildren), _T("Design,HTML,CSS,JavaScript"));
    EXPECT_EQ(Texts(items[2].m_arrChildren), _T("Web Design,Typography,Applications"));
    int count = 0;
    for (int i = 0; i < items.GetSize(); ++i) {
        const CMenuItem& top = items[i];
        ++count;
        EXPECT_EQ(top.m_bExpanded, 1);
        for (int j = 0; j < top.m_arrChildren.GetSize(); ++j) {
            const CMenuItem& second = top.m_arrChildren[j];
            ++count;
            EXPECT_EQ(Texts(second.m_arrChildren), _T("Sub Menu 1,Sub Menu 2,Sub Menu 3"));
            for (int k = 0; k < 3; ++k) {
                const CMenuItem& third = second.m_arrChildren[k];
                ++count;
                EXPECT_TRUE(third.m_arrChildren.IsEmpty());
                EXPECT_TRUE(third.m_strURL.IsEmpty() && third.m_strTarget.IsEmpty() && third.m_strIcon.IsEmpty() &&
                            third.m_strTextCopy.IsEmpty());
                EXPECT_EQ(third.m_bExpanded, 1);
            }
        }
    }
    // 4 top items, 4 + 3 = 7 on the second level and 7 * 3 = 21 on the third make 32.
    EXPECT_EQ(count, 32);
}

TEST(ExtensionTest, SetDefaultsAppendsTheSampleMenuAgain)
{
    ExtensionPtr obj = NewExtension();
    // Values away from the defaults, so that the comparison after the call shows a real reset.
    obj->m_nFontSize = 30;
    obj->m_strFontName = _T("Verdana");
    obj->m_clrTextHover = 0x123456;
    obj->m_nReserved3 = 5;
    obj->m_nID = 7;
    obj->SetDefaults();
    // Settings are reset but items are added to those present. Code that wants the bare sample
    // menu has to empty m_arrItems before the call.
    EXPECT_EQ(Texts(obj->m_arrItems), _T("HOME,BLOG,WORK,ABOUT,HOME,BLOG,WORK,ABOUT"));
    EXPECT_EQ(SettingsOf(*obj), DefaultSettings());
    EXPECT_EQ(obj->m_nID, 0);
}

TEST(ExtensionTest, TrivialOperations)
{
    ExtensionPtr obj = NewExtension();
    EXPECT_EQ(obj->GetVersion(), 10);
    EXPECT_EQ(obj->UseDIV(), 1);
    EXPECT_EQ(obj->GetDisplayMode(), 1);
    EXPECT_EQ(obj->IncludePngFix(), 0);
    EXPECT_EQ(obj->GetAssetCount(), 0);
    for (CString s : {obj->GetBeginOfBodyHTML(), obj->GetBkColor(), obj->GetBkImage(), obj->GetEndOfBodyHTML(),
                      obj->GetHeaderHtml(), obj->GetStartofPageHTML(), obj->GetUniqueName(), obj->GetTheme()})
        EXPECT_TRUE(s.IsEmpty());

    // The record serves as a snapshot: the five setters below must leave what is stored unchanged.
    Bytes before = Store(*obj);
    obj->SetAssetFileName(0, _T("x"));
    obj->SetRootFolder(_T("x"));
    obj->SetSharedFolder(_T("x"));
    obj->SetStyleSheet(_T("x"));
    obj->SetUniqueName(_T("x"));
    EXPECT_EQ(Store(*obj), before);

    obj->SetID(42);
    EXPECT_EQ(obj->m_nID, 42);
    RECT r{1, 2, 300, 400};
    obj->Move(&r);
    EXPECT_EQ(obj->m_rcPosition.left, 1);
    EXPECT_EQ(obj->m_rcPosition.bottom, 400);
}

TEST(ExtensionTest, SetPublishFoldersReplacesTheTable)
{
    ExtensionPtr obj = NewExtension();
    EXPECT_EQ(obj->m_arrPublishFolders.GetSize(), 0);
    CStringArray first;
    first.Add(_T("pdf|files"));
    first.Add(_T("zip|downloads"));
    obj->SetPublishFolders(first);
    CStringArray second;
    second.Add(_T("doc|docs"));
    // The second call replaces the two entries of the first instead of adding to them.
    obj->SetPublishFolders(second);
    ASSERT_EQ(obj->m_arrPublishFolders.GetSize(), 1);
    EXPECT_EQ(obj->m_arrPublishFolders[0], _T("doc|docs"));
    // Changing the caller's array afterwards must not reach the object, which keeps its own copy.
    second.ElementAt(0) = _T("changed");
    EXPECT_EQ(obj->m_arrPublishFolders[0], _T("doc|docs"));
}
