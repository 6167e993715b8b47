// CArray<TYPE, ARG_TYPE>: a growable array that owns its elements by value.
// Every index is checked: one outside the array raises CInvalidArgException.
#pragma once

#include "framework/base/Allocator.h"
#include "framework/base/String.h"

#include <atomic>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

// Arrays of an element type that specialises this to true move the change
// count below. A tree of such arrays (an item holding its children by value)
// can then be indexed once and trusted while the count stands still: a count
// per array would not do, since a child array cannot tell its parent that it
// changed.
template <class TYPE>
struct CArrayCountsChanges : std::false_type {
};

// One count for every counting array of the process, moved after each
// operation that can change an array's size, its storage or the subtree of an
// element (SetSize, SetAt, Add, InsertAt, RemoveAt, RemoveAll, Copy,
// assignment, Reserve), also when it ends in an exception. Changes through a
// reference to an element reach the count only through the element's own
// arrays, which is all an index of the tree's shape needs. Moved with a plain
// load and store, no locked instruction: a lost update between two threads
// still leaves the count different from what an index recorded before both.
FW_API extern std::atomic<uint64_t> g_nArrayChanges;

inline uint64_t AfxGetArrayChangeCount()
{
    return g_nArrayChanges.load(std::memory_order_acquire);
}

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray {
    // Moves the change count when it goes, however the operation ends.
    struct ChangeNote {
        ChangeNote() = default;
        ChangeNote(const ChangeNote&) = delete;
        ChangeNote& operator=(const ChangeNote&) = delete;
        ~ChangeNote()
        {
            if constexpr (CArrayCountsChanges<TYPE>::value)
                g_nArrayChanges.store(g_nArrayChanges.load(std::memory_order_relaxed) + 1, std::memory_order_release);
        }
    };

public:
    CArray() = default;
    CArray(const CArray&) = default;
    CArray(CArray&&) noexcept = default;
    CArray& operator=(const CArray& src)
    {
        ChangeNote note;
        m_items = src.m_items;
        return *this;
    }
    CArray& operator=(CArray&& src) noexcept
    {
        ChangeNote note;
        m_items = std::move(src.m_items);
        return *this;
    }

    int GetSize() const { return static_cast<int>(m_items.size()); }
    int GetCount() const { return GetSize(); }
    bool IsEmpty() const { return m_items.empty(); }
    int GetUpperBound() const { return GetSize() - 1; }

    // Growing appends default-constructed elements; shrinking destroys the
    // elements past the new size; a size of 0 frees the storage.
    void SetSize(int nNewSize)
    {
        ChangeNote note;
        if (nNewSize < 0)
            AfxThrowInvalidArgException();
        if (nNewSize == 0) {
            RemoveAll();
            return;
        }
        m_items.resize(static_cast<size_t>(nNewSize));
    }

    const TYPE& GetAt(int i) const { return m_items[Checked(i)]; }
    TYPE& ElementAt(int i) { return m_items[Checked(i)]; }
    const TYPE& operator[](int i) const { return GetAt(i); }
    TYPE& operator[](int i) { return ElementAt(i); }
    void SetAt(int i, ARG_TYPE newElement)
    {
        ChangeNote note;
        m_items[Checked(i)] = newElement;
    }
    const TYPE* GetData() const { return m_items.data(); }
    TYPE* GetData() { return m_items.data(); }

    // Appends a copy of newElement (which may be an element of this array);
    // returns its index.
    int Add(ARG_TYPE newElement)
    {
        ChangeNote note;
        if (Contains(&newElement)) {
            TYPE copy(newElement);
            m_items.emplace_back();
            m_items.back() = std::move(copy);
        } else {
            m_items.emplace_back();
            m_items.back() = newElement;
        }
        return GetUpperBound();
    }

    void InsertAt(int nIndex, ARG_TYPE newElement)
    {
        ChangeNote note;
        if (nIndex < 0 || nIndex > GetSize())
            AfxThrowInvalidArgException();
        TYPE copy(newElement);
        m_items.insert(m_items.begin() + nIndex, std::move(copy));
    }

    void RemoveAt(int nIndex, int nCount = 1)
    {
        ChangeNote note;
        if (nIndex < 0 || nCount < 0 || nCount > GetSize() - nIndex)
            AfxThrowInvalidArgException();
        m_items.erase(m_items.begin() + nIndex, m_items.begin() + nIndex + nCount);
    }

    // Destroys every element and frees the storage.
    void RemoveAll()
    {
        ChangeNote note;
        std::vector<TYPE, FwAllocator<TYPE>>().swap(m_items);
    }

    void Copy(const CArray& src)
    {
        ChangeNote note;
        if (&src != this)
            m_items = src.m_items;
    }

    void Reserve(int n)
    {
        ChangeNote note;
        if (n > 0)
            m_items.reserve(static_cast<size_t>(n));
    }

private:
    size_t Checked(int i) const
    {
        if (i < 0 || i >= GetSize())
            AfxThrowInvalidArgException();
        return static_cast<size_t>(i);
    }

    template <class P>
    bool Contains(const P* p) const
    {
        if constexpr (std::is_same_v<std::remove_cv_t<P>, TYPE>) {
            return !m_items.empty() && p >= m_items.data() && p < m_items.data() + m_items.size();
        } else {
            return false;
        }
    }

    std::vector<TYPE, FwAllocator<TYPE>> m_items;
};

class CStringArray : public CArray<CString, const CString&> {
};
