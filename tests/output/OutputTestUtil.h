// Helpers of the web output tests: building item trees in a line, and texts
// compared as UTF-8 so that a failure prints readable lines.
#pragma once

#include "extension/OrvaneExtension.h"
#include "framework/base/Convert.h"

#include <initializer_list>
#include <memory>
#include <string>

namespace outtest {

inline std::string Utf8(const CString& s)
{
    return WideToUtf8(s);
}

// The expected text: every line followed by CR LF.
inline std::string Lines(std::initializer_list<const char*> lines)
{
    std::string text;
    for (const char* line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

inline CString W(const char* utf8)
{
    return Utf8ToWide(utf8);
}

struct ItemShape {
    const char* text = "";
    const char* url = "";
    const char* target = "";
    const char* icon = "";
    std::initializer_list<ItemShape> children = {};
};

inline CMenuItem MakeItem(const ItemShape& shape)
{
    CMenuItem item;
    item.m_strText = W(shape.text);
    item.m_strURL = W(shape.url);
    item.m_strTarget = W(shape.target);
    item.m_strIcon = W(shape.icon);
    for (const ItemShape& child : shape.children) {
        CMenuItem c = MakeItem(child);
        item.m_arrChildren.Add(c);
    }
    return item;
}

inline void SetItems(COrvaneExtension& ext, std::initializer_list<ItemShape> items)
{
    ext.m_arrItems.RemoveAll();
    for (const ItemShape& shape : items) {
        CMenuItem item = MakeItem(shape);
        ext.m_arrItems.Add(item);
    }
}

inline void SetFolders(COrvaneExtension& ext, std::initializer_list<const char*> entries)
{
    CStringArray table;
    for (const char* entry : entries)
        table.Add(W(entry));
    ext.SetPublishFolders(table);
}

// An object as the host creates it, on the heap like the host's.
inline std::unique_ptr<COrvaneExtension> NewObject()
{
    return std::make_unique<COrvaneExtension>();
}

} // namespace outtest
