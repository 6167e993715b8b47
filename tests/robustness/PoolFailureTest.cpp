// The framework's pools over the failing heap: a chunk that cannot be had
// raises CMemoryException and leaks nothing.
#include "ExtensionPtr.h"
#include "FailingHeap.h"
#include "TestUtil.h"

#include "extension/OrvaneExtension.h"
#include "framework/base/Exceptions.h"

#include <thread>
#include <vector>

namespace {

// A record big enough to need many chunks: items of every odd text length
// from 1 to 399 code units, each with a few children.
Bytes LargeRecord()
{
    ExtensionPtr obj = NewExtension();
    obj->m_arrItems.RemoveAll();
    for (int i = 0; i < 1000; ++i) {
        CMenuItem item;
        item.m_strText = CString(WCHAR('a' + i % 26), 1 + i % 200 * 2);
        item.m_strURL.Format(_T("page-%d.html"), i);
        for (int j = 0; j < i % 5; ++j) {
            CMenuItem child;
            child.m_strText = CString(WCHAR('A' + j), 9 + j * 40);
            item.m_arrChildren.Add(child);
        }
        obj->m_arrItems.Add(item);
    }
    return Store(*obj);
}

// Runs fn on a thread of its own, whose pool starts empty.
template <class F>
void OnNewThread(F fn)
{
    std::thread thread(fn);
    thread.join();
}

} // namespace

TEST(PoolFailureTest, PoolsAreOn)
{
    EXPECT_TRUE(AfxGetPoolState().bPooling);
}

// The k-th heap allocation fails, for every k until the load succeeds; the
// heap's allocations are the chunks of the arena that the load cuts its
// blocks from and the blocks too large to pool. Each time: CMemoryException,
// the thread's blocks all given back, no arena chunk and no heap block alive
// but the chunks the pools keep, the object still usable. After each try a
// loaded copy is kept, whose arena chunks stay alive beside the next try's.
TEST(PoolFailureTest, LoadingWhileChunksFail)
{
    const Bytes record = LargeRecord();
    std::vector<ExtensionPtr> held;
    auto holdACopy = [&] {
        held.push_back(NewExtension());
        Load(record, *held.back());
    };
    holdACopy(); // takes up the blocks that making the record left
    long chunkFailures = 0;
    for (long k = 1;; ++k) {
        const long liveBefore = g_nLive;
        bool failed = false;
        const AfxPoolState before = AfxGetPoolState();
        {
            ExtensionPtr obj = NewExtension();
            g_nCount = 0;
            g_nFailAt = k;
            try {
                Load(record, *obj);
            } catch (CMemoryException&) {
                failed = true;
            }
            g_nFailAt = 0;
            if (failed) {
                Load(record, *obj);
                ASSERT_EQ(Store(*obj), record) << "allocation " << k << ": the object does not load afterwards";
            }
        }
        ASSERT_EQ(AfxGetPoolState().nBlocksInUse, before.nBlocksInUse) << "allocation " << k << ": pooled blocks leaked";
        ASSERT_EQ(AfxGetPoolState().nArenaChunks, before.nArenaChunks) << "allocation " << k << ": arena chunks leaked";
        const long long chunks = AfxGetPoolState().nChunks - before.nChunks;
        ASSERT_EQ(g_nLive - liveBefore, chunks) << "allocation " << k << ": heap blocks leaked";
        if (!failed)
            break;
        if (g_nFailedBytes == kPoolChunkBytes) // a pool's chunk or an arena's
            ++chunkFailures;
        holdACopy();
    }
    EXPECT_GE(chunkFailures, 10); // the walk went through the chunk refills
}

// The first pooled allocation of a new thread needs a chunk: when the heap
// has none, the string is not made, and the next try succeeds.
TEST(PoolFailureTest, FirstChunkOfAThreadFails)
{
    OnNewThread([] {
        const AfxPoolState before = AfxGetPoolState();
        EXPECT_EQ(before.nBlocksInUse, 0);
        // A size class no other test here uses, so that no free block of an
        // ended thread serves it.
        const int length = 500;
        g_nCount = 0;
        g_nFailAt = 1;
        EXPECT_THROW(CString(WCHAR('x'), length), CMemoryException);
        g_nFailAt = 0;
        EXPECT_EQ(AfxGetPoolState().nBlocksInUse, 0);
        {
            CString text(WCHAR('x'), length);
            EXPECT_EQ(text.GetLength(), length);
            EXPECT_EQ(AfxGetPoolState().nBlocksInUse, 1);
        }
        EXPECT_EQ(AfxGetPoolState().nBlocksInUse, 0);
        EXPECT_EQ(AfxGetPoolState().nChunks, before.nChunks + 1);
    });
}

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer a free pooled block, and the part of a block past the
// size asked for, are unaddressable, as a heap block's would be.
TEST(PoolFailureTest, SanitizerSeesFreedAndOverrunBlocks)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            const WCHAR* p = nullptr;
            {
                CString text(WCHAR('x'), 40);
                p = text.GetString();
            }
            volatile WCHAR c = p[0];
            (void)c;
        },
        "use-after-poison");
    EXPECT_DEATH(
        {
            CString text(WCHAR('x'), 40); // 82 bytes in a block of 96
            volatile WCHAR c = text.GetString()[44];
            (void)c;
        },
        "use-after-poison");
}

// The same for an arena's blocks, small and large, while their chunk lives
// on for a block beside them.
TEST(PoolFailureTest, SanitizerSeesFreedAndOverrunArenaBlocks)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int length : {40, 2000}) {
        EXPECT_DEATH(
            {
                CArenaScope arena;
                CString kept(WCHAR('k'), length);
                const WCHAR* p = nullptr;
                {
                    CString text(WCHAR('x'), length);
                    p = text.GetString();
                }
                volatile WCHAR c = p[0];
                (void)c;
            },
            "use-after-poison")
            << length;
        EXPECT_DEATH(
            {
                CArenaScope arena;
                CString text(WCHAR('x'), length);
                volatile WCHAR c = text.GetString()[length + 1];
                (void)c;
            },
            "use-after-poison")
            << length;
    }
}
#endif
