#include "framework/base/Map.h"

#include <cstdint>

CMapStringToString::CMapStringToString(int)
{
}

BOOL CMapStringToString::Lookup(LPCWSTR key, CString& rValue) const
{
    auto it = m_index.find(CString(key));
    if (it == m_index.end())
        return FALSE;
    rValue = m_pairs[it->second].second;
    return TRUE;
}

size_t CMapStringToString::Insert(LPCWSTR key)
{
    CString k(key);
    auto it = m_index.find(k);
    if (it != m_index.end())
        return it->second;
    m_pairs.emplace_back(k, CString());
    try {
        m_index.emplace(std::move(k), m_pairs.size() - 1);
    } catch (...) {
        m_pairs.pop_back();
        throw;
    }
    return m_pairs.size() - 1;
}

void CMapStringToString::SetAt(LPCWSTR key, LPCWSTR newValue)
{
    CString value(newValue);
    m_pairs[Insert(key)].second = std::move(value);
}

CString& CMapStringToString::operator[](LPCWSTR key)
{
    return m_pairs[Insert(key)].second;
}

BOOL CMapStringToString::RemoveKey(LPCWSTR key)
{
    auto it = m_index.find(CString(key));
    if (it == m_index.end())
        return FALSE;
    size_t i = it->second;
    m_index.erase(it);
    if (i + 1 != m_pairs.size()) {
        // Keep the others in order: shift down and renumber.
        m_pairs.erase(m_pairs.begin() + static_cast<std::ptrdiff_t>(i));
        for (size_t j = i; j < m_pairs.size(); ++j)
            m_index[m_pairs[j].first] = j;
    } else {
        m_pairs.pop_back();
    }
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
    rNextPosition = i < m_pairs.size() ? reinterpret_cast<POSITION>(static_cast<uintptr_t>(i + 1)) : nullptr;
}
