// The item records. A menu item's record is its five texts (text, URL,
// target, icon, text copy) as strings, its expanded flag as an int32 and its
// children's array record; a clipboard item's is the same without the flag.
// An array record is a count, then that many item records.
// Loading checks the count against the bytes that remain before it allocates,
// and item records nested deeper than kMaxItemNesting are refused, so that a
// crafted record can neither exhaust memory nor the stack.
//
// Everything here is inline: the host tool writes and walks item records
// without linking the module.
#pragma once

#include "framework/base/Archive.h"
#include "framework/base/Array.h"
#include "framework/base/String.h"
#include "model/ItemTexts.h"
#include "model/MenuItem.h"

#include <climits>
#include <cstdint>
#include <tuple>
#include <type_traits>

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

// The five texts of an item record, in record order.
struct ItemTexts {
    CString& strText;
    CString& strURL;
    CString& strTarget;
    CString& strIcon;
    CString& strTextCopy;
};

inline void StoreItemTexts(CArchive& ar, const ItemTexts& texts)
{
    ar << texts.strText << texts.strURL << texts.strTarget << texts.strIcon << texts.strTextCopy;
}

inline void LoadItemTexts(CArchive& ar, const ItemTexts& texts)
{
    ar >> texts.strText >> texts.strURL >> texts.strTarget >> texts.strIcon >> texts.strTextCopy;
}

// The five texts of an item form (ItemTexts.h).
template <class ITEM>
void LoadItemTexts(CArchive& ar, ITEM& item)
{
    std::apply([&ar](auto&... text) { (ar >> ... >> text); }, ItemTextsOf(item));
}

// The writer of menu item records, for CMenuItem and for writers that hold
// no item objects (the host's JSON import): an array record is its count and
// then the count item records, which storeItems() stores; an item record is
// its head (the five texts and the expanded flag) and then its children's
// array record, stored inside one level of nesting.
template <class STORE_ITEMS>
void StoreItemArray(CArchive& ar, uint64_t count, STORE_ITEMS&& storeItems)
{
    ar.WriteCount(count);
    storeItems();
}

template <class TEXTS, class STORE_CHILDREN>
void StoreMenuItemRecord(CArchive& ar, const TEXTS& texts, int32_t nExpanded, STORE_CHILDREN&& storeChildren)
{
    ItemNesting nesting(ar);
    StoreItemTexts(ar, texts);
    ar << nExpanded;
    storeChildren();
}

// Reads past one array record of menu items, with the checks of loading.
inline void SkipMenuItemArray(CArchive& ar)
{
    uint64_t count = ar.ReadCount();
    if (count > ar.GetRemaining() / CMenuItem::kMinRecordBytes)
        ar.ThrowEndOfFile();
    CString text;
    for (uint64_t i = 0; i < count; ++i) {
        ItemNesting nesting(ar);
        LoadItemTexts(ar, {text, text, text, text, text});
        int32_t nExpanded;
        ar >> nExpanded;
        SkipMenuItemArray(ar);
    }
}

namespace item_record {

// A menu item's record holds its expanded flag after the texts; a clipboard
// item's does not.
template <class ITEM>
constexpr bool kHasFlag = std::is_same_v<ITEM, CMenuItem>;

template <class ITEM>
void MeasureItems(const CArray<ITEM, ITEM&>& items, int nDepth, uint64_t& nBytes, int64_t nBase);

// Adds the bytes of item's record to nBytes, the bytes measured before it; an
// item nested deeper than kMaxItemNesting raises badFormat at the offset
// where its record would begin (nBase + nBytes), as storing field by field
// would.
template <class ITEM>
void MeasureItem(const ITEM& item, int nDepth, uint64_t& nBytes, int64_t nBase)
{
    if (nDepth > kMaxItemNesting)
        AfxThrowArchiveException(CArchiveException::badFormat, nBase + static_cast<int64_t>(nBytes));
    // Every text is usually shorter than 255 code units, with a head of four
    // bytes: the lengths are summed, and measured one by one only where one
    // is longer.
    uint64_t nUnits = 0;
    bool bLong = false;
    std::apply(
        [&](const auto&... text) {
            ((nUnits += static_cast<uint64_t>(text.GetLength()), bLong |= text.GetLength() >= 0xFF), ...);
        },
        ItemTextsOf(item));
    if (!bLong) {
        nBytes += 2 * nUnits + 4 * std::tuple_size_v<decltype(ItemTextsOf(item))>;
    } else {
        std::apply([&nBytes](const auto&... text) { ((nBytes += CArchive::StringBytes(text.GetLength())), ...); },
                   ItemTextsOf(item));
    }
    if constexpr (kHasFlag<ITEM>)
        nBytes += 4;
    MeasureItems(item.m_arrChildren, nDepth + 1, nBytes, nBase);
}

template <class ITEM>
void MeasureItems(const CArray<ITEM, ITEM&>& items, int nDepth, uint64_t& nBytes, int64_t nBase)
{
    nBytes += CArchive::CountBytes(static_cast<uint64_t>(items.GetSize()));
    for (int i = 0; i < items.GetSize(); ++i)
        MeasureItem(items.GetAt(i), nDepth, nBytes, nBase);
}

template <class ITEM>
BYTE* PutItems(BYTE* p, const CArray<ITEM, ITEM&>& items);

template <class ITEM>
BYTE* PutItem(BYTE* p, const ITEM& item)
{
    std::apply([&p](const auto&... text) { ((p = CArchive::PutString(p, text)), ...); }, ItemTextsOf(item));
    if constexpr (kHasFlag<ITEM>)
        p = CArchive::PutNumber(p, static_cast<int32_t>(item.m_bExpanded));
    return PutItems(p, item.m_arrChildren);
}

template <class ITEM>
BYTE* PutItems(BYTE* p, const CArray<ITEM, ITEM&>& items)
{
    p = CArchive::PutCount(p, static_cast<uint64_t>(items.GetSize()));
    for (int i = 0; i < items.GetSize(); ++i)
        p = PutItem(p, items.GetAt(i));
    return p;
}

// Stores a record of a size measured first, in one piece of the archive's
// buffer written through a pointer.
template <class RECORD, class Measure, class Put>
void StoreMeasured(CArchive& ar, const RECORD& record, Measure measure, Put put)
{
    uint64_t nBytes = 0;
    measure(record, ar.Nesting() + 1, nBytes, ar.GetPosition());
    BYTE* p = ar.GetWriteRoom(static_cast<size_t>(nBytes));
    put(p, record);
    ar.CommitWrite(static_cast<size_t>(nBytes));
}

} // namespace item_record

// One item's record, or an array record, stored with its size measured
// first, so that the bytes are written through a pointer with no check each.
template <class ITEM>
void StoreItemRecord(CArchive& ar, const ITEM& item)
{
    item_record::StoreMeasured(ar, item, item_record::MeasureItem<ITEM>, item_record::PutItem<ITEM>);
}

template <class ITEM>
void StoreItemArray(CArchive& ar, const CArray<ITEM, ITEM&>& items)
{
    item_record::StoreMeasured(ar, items, item_record::MeasureItems<ITEM>, item_record::PutItems<ITEM>);
}

// ITEM provides Serialize(CArchive&) and kMinRecordBytes, the size of its
// smallest possible record. Loading opens an arena (Allocator.h) at the
// outermost record, an array's or an item's (nesting 0), so that the texts
// and small arrays of the whole tree are cut from it in the order they are
// read.
template <class ITEM>
void SerializeItems(CArchive& ar, CArray<ITEM, ITEM&>& items)
{
    if (ar.IsStoring()) {
        StoreItemArray(ar, items);
        return;
    }
    CArenaScope arena(ar.Nesting() == 0);
    uint64_t count = ar.ReadCount();
    if (count > ar.GetRemaining() / ITEM::kMinRecordBytes)
        ar.ThrowEndOfFile(); // the data cannot hold that many items
    if (count > static_cast<uint64_t>(INT_MAX))
        AfxThrowArchiveException(CArchiveException::badFormat, ar.GetPosition());
    items.SetSize(static_cast<int>(count));
    for (int i = 0; i < items.GetSize(); ++i)
        items.ElementAt(i).Serialize(ar);
}
