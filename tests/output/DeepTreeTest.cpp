// The deepest tree a record may hold walked by every recursive operation on a
// thread with the stack a Windows host gives its user-interface thread.
#include "ExtensionPtr.h"
#include "TestUtil.h"

#include "extension/OrvaneExtension.h"
#include "model/ItemArchive.h"

#include <cstdio>
#include <memory>

namespace {

struct Work {
    int htmlLines = 0;
    int count = 0;
    CString lastURL;
    bool done = false;
};

void WalkDeepTree(void* p)
{
    auto* w = static_cast<Work*>(p);
    ExtensionPtr obj = NewExtension();
    obj->m_arrItems.RemoveAll();
    obj->m_arrItems.SetSize(1);
    CMenuItem* at = &obj->m_arrItems.ElementAt(0);
    for (int level = 1; level < kMaxItemNesting; ++level) {
        at->m_strText = _T("level");
        at->m_arrChildren.SetSize(1);
        at = &at->m_arrChildren.ElementAt(0);
    }
    at->m_strURL = _T("file://missing\\deep.pdf");

    CString html = obj->GetHtml(_T(""));
    w->htmlLines = html.Replace(_T("\r\n"), _T("\n"));
    w->count = obj->GetURLCount();
    w->lastURL = obj->GetURL(w->count - 1);
    obj->SetURL(0, _T("index.html"));
    obj->CopyFiles(_T("deep-tree-out/"), _T("")); // the linked file is missing: nothing is copied
    CStringArray resources;
    obj->IncludeResource(resources);
    obj->GetBreakPointCSS(0, 0, -1, 0);
    w->done = true;
}

} // namespace

TEST(DeepTreeTest, EveryWalkFitsInAOneMegabyteStack)
{
    Work work;
    RunWithStack(1 << 20, WalkDeepTree, &work);
    ASSERT_TRUE(work.done);
    // Per level: the list item, its anchor line and the nested list's two
    // lines plus the closing line; the leaf is one line; the frame four.
    EXPECT_GT(work.htmlLines, 4 * kMaxItemNesting);
    EXPECT_EQ(work.count, kMaxItemNesting);
    EXPECT_EQ(work.lastURL, _T("file://missing\\deep.pdf"));
}
