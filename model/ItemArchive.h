// The array record of menu items: a count, then that many item records.
// Loading checks the count against the bytes that remain before it allocates,
// and item records nested deeper than kMaxItemNesting are refused, so that a
// crafted record can neither exhaust memory nor the stack.
#pragma once

#include "framework/base/Archive.h"
#include "framework/base/Array.h"

#include <climits>

constexpr int kMaxItemNesting = 1000;

// Counts one level of item nesting while it lives; past kMaxItemNesting it
// raises CArchiveException(badFormat).
class ItemNesting {
public:
    explicit ItemNesting(CArchive& ar) : m_ar(ar)
    {
        if (++m_ar.Nesting() > kMaxItemNesting) {
            --m_ar.Nesting();
            AfxThrowArchiveException(CArchiveException::badFormat, m_ar.GetPosition());
        }
    }
    ~ItemNesting() { --m_ar.Nesting(); }
    ItemNesting(const ItemNesting&) = delete;
    ItemNesting& operator=(const ItemNesting&) = delete;

private:
    CArchive& m_ar;
};

// ITEM provides Serialize(CArchive&) and kMinRecordBytes, the size of its
// smallest possible record.
template <class ITEM>
void SerializeItems(CArchive& ar, CArray<ITEM, ITEM&>& items)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<uint64_t>(items.GetSize()));
        for (int i = 0; i < items.GetSize(); ++i)
            items.ElementAt(i).Serialize(ar);
        return;
    }
    uint64_t count = ar.ReadCount();
    if (count > ar.GetRemaining() / ITEM::kMinRecordBytes)
        ar.ThrowEndOfFile(); // the data cannot hold that many items
    if (count > static_cast<uint64_t>(INT_MAX))
        AfxThrowArchiveException(CArchiveException::badFormat, ar.GetPosition());
    items.SetSize(static_cast<int>(count));
    for (int i = 0; i < items.GetSize(); ++i)
        items.ElementAt(i).Serialize(ar);
}
