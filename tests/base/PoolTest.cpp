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
