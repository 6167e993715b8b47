// CMapStringToString: text keys (compared exactly) to text values.
// Iteration runs in the order the keys were first set, which keeps stored
// records reproducible; callers must not rely on any order.
#pragma once

#include "framework/base/Allocator.h"
#include "framework/base/String.h"

#include <unordered_map>
#include <utility>
#include <vector>

class FW_API CMapStringToString {
public:
    // The block size is the allocation unit of the original container; it is
    // accepted for compatibility and has no effect on behaviour.
    explicit CMapStringToString(int nBlockSize = 10);

    int GetCount() const { return static_cast<int>(m_pairs.size()); }
    int GetSize() const { return GetCount(); }
    bool IsEmpty() const { return m_pairs.empty(); }

    // Finds the value of key; returns FALSE and leaves rValue alone when absent.
    BOOL Lookup(LPCWSTR key, CString& rValue) const;
    // Sets or replaces the value of key.
    void SetAt(LPCWSTR key, LPCWSTR newValue);
    // The value of key, inserted empty when absent.
    CString& operator[](LPCWSTR key);
    BOOL RemoveKey(LPCWSTR key);
    void RemoveAll();

    // Iteration: pos = GetStartPosition(); while (pos) GetNextAssoc(pos, k, v);
    POSITION GetStartPosition() const;
    void GetNextAssoc(POSITION& rNextPosition, CString& rKey, CString& rValue) const;

private:
    using Pair = std::pair<CString, CString>;
    using Index = std::unordered_map<CString, size_t, std::hash<CString>, std::equal_to<CString>,
                                     FwAllocator<std::pair<const CString, size_t>>>;

    // Small maps (most hold one to three pairs) are searched in order; the
    // hash index is built once a map outgrows kLinearLimit pairs.
    static constexpr size_t kLinearLimit = 8;

    size_t Find(CString::View key) const;
    size_t Insert(LPCWSTR key);
    void Reindex(size_t from);

    std::vector<Pair, FwAllocator<Pair>> m_pairs;
    Index m_index; // empty while the map is small
};
