// The module's dialog templates as the dialog manager reads them: within one
// template no two controls answer to the same Alt letter.
#include "TestUtil.h"

#include "framework/win/DialogTemplate.h"
#include "framework/win/ResourceChain.h"
#include "ui/AddChildItemDlgIds.h"
#include "ui/StylePageIds.h"
#include "ui/PropertiesDlgIds.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <cwctype>
#include <map>
#include <string>
#include <vector>

namespace {

// What the tests need of one control. The text is empty when the template gives a resource number
// in place of a string.
struct TemplateControl {
    int nID;
    std::wstring text;
};

// Reads a name-or-ordinal field and steps past it.
std::wstring ReadNameOrOrdinal(const WORD*& p)
{
    // 0xFFFF announces a number in the next WORD, two WORDs in all, and the number itself is
    // dropped. Anything else is a null-terminated string: "OK" takes three WORDs, and an absent
    // field is a lone zero that reads as an empty string of one WORD.
    if (*p == 0xFFFF) {
        p += 2;
        return {};
    }
    std::wstring text(reinterpret_cast<const wchar_t*>(p));
    p += text.size() + 1;
    return text;
}

// Alignment counts from the start of the template, not from the address in memory, which may
// differ for a copy. With an even offset the remainder can only be 2, so one WORD is enough: 30
// becomes 32, and 32 stays.
const WORD* AlignToDword(const WORD* p, const void* pStart)
{
    auto nOffset = reinterpret_cast<const BYTE*>(p) - static_cast<const BYTE*>(pStart);
    return nOffset % 4 ? p + 1 : p;
}

// The controls of an extended template (all of the module's are): help id,
// extended style, style, x, y, cx, cy, 32-bit id, class, text, extra bytes.
std::vector<TemplateControl> ReadControls(const void* pTemplate)
{
    // No length is passed in, so pTemplate has to hold a whole template: the walk goes by the item
    // count and the string ends found in it.
    const auto* p = static_cast<const WORD*>(pTemplate);
    // A version of 1 followed by 0xFFFF marks the extended form; the older form has other offsets,
    // and nothing below would fit it.
    EXPECT_EQ(p[0], 1);
    EXPECT_EQ(p[1], 0xFFFF);
    DWORD dwStyle = p[6] | (static_cast<DWORD>(p[7]) << 16);
    int nItems = p[8];
    p += 13;                 // up to the menu
    ReadNameOrOrdinal(p);    // menu
    ReadNameOrOrdinal(p);    // class
    ReadNameOrOrdinal(p);    // caption
    // The font fields are present only when the style says so. Skipping them wrongly, or failing
    // to, would shift every control that follows.
    if (dwStyle & (DS_SETFONT | DS_SHELLFONT)) {
        p += 3;              // point size, weight, italic and character set
        ReadNameOrOrdinal(p); // face
    }
    std::vector<TemplateControl> controls;
    for (int i = 0; i < nItems; ++i) {
        // Each control starts on a DWORD boundary, while the strings and extra bytes before it may
        // end between two.
        p = AlignToDword(p, pTemplate);
        TemplateControl control;
        // The id fills two WORDs, low one first, after the help id, two styles and four
        // coordinates: 2 + 2 + 2 + 4 = 10. An id of 0xFFFFFFFF becomes -1, which is how the frame
        // is recognised later.
        control.nID = static_cast<int>(p[10] | (static_cast<DWORD>(p[11]) << 16));
        p += 12;
        ReadNameOrOrdinal(p);
        control.text = ReadNameOrOrdinal(p);
        WORD nExtra = *p++;
        // The count is in bytes, so the step is made on a BYTE pointer; on a WORD pointer it would
        // go twice as far.
        p = reinterpret_cast<const WORD*>(reinterpret_cast<const BYTE*>(p) + nExtra);
        controls.push_back(control);
    }
    return controls;
}

// The letter after a single "&", lower-cased; 0 without one.
wchar_t Mnemonic(const std::wstring& text)
{
    // Stops one short of the end, so text[i + 1] exists and an "&" as the last character counts
    // for nothing.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != L'&')
            continue;
        if (text[i + 1] != L'&')
            return static_cast<wchar_t>(std::towlower(text[i + 1]));
        // "&&" shows a literal ampersand, so its second half must not be taken for the start of a
        // letter: "A && &B" gives b.
        ++i;
    }
    return 0;
}

TEST(DialogTemplateTest, NoTwoControlsOfATemplateShareAMnemonic)
{
    HINSTANCE hModule = nullptr;
    // Looked up for the module it reports: the enumeration below has to search the module that
    // holds the templates.
    ASSERT_NE(AfxFindResourceData(MAKEINTRESOURCEW(IDD_PROPERTIES_GENERAL), RT_DIALOG, &hModule), nullptr);
    std::vector<WORD> ids;
    EnumResourceNamesW(
        hModule, RT_DIALOG,
        [](HMODULE, LPCWSTR, LPWSTR lpszName, LONG_PTR lParam) -> BOOL {
            // For a numbered resource the name pointer is the number itself. Templates named by a
            // string are passed over, and returning TRUE keeps the enumeration going.
            if (IS_INTRESOURCE(lpszName))
                reinterpret_cast<std::vector<WORD>*>(lParam)->push_back(static_cast<WORD>(
                    reinterpret_cast<ULONG_PTR>(lpszName)));
            return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&ids));
    EXPECT_GE(ids.size(), 4u); // the two pages, the item dialog, the page picker

    for (WORD nTemplate : ids) {
        SCOPED_TRACE(testing::Message() << "template " << nTemplate);
        const void* pTemplate = AfxFindResourceData(MAKEINTRESOURCEW(nTemplate), RT_DIALOG);
        ASSERT_NE(pTemplate, nullptr);
        std::map<wchar_t, std::wstring> seen;
        for (const TemplateControl& control : ReadControls(pTemplate)) {
            wchar_t chLetter = Mnemonic(control.text);
            // Without this, two controls that have no letter would clash on 0.
            if (!chLetter)
                continue;
            // emplace leaves an existing entry alone, so on a clash the iterator still holds the
            // first control's text and the message can name both.
            auto [it, bNew] = seen.emplace(chLetter, control.text);
            EXPECT_TRUE(bNew) << "\"" << CString(control.text.c_str()).GetString() << "\" and \""
                              << CString(it->second.c_str()).GetString() << "\"";
        }
    }
}

TEST(DialogTemplateTest, TheGeneralPageButtonsReadAsExpected)
{
    HINSTANCE hModule = nullptr;
    const void* pTemplate = AfxFindResourceData(MAKEINTRESOURCEW(IDD_PROPERTIES_GENERAL), RT_DIALOG, &hModule);
    ASSERT_NE(pTemplate, nullptr);
    // Joined in template order with a bar after each, so that one comparison covers the texts,
    // their number and their order.
    std::wstring buttons;
    for (const TemplateControl& control : ReadControls(pTemplate)) {
        if (control.nID != -1 && control.nID != IDC_MENU_TREE) // neither the frame nor the tree
            buttons += control.text + L"|";
    }
    EXPECT_EQ(buttons, L"&Add...|&Edit...|&Delete|&Copy|&Paste|Move &Up|Move Do&wn|<<|>>|");
}

TEST(DialogTemplateTest, HeadersReadAndResizedWithTheControlsKept)
{
    struct Case {
        UINT nTemplate;
        LONG cx, cy;
        const wchar_t* pszFace;
    };
    // The sizes are in dialog units, as the template stores them, not in pixels.
    const Case cases[] = {
        {IDD_PROPERTIES_GENERAL, 350, 200, L"MS Sans Serif"},
        {IDD_PROPERTIES_STYLE,   350, 200, L"MS Sans Serif"},
        {IDD_ADD_CHILD_ITEM,     300, 210, L"MS Shell Dlg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "template " << c.nTemplate);
        DWORD cbTemplate = 0;
        const void* pTemplate = AfxFindResourceData(MAKEINTRESOURCEW(c.nTemplate), RT_DIALOG, nullptr, &cbTemplate);
        ASSERT_NE(pTemplate, nullptr);
        DialogTemplateInfo info;
        ASSERT_TRUE(AfxReadDialogTemplate(pTemplate, cbTemplate, info));
        EXPECT_EQ(info.size.cx, c.cx);
        EXPECT_EQ(info.size.cy, c.cy);
        EXPECT_TRUE(info.bFont);
        EXPECT_EQ(std::wstring(info.strFace.GetString()), c.pszFace);
        EXPECT_EQ(info.nPoints, 8);
        // A header cut short is no header.
        DialogTemplateInfo cut;
        // The fixed part takes 26 bytes, so 30 leave room for two more WORDs at most and end
        // before the font's face name.
        EXPECT_FALSE(AfxReadDialogTemplate(pTemplate, 30, cut));

        std::vector<BYTE> resized = AfxDialogTemplateResized(pTemplate, cbTemplate, {321, 187});
        // Width and height are numbers of fixed size, so changing them must not alter the
        // template's length.
        ASSERT_EQ(resized.size(), cbTemplate);
        DialogTemplateInfo after;
        ASSERT_TRUE(AfxReadDialogTemplate(resized.data(), cbTemplate, after));
        EXPECT_EQ(after.size.cx, 321);
        EXPECT_EQ(after.size.cy, 187);
        EXPECT_EQ(after.dwStyle, info.dwStyle);
        EXPECT_EQ(std::wstring(after.strFace.GetString()), c.pszFace);
        // Walking both templates to the end shows that nothing after the header was shifted or
        // changed.
        std::vector<TemplateControl> before = ReadControls(pTemplate);
        std::vector<TemplateControl> kept = ReadControls(resized.data());
        ASSERT_EQ(kept.size(), before.size());
        for (size_t i = 0; i < kept.size(); ++i) {
            EXPECT_EQ(kept[i].nID, before[i].nID);
            EXPECT_EQ(kept[i].text, before[i].text);
        }
    }
}

TEST(DialogTemplateTest, DialogUnitsMeasureAsTheDialogManagerLaysThemOut)
{
    // A dialog of the font, made from the module's template, maps the same
    // units to the same pixels.
    DWORD cbTemplate = 0;
    const void* pTemplate = AfxFindResourceData(MAKEINTRESOURCEW(IDD_ADD_CHILD_ITEM), RT_DIALOG, nullptr, &cbTemplate);
    ASSERT_NE(pTemplate, nullptr);
    DialogTemplateInfo info;
    ASSERT_TRUE(AfxReadDialogTemplate(pTemplate, cbTemplate, info));
    SIZE pixels = AfxDialogUnitsToPixels(info, {300, 210});
    std::vector<BYTE> hidden(static_cast<const BYTE*>(pTemplate), static_cast<const BYTE*>(pTemplate) + cbTemplate);
    // The dialog is only measured, so it must not appear. The style is changed in a copy, as
    // resource data is not for writing.
    DWORD dwStyle = info.dwStyle & ~WS_VISIBLE;
    // Byte 12 is where ReadControls finds the style too: WORD 6, at two bytes each.
    std::memcpy(hidden.data() + 12, &dwStyle, sizeof(dwStyle));
    HWND hDialog = CreateDialogIndirectParamW(GetModuleHandleW(nullptr),
        reinterpret_cast<const DLGTEMPLATE*>(hidden.data()), nullptr,
        [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
    ASSERT_NE(hDialog, nullptr);
    // Starting at 0,0 makes the converted right and bottom edges the width and height in pixels.
    RECT rect = {0, 0, 300, 210};
    MapDialogRect(hDialog, &rect);
    DestroyWindow(hDialog);
    // Rules out that both ways merely hand the units back unconverted.
    EXPECT_GT(pixels.cx, 300);
    EXPECT_EQ(pixels.cx, rect.right);
    EXPECT_EQ(pixels.cy, rect.bottom);
}

} // namespace
