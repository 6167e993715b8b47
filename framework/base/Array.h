// CArray<TYPE, ARG_TYPE>: a growable array that owns its elements by value.
// Every index is checked: one outside the array raises CInvalidArgException.
#pragma once

#include "framework/base/Allocator.h"
#include "framework/base/String.h"

#include <utility>
#include <vector>

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray {
public:
    CArray() = default;
    CArray(const CArray&) = default;
    CArray(CArray&&) noexcept = default;
    CArray& operator=(const CArray&) = default;
    CArray& operator=(CArray&&) noexcept = default;

    int GetSize() const { return static_cast<int>(m_items.size()); }
    int GetCount() const { return GetSize(); }
    bool IsEmpty() const { return m_items.empty(); }
    int GetUpperBound() const { return GetSize() - 1; }

    // Growing appends default-constructed elements; shrinking destroys the
    // elements past the new size; a size of 0 frees the storage.
    void SetSize(int nNewSize)
    {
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
    void SetAt(int i, ARG_TYPE newElement) { m_items[Checked(i)] = newElement; }
    const TYPE* GetData() const { return m_items.data(); }
    TYPE* GetData() { return m_items.data(); }

    // Appends a copy of newElement (which may be an element of this array);
    // returns its index.
    int Add(ARG_TYPE newElement)
    {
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
        if (nIndex < 0 || nIndex > GetSize())
            AfxThrowInvalidArgException();
        TYPE copy(newElement);
        m_items.insert(m_items.begin() + nIndex, std::move(copy));
    }

    void RemoveAt(int nIndex, int nCount = 1)
    {
        if (nIndex < 0 || nCount < 0 || nCount > GetSize() - nIndex)
            AfxThrowInvalidArgException();
        m_items.erase(m_items.begin() + nIndex, m_items.begin() + nIndex + nCount);
    }

    // Destroys every element and frees the storage.
    void RemoveAll() { std::vector<TYPE, FwAllocator<TYPE>>().swap(m_items); }

    void Copy(const CArray& src)
    {
        if (&src != this)
            m_items = src.m_items;
    }

    void Reserve(int n) { if (n > 0) m_items.reserve(static_cast<size_t>(n)); }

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
