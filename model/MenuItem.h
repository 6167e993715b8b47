// CMenuItem: one node of the menu tree. It holds its texts and its children by
// value, so copying an item copies its whole subtree.
#pragma once

#include "framework/base/Array.h"
#include "framework/base/Object.h"
#include "framework/base/String.h"
#include "framework/base/ModuleExport.h"

class CMenuItem;

// The link index (output/LinkIndex.h) trusts an unchanged change count, so
// every array of items moves it.
template <>
struct CArrayCountsChanges<CMenuItem> : std::true_type {
};

class TRESSLIN_API CMenuItem : public CObject {
    DECLARE_SERIAL(CMenuItem)

public:
    CMenuItem();
    CMenuItem(const CMenuItem& src);
    CMenuItem(CMenuItem&& src) noexcept;
    CMenuItem& operator=(const CMenuItem& src);
    CMenuItem& operator=(CMenuItem&& src) noexcept;
    ~CMenuItem() override;

    // The item record: five strings, the expanded flag (int32), the children's
    // array record.
    void Serialize(CArchive& ar) override;

    // Five empty strings, a 4-byte flag and a 2-byte count.
    static constexpr uint64_t kMinRecordBytes = 5 + 4 + 2;

    CString m_strText;
    CString m_strURL;
    CString m_strTarget;
    CString m_strIcon;
    CString m_strTextCopy; // set with m_strText by the editor; otherwise only copied and stored
    BOOL m_bExpanded;      // the editor's tree node is expanded; no part in the output
    CArray<CMenuItem, CMenuItem&> m_arrChildren;
};

using CMenuItemArray = CArray<CMenuItem, CMenuItem&>;
