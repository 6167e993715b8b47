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
#include <tuple>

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

// The same for the five texts of an item form (ItemTexts.h).
template <class ITEM>
void StoreItemTexts(CArchive& ar, const ITEM& item)
{
    std::apply([&ar](const auto&... text) { (ar << ... << text); }, ItemTextsOf(item));
}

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

// ITEM provides Serialize(CArchive&) and kMinRecordBytes, the size of its
// smallest possible record.
template <class ITEM>
void SerializeItems(CArchive& ar, CArray<ITEM, ITEM&>& items)
{
    if (ar.IsStoring()) {
        StoreItemArray(ar, static_cast<uint64_t>(items.GetSize()), [&] {
            for (int i = 0; i < items.GetSize(); ++i)
                items.ElementAt(i).Serialize(ar);
        });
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
