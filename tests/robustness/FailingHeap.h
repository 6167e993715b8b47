// The heap of the robustness tests (FailingHeap.cpp): the k-th allocation
// after arming fails, and the blocks alive are counted. Linux only.
#pragma once

#include <cstddef>

extern long g_nFailAt;        // 0: never fail
extern long g_nCount;         // allocations since arming
extern size_t g_nFailedBytes; // the size of the allocation made to fail
extern long g_nLive;          // blocks allocated and not freed
extern size_t g_nLiveBytes;
extern size_t g_nPeakBytes;
