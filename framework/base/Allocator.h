// The allocator of every framework container: a failed allocation raises
// CMemoryException instead of std::bad_alloc, so the module's callers see the
// framework's exception whatever container ran out of memory.
#pragma once

#include "framework/base/Exceptions.h"

#include <cstddef>
#include <new>

template <class T>
struct FwAllocator {
    using value_type = T;

    FwAllocator() noexcept = default;
    template <class U>
    FwAllocator(const FwAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t n)
    {
        if (n > static_cast<std::size_t>(-1) / sizeof(T))
            AfxThrowMemoryException();
        void* p = ::operator new(n * sizeof(T), std::nothrow);
        if (!p)
            AfxThrowMemoryException();
        return static_cast<T*>(p);
    }

    void deallocate(T* p, std::size_t) noexcept { ::operator delete(p); }

    template <class U>
    bool operator==(const FwAllocator<U>&) const noexcept
    {
        return true;
    }
};
