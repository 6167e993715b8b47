// The font list filled from the system's fonts on a real sorted drop-down list.
#include "ControlsTestUtil.h"

#include "controls/FontCombobox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

namespace {

struct Face {
    DWORD dwType;
    BYTE nCharSet;
};

int CALLBACK CollectFace(const LOGFONTW* lpLogFont, const TEXTMETRICW*, DWORD dwType, LPARAM lParam)
{
    reinterpret_cast<std::map<std::wstring, Face>*>(lParam)->emplace(lpLogFont->lfFaceName,
        Face{dwType, lpLogFont->lfCharSet});
    return 1;
}

TEST(FontComboboxTest, TrueTypeTextFacesOnlySortedEachWithItsOwnDescription)
{
    CTestParent parent;
    HWND hCombo = parent.AddControl(L"COMBOBOX", CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP, 5043, 10, 10,
        200, 200);
    CFontCombobox fonts;
    ASSERT_TRUE(fonts.SubclassWindow(hCombo));

    // What the system has, as it reports it.
    std::map<std::wstring, Face> faces;
    HDC hDC = GetDC(hCombo);
    EnumFontsW(hDC, nullptr, &CollectFace, reinterpret_cast<LPARAM>(&faces));
    ReleaseDC(hCombo, hDC);

    std::vector<std::wstring> names = ComboTexts(hCombo);
    ASSERT_GT(names.size(), 3u);
    for (size_t i = 0; i < names.size(); ++i) {
        const std::wstring& name = names[i];
        EXPECT_NE(name[0], L'@') << name.c_str();
        ASSERT_TRUE(faces.count(name)) << name.c_str();
        EXPECT_EQ(faces[name].dwType, static_cast<DWORD>(TRUETYPE_FONTTYPE)) << name.c_str();
        EXPECT_NE(faces[name].nCharSet, SYMBOL_CHARSET) << name.c_str();
        if (i > 0) {
            EXPECT_NE(names[i - 1], name);
            EXPECT_LE(CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, names[i - 1].c_str(), -1, name.c_str(), -1),
                CSTR_EQUAL)
                << names[i - 1].c_str() << " before " << name.c_str();
        }
        const LOGFONTW* pFont = fonts.GetEntryFont(static_cast<int>(i));
        ASSERT_NE(pFont, nullptr);
        EXPECT_EQ(std::wstring(pFont->lfFaceName), name);
        EXPECT_EQ(pFont->lfCharSet, faces[name].nCharSet) << name.c_str();
    }
    // Every face that qualifies is there; the prefix has faces of each other kind.
    int nLeftOut = 0;
    int nSymbol = 0;
    for (const auto& [name, face] : faces) {
        bool bListed = std::find(names.begin(), names.end(), name) != names.end();
        bool bQualifies = face.dwType == TRUETYPE_FONTTYPE && face.nCharSet != SYMBOL_CHARSET && name[0] != L'@';
        EXPECT_EQ(bListed, bQualifies) << name.c_str();
        nLeftOut += face.dwType != TRUETYPE_FONTTYPE ? 1 : 0;
        nSymbol += face.dwType == TRUETYPE_FONTTYPE && face.nCharSet == SYMBOL_CHARSET ? 1 : 0;
    }
    EXPECT_GT(nLeftOut, 0);
    EXPECT_GT(nSymbol, 0);
    EXPECT_NE(std::find(names.begin(), names.end(), L"Liberation Sans"), names.end());
}

} // namespace
