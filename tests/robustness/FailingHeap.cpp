// The global operator new of a robustness test executable: it replaces the one
// the framework and the module use (ELF symbol interposition), counts the
// blocks alive and fails the allocation a test asks for.
#include "FailingHeap.h"

#include <malloc.h>

#include <cstdlib>
#include <new>

long g_nFailAt = 0;
long g_nCount = 0;
size_t g_nFailedBytes = 0;
long g_nLive = 0;
size_t g_nLiveBytes = 0;
size_t g_nPeakBytes = 0;

namespace {

void* Allocate(size_t n) noexcept
{
    if (g_nFailAt && ++g_nCount == g_nFailAt) {
        g_nFailedBytes = n;
        return nullptr;
    }
    void* p = std::malloc(n ? n : 1);
    if (p) {
        ++g_nLive;
        g_nLiveBytes += malloc_usable_size(p);
        if (g_nLiveBytes > g_nPeakBytes)
            g_nPeakBytes = g_nLiveBytes;
    }
    return p;
}

void Free(void* p) noexcept
{
    if (p) {
        --g_nLive;
        g_nLiveBytes -= malloc_usable_size(p);
        std::free(p);
    }
}

} // namespace

void* operator new(size_t n)
{
    if (void* p = Allocate(n))
        return p;
    throw std::bad_alloc();
}
void* operator new[](size_t n)
{
    return operator new(n);
}
void* operator new(size_t n, const std::nothrow_t&) noexcept
{
    return Allocate(n);
}
void* operator new[](size_t n, const std::nothrow_t&) noexcept
{
    return Allocate(n);
}
void operator delete(void* p) noexcept
{
    Free(p);
}
void operator delete[](void* p) noexcept
{
    Free(p);
}
void operator delete(void* p, size_t) noexcept
{
    Free(p);
}
void operator delete[](void* p, size_t) noexcept
{
    Free(p);
}
