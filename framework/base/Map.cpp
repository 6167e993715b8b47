/*
 * Keeps the pairs in a vector in insertion order and, for larger maps, a hash index from key to
 * vector position. Lookups, insertions and removals all go through Find, which uses the index
 * whenever it is not empty. A filled index must therefore cover every pair with its current
 * position.
 */
#include "framework/base/Map.h"

#include <cstdint>

namespace {

constexpr size_t kNotFound = static_cast<size_t>(-1);

CString::View ViewOf(LPCWSTR key)
{
    return key ? CString::View(key) : CString::View();
}

} // namespace

CMapStringToString::CMapStringToString(int)
{
}

size_t CMapStringToString::Find(CString::View key) const
{
    if (m_index.empty()) {
        for (size_t i = 0; i < m_pairs.size(); ++i) {
            if (m_pairs[i].first.view() == key)
                return i;
        }
        return kNotFound;
    }
    auto it = m_index.find(CString(key));
    return it == m_index.end() ? kNotFound : it->second;
}

void CMapStringToString::Reindex(size_t from)
{
    for (size_t i = from; i < m_pairs.size(); ++i)
        m_index[m_pairs[i].first] = i;
}

BOOL CMapStringToString::Lookup(LPCWSTR key, CString& rValue) const
{
    size_t i = Find(ViewOf(key));
    if (i == kNotFound)
        return FALSE;
    rValue = m_pairs[i].second;
    return TRUE;
}

size_t CMapStringToString::Insert(LPCWSTR key)
{
    size_t found = Find(ViewOf(key));
    if (found != kNotFound)
        return found;
    if (m_pairs.empty())
        m_pairs.reserve(4);
    // The ninth pair is the first to exceed kLinearLimit and builds the whole index; later ones
    // add a single entry.
    m_pairs.emplace_back(CString(key), CString());
    try {
        if (!m_index.empty())
            m_index.emplace(m_pairs.back().first, m_pairs.size() - 1);
        else if (m_pairs.size() > kLinearLimit)
            Reindex(0);
    } catch (...) {
        // A partly filled index would hide pairs from Find. An empty one is correct at any size,
        // and the next new key rebuilds it.
        m_index.clear();
        m_pairs.pop_back();
        throw;
    }
    return m_pairs.size() - 1;
}

void CMapStringToString::SetAt(LPCWSTR key, LPCWSTR newValue)
{
    // Copied first, so that a failing copy adds no key and newValue may point into a string that
    // Insert moves.
    CString value(newValue);
    m_pairs[Insert(key)].second = std::move(value);
}

CString& CMapStringToString::operator[](LPCWSTR key)
{
    // The reference lasts only until an insertion or removal moves the pairs.
    return m_pairs[Insert(key)].second;
}

BOOL CMapStringToString::RemoveKey(LPCWSTR key)
{
    size_t i = Find(ViewOf(key));
    if (i == kNotFound)
        return FALSE;
    if (!m_index.empty())
        m_index.erase(m_pairs[i].first);
    // Keep the others in order: shift down and renumber.
    m_pairs.erase(m_pairs.begin() + static_cast<std::ptrdiff_t>(i));
    // Removing pair 2 of 0 to 9 moves 3 to 9 down to 2 to 8, so numbering restarts at 2.
    if (!m_index.empty())
        Reindex(i);
    return TRUE;
}

void CMapStringToString::RemoveAll()
{
    m_index.clear();
    m_pairs.clear();
}

// A position is the index of the next pair plus one, so that 0 ends the walk.
POSITION CMapStringToString::GetStartPosition() const
{
    return m_pairs.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<uintptr_t>(1));
}

void CMapStringToString::GetNextAssoc(POSITION& rNextPosition, CString& rKey, CString& rValue) const
{
    size_t i = reinterpret_cast<uintptr_t>(rNextPosition);
    if (i == 0 || i > m_pairs.size())
        AfxThrowInvalidArgException();
    rKey = m_pairs[i - 1].first;
    rValue = m_pairs[i - 1].second;
    // With three pairs the position runs 1, 2, 3, then null.
    rNextPosition = i < m_pairs.size() ? reinterpret_cast<POSITION>(static_cast<uintptr_t>(i + 1)) : nullptr;
}
