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

// Whether the allocation being made is the one to fail.
bool FailsNow(size_t n) noexcept
{
    if (g_nFailAt && ++g_nCount == g_nFailAt) {
        g_nFailedBytes = n;
        return true;
    }
    return false;
}

void* Counted(void* p) noexcept
{
    if (p) {
        ++g_nLive;
        g_nLiveBytes += malloc_usable_size(p);
        if (g_nLiveBytes > g_nPeakBytes)
            g_nPeakBytes = g_nLiveBytes;
    }
    return p;
}

void* Allocate(size_t n) noexcept
{
    return FailsNow(n) ? nullptr : Counted(std::malloc(n ? n : 1));
}

// The pools' chunks, aligned to their size.
void* AllocateAligned(size_t n, size_t alignment) noexcept
{
    return FailsNow(n) ? nullptr : Counted(std::aligned_alloc(alignment, (n + alignment - 1) / alignment * alignment));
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
void* operator new(size_t n, std::align_val_t alignment)
{
    if (void* p = operator new(n, alignment, std::nothrow))
        return p;
    throw std::bad_alloc();
}
void* operator new(size_t n, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return AllocateAligned(n, static_cast<size_t>(alignment));
}
void operator delete(void* p, std::align_val_t) noexcept
{
    Free(p);
}
void operator delete(void* p, size_t, std::align_val_t) noexcept
{
    Free(p);
}
