// CMenuBarItem: the clipboard form of a menu item, the same texts and children
// without the editor's expanded flag; and the conversions between the forms.
#pragma once

#include "framework/base/Array.h"
#include "framework/base/Object.h"
#include "framework/base/String.h"
#include "model/MenuItem.h"
#include "framework/base/ModuleExport.h"

class TRESSLIN_API CMenuBarItem : public CObject {
    DECLARE_SERIAL(CMenuBarItem)

public:
    CMenuBarItem();
    CMenuBarItem(const CMenuBarItem& src);
    CMenuBarItem(CMenuBarItem&& src) noexcept;
    CMenuBarItem& operator=(const CMenuBarItem& src);
    CMenuBarItem& operator=(CMenuBarItem&& src) noexcept;
    ~CMenuBarItem() override;

    // The clipboard item record: five strings, the children's array record.
    void Serialize(CArchive& ar) override;

    static constexpr uint64_t kMinRecordBytes = 5 + 2;

    CString m_strText;
    CString m_strURL;
    CString m_strTarget;
    CString m_strIcon;
    CString m_strTextCopy;
    CArray<CMenuBarItem, CMenuBarItem&> m_arrChildren;
};

using CMenuBarItemArray = CArray<CMenuBarItem, CMenuBarItem&>;

// The clipboard form of source: its five strings and, converted the same way
// and appended in order, its children. The expanded flags are dropped.
TRESSLIN_API void ToClipboardItem(const CMenuItem& source, CMenuBarItem& target);
// Appends to target's children one new item (expanded) per child of source, in
// order, each with the child's five strings and, converted the same way, its
// children.
TRESSLIN_API void AppendFromClipboardItem(const CMenuBarItem& source, CMenuItem& target);
