// Inputs shared by the benchmarks: a generated site structure and a large
// menu, both deterministic so that runs compare.
#pragma once

#include "extension/OrvaneExtension.h"

#include <string>

constexpr size_t kMegabyte = 1000 * 1000;

// A site of about nBytes of UTF-8: top-level folders holding pages (some with
// bookmarks) and sub-folders, comments between them, one current page.
inline std::string GenerateSite(size_t nBytes)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<site name=\"Generated\">\r\n";
    unsigned folder = 0;
    unsigned page = 0;
    while (xml.size() < nBytes) {
        ++folder;
        xml += "  <!-- section " + std::to_string(folder) + " -->\r\n";
        xml += "  <folder name=\"Section " + std::to_string(folder) + "\">\r\n";
        for (int sub = 0; sub < 3; ++sub) {
            xml += "    <folder name=\"Caf\xC3\xA9 " + std::to_string(sub) + "\">\r\n";
            for (int p = 0; p < 4; ++p) {
                ++page;
                const std::string n = std::to_string(page);
                xml += "      <page name=\"Page " + n + "\" url=\"section" + std::to_string(folder) + "/page" + n +
                       ".html\" title=\"R&amp;D notes " + n + "\"";
                if (page == 1000)
                    xml += " current_page=\"true\"";
                if (p % 2 == 0) {
                    xml += ">\r\n";
                    xml += "        <bookmark name=\"top\"/>\r\n";
                    xml += "        <bookmark name=\"contact-" + n + "\"/>\r\n";
                    xml += "      </page>\r\n";
                } else {
                    xml += "/>\r\n";
                }
            }
            xml += "    </folder>\r\n";
        }
        xml += "  </folder>\r\n";
    }
    xml += "</site>\r\n";
    return xml;
}

// A menu of nTop top-level items, each with nSecond children of nThird
// children, texts of 5 to 40 characters, every link, some targets and icons
// set.
inline void BuildLargeMenu(CMenuItemArray& items, int nTop, int nSecond, int nThird)
{
    unsigned seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    int n = 0;
    auto make = [&](CMenuItem& item) {
        ++n;
        const int length = 5 + static_cast<int>(next() % 36);
        item.m_strText.Format(_T("Item %d "), n);
        while (item.m_strText.GetLength() < length)
            item.m_strText += static_cast<WCHAR>('a' + next() % 26);
        item.m_strText = item.m_strText.Left(length);
        item.m_strURL.Format(_T("section%d/page%d.html"), n % 97, n);
        if (n % 5 == 0)
            item.m_strTarget = _T("_blank");
        if (n % 7 == 0)
            item.m_strIcon = _T("home");
        item.m_strTextCopy = item.m_strText;
    };
    items.RemoveAll();
    items.SetSize(nTop);
    for (int i = 0; i < nTop; ++i) {
        CMenuItem& top = items.ElementAt(i);
        make(top);
        top.m_arrChildren.SetSize(nSecond);
        for (int j = 0; j < nSecond; ++j) {
            CMenuItem& second = top.m_arrChildren.ElementAt(j);
            make(second);
            second.m_arrChildren.SetSize(nThird);
            for (int k = 0; k < nThird; ++k)
                make(second.m_arrChildren.ElementAt(k));
        }
    }
}
