// The pools behind the framework's strings and arrays: blocks of every size
// class and across the largest pooled size keep their contents, and blocks
// move between threads.
#include "framework/base/Allocator.h"
#include "framework/base/Array.h"
#include "framework/base/String.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Runs fn on a thread of its own, whose pool starts empty.
template <class F>
void OnNewThread(F fn)
{
    std::thread thread(fn);
    thread.join();
}

CString Pattern(int length)
{
    CString text;
    for (int i = 0; i < length; ++i)
        text += static_cast<WCHAR>('a' + (i * 7 + length) % 26);
    return text;
}

} // namespace

// Every length from empty to past the largest pooled block: each string is
// made, copied, grown by one and shrunk again, all alive at once, and each
// keeps its own text.
TEST(PoolTest, EverySizeKeepsItsText)
{
    const int kLongest = static_cast<int>(kPoolMaxBytes / sizeof(WCHAR)) + 40;
    std::vector<CString> texts;
    std::vector<CString> copies;
    for (int n = 0; n <= kLongest; ++n) {
        texts.push_back(Pattern(n));
        copies.push_back(texts.back());
        copies.back() += _T("!");
    }
    for (int n = 0; n <= kLongest; ++n) {
        ASSERT_EQ(texts[static_cast<size_t>(n)], Pattern(n)) << n;
        ASSERT_EQ(copies[static_cast<size_t>(n)], Pattern(n) + _T("!")) << n;
        copies[static_cast<size_t>(n)] = copies[static_cast<size_t>(n)].Left(n);
        ASSERT_EQ(copies[static_cast<size_t>(n)], texts[static_cast<size_t>(n)]) << n;
    }
    CArray<int> numbers;
    for (int i = 0; i < 1000; ++i) // from a pooled block to a heap one
        numbers.Add(i * 3);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(numbers[i], i * 3);
}

// Strings made on one thread are changed and freed on another; a thread that
// ends leaves its free blocks to the next, which then needs no new chunk.
TEST(PoolTest, BlocksCrossThreadsAndOutliveThem)
{
    std::vector<CString> made;
    OnNewThread([&] {
        for (int i = 0; i < 2000; ++i)
            made.emplace_back(WCHAR('a' + i % 26), 20 + i % 300);
    });
    for (int i = 0; i < 2000; ++i) {
        CString& text = made[static_cast<size_t>(i)];
        text.MakeUpper(); // in place
        const CString grown = text + _T("!");
        ASSERT_EQ(grown.GetLength(), 21 + i % 300);
        ASSERT_EQ(grown[0], WCHAR('A' + i % 26));
    }
    OnNewThread([&] { made.clear(); }); // freed on a third thread, which ends
    EXPECT_TRUE(made.empty());
#if !defined(_WIN32) // where an ending thread keeps its free blocks (Allocator.cpp)
    const long long chunks = AfxGetPoolState().nChunks;
    OnNewThread([&] {
        std::vector<CString> again;
        for (int i = 0; i < 2000; ++i)
            again.emplace_back(WCHAR('a' + i % 26), 20 + i % 300);
    });
    EXPECT_EQ(AfxGetPoolState().nChunks, chunks);
#endif
}

// Strings cut from an arena behave as any other: changed in place, appended
// to past their block, moved, copied, and freed on other threads. Each
// chunk goes back to the heap with its last block, whichever thread frees
// it, and the blocks taken and given back by all the threads add up.
TEST(PoolTest, ArenaBlocksAreOrdinaryBlocks)
{
    if (!AfxGetPoolState().bPooling)
        GTEST_SKIP() << "no pools, no arenas";
    const AfxPoolState before = AfxGetPoolState();
    std::vector<CString> texts;
    long long nMade = 0;
    OnNewThread([&] {
        CArenaScope arena;
        for (int i = 0; i < 300; ++i)
            texts.push_back(Pattern(8 + i % 200));
        nMade = AfxGetPoolState().nBlocksInUse;
    });
    EXPECT_GE(AfxGetPoolState().nArenaChunks - before.nArenaChunks, 2); // 300 texts of 16 to 414 bytes
    long long nFreedThere = 0;
    {
        texts[0].MakeUpper();
        texts[1] += Pattern(600); // outgrows its block
        CString copy = texts[3];
        texts[3].SetAt(0, 'Z');
        CString moved = std::move(texts[2]);
        OnNewThread([&] {
            texts.erase(texts.begin() + 4, texts.end());
            {
                CString gone = std::move(moved);
                EXPECT_EQ(gone, Pattern(10));
            }
            nFreedThere = AfxGetPoolState().nBlocksInUse;
        });
        EXPECT_EQ(texts[0], Pattern(8).MakeUpper());
        EXPECT_EQ(texts[1], Pattern(9) + Pattern(600));
        EXPECT_EQ(copy, Pattern(11));
        EXPECT_EQ(texts[3][0], WCHAR('Z'));
        EXPECT_EQ(texts[3].Mid(1), Pattern(11).Mid(1));
        std::vector<CString>().swap(texts);
    }
    EXPECT_EQ(AfxGetPoolState().nArenaChunks, before.nArenaChunks);
    const long long nHere = AfxGetPoolState().nBlocksInUse - before.nBlocksInUse;
    EXPECT_EQ(nMade + nFreedThere + nHere, 0) << "blocks taken and given back on the three threads";
}

// One block that lives on keeps its chunk, and only its chunk; scopes nest,
// and outside them blocks come from the pools again.
TEST(PoolTest, ArenaChunkLivesWithItsLastBlock)
{
    if (!AfxGetPoolState().bPooling)
        GTEST_SKIP() << "no pools, no arenas";
    const long long chunks = AfxGetPoolState().nArenaChunks;
    CString kept;
    {
        CArenaScope outer;
        std::vector<CString> texts;
        {
            CArenaScope inner;
            CArenaScope closed(false);
            for (int i = 0; i < 100; ++i)
                texts.emplace_back(WCHAR('a' + i % 26), 40);
        }
        EXPECT_EQ(AfxGetPoolState().nArenaChunks, chunks + 1);
        kept = std::move(texts[50]);
    }
    EXPECT_EQ(AfxGetPoolState().nArenaChunks, chunks + 1);
    const CString pooled(WCHAR('p'), 40);
    EXPECT_EQ(AfxGetPoolState().nArenaChunks, chunks + 1);
    EXPECT_EQ(kept, CString(WCHAR('a' + 50 % 26), 40));
    {
        CString gone = std::move(kept);
    }
    EXPECT_EQ(AfxGetPoolState().nArenaChunks, chunks);
}
