// The font list filled from the system's fonts on a real sorted drop-down list.
#include "ControlsTestUtil.h"

#include "controls/FontCombobox.h"
#include "framework/canvas/Canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

namespace {

// The two properties that, with the name, decide whether a face belongs in the list.
struct Face {
    DWORD dwType;
    BYTE nCharSet;
};

int CALLBACK CollectFace(const LOGFONTW* lpLogFont, const TEXTMETRICW*, DWORD dwType, LPARAM lParam)
{
    // emplace keeps the first report of a name if it comes again. The 1 returned below asks for
    // the next face; 0 would end the enumeration.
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
    // No separate call fills the list: the entries read below are there once the control is
    // attached.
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
        // Has to stop the test here, because faces[name] below would otherwise insert an empty
        // entry for an unknown name and compare against that.
        ASSERT_TRUE(faces.count(name)) << name.c_str();
        EXPECT_EQ(faces[name].dwType, static_cast<DWORD>(TRUETYPE_FONTTYPE)) << name.c_str();
        EXPECT_NE(faces[name].nCharSet, SYMBOL_CHARSET) << name.c_str();
        if (i > 0) {
            EXPECT_NE(names[i - 1], name);
            // CompareStringW answers 1, 2 or 3 for before, equal and after, so at most CSTR_EQUAL
            // means that the names are in order. Names that differ only in case count as equal.
            EXPECT_LE(CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, names[i - 1].c_str(), -1, name.c_str(), -1),
                CSTR_EQUAL)
                << names[i - 1].c_str() << " before " << name.c_str();
        }
        // Asked by position after sorting. A font stored by the order of insertion would belong to
        // another name here.
        const LOGFONTW* pFont = fonts.GetEntryFont(static_cast<int>(i));
        ASSERT_NE(pFont, nullptr);
        EXPECT_EQ(std::wstring(pFont->lfFaceName), name);
        EXPECT_EQ(pFont->lfCharSet, faces[name].nCharSet) << name.c_str();
    }
    // Every face that qualifies is there; the prefix has faces of each other kind.
    int nLeftOut = 0;
    int nSymbol = 0;
    // The other direction: the loop above shows that what is listed qualifies, this one that
    // nothing qualifying is missing.
    for (const auto& [name, face] : faces) {
        bool bListed = std::find(names.begin(), names.end(), name) != names.end();
        bool bQualifies = face.dwType == TRUETYPE_FONTTYPE && face.nCharSet != SYMBOL_CHARSET && name[0] != L'@';
        EXPECT_EQ(bListed, bQualifies) << name.c_str();
        nLeftOut += face.dwType != TRUETYPE_FONTTYPE ? 1 : 0;
        nSymbol += face.dwType == TRUETYPE_FONTTYPE && face.nCharSet == SYMBOL_CHARSET ? 1 : 0;
    }
    // If the system had no such faces, leaving them out would prove nothing.
    EXPECT_GT(nLeftOut, 0);
    EXPECT_GT(nSymbol, 0);
    EXPECT_NE(std::find(names.begin(), names.end(), L"Liberation Sans"), names.end());
}

} // namespace

namespace {

// The owner-drawn form: each name in its own face.
TEST(FontComboboxTest, OwnerDrawnEntriesShowTheirFace)
{
    CTestParent parent;
    HWND hCombo = parent.AddControl(L"COMBOBOX",
        CBS_DROPDOWNLIST | CBS_SORT | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL, 5043, 10, 10, 200, 200);
    CFontCombobox fonts;
    ASSERT_TRUE(fonts.SubclassWindow(hCombo));
    // The measure and draw calls are made directly with filled-in structures, so the result does
    // not depend on when the system would paint.
    MEASUREITEMSTRUCT mis = {ODT_COMBOBOX, 5043, 0, 0, 0, 0};
    fonts.MeasureItem(&mis);
    EXPECT_EQ(mis.itemHeight, 14u);

    auto paint = [&](const wchar_t* pszFace, UINT nState) {
        // Without a face the item is -1, which as an unsigned itemID is the value for a combo box
        // with nothing selected.
        int nItem = pszFace ? fonts.FindStringExact(-1, pszFace) : -1;
        EXPECT_TRUE(!pszFace || nItem >= 0) << pszFace;
        CDrawingSurface surface(160, 14);
        DRAWITEMSTRUCT dis = {};
        dis.CtlType = ODT_COMBOBOX;
        dis.itemID = static_cast<UINT>(nItem);
        dis.itemState = nState;
        dis.hwndItem = hCombo;
        dis.hDC = surface.GetSafeHdc();
        dis.rcItem = {0, 0, 160, 14};
        fonts.DrawItem(&dis);
        // GDI may hold drawing calls back in a batch; they must be carried out before the pixels
        // are read.
        GdiFlush();
        std::vector<COLORREF> pixels;
        // Row by row, so the pixel at x, y ends up at index y * 160 + x.
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 160; ++x)
                pixels.push_back(surface.GetPixel(x, y));
        return pixels;
    };
    auto count = [](const std::vector<COLORREF>& pixels, COLORREF clr) {
        return std::count(pixels.begin(), pixels.end(), clr);
    };
    std::vector<COLORREF> sans = paint(L"Liberation Sans", 0);
    std::vector<COLORREF> mono = paint(L"Liberation Mono", 0);
    EXPECT_GT(count(sans, GetSysColor(COLOR_WINDOWTEXT)), 0);
    // The first pixel is the top-left corner, which the text leaves free, so it shows the
    // background.
    EXPECT_EQ(sans.front(), GetSysColor(COLOR_WINDOW));
    EXPECT_NE(sans, mono); // another face, another picture
    std::vector<COLORREF> selected = paint(L"Liberation Sans", ODS_SELECTED);
    EXPECT_EQ(selected.front(), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_GT(count(selected, GetSysColor(COLOR_HIGHLIGHTTEXT)), 0);
    // No selection: the window colour and a dotted frame only.
    std::vector<COLORREF> none = paint(nullptr, 0);
    // 160 * 14 is 2240 pixels, and 2 * (160 + 14) = 348 is slightly more than a border one pixel
    // wide can cover. Over 1892 pixels must therefore have the window colour.
    EXPECT_GT(count(none, GetSysColor(COLOR_WINDOW)), 160 * 14 - 2 * (160 + 14));
    // Index 7 * 160 + 80 = 1200 is the pixel in the middle, where a frame does not reach.
    EXPECT_EQ(none[static_cast<size_t>(7 * 160 + 80)], GetSysColor(COLOR_WINDOW));
}

} // namespace

namespace {

// Looks at the entries' item data as the control's own destroy handling ends.
class CWatchedFonts : public CFontCombobox {
public:
    // The item data of each entry just before and just after the base class handles the
    // destruction.
    std::vector<LRESULT> m_before;
    std::vector<LRESULT> m_after;

protected:
    void OnDestroy()
    {
        // The window and its entries still exist during WM_DESTROY, so the data can be read on
        // both sides of the base call.
        m_before = Data();
        CFontCombobox::OnDestroy();
        m_after = Data();
    }
    std::vector<LRESULT> Data() const
    {
        std::vector<LRESULT> data;
        for (int i = 0; i < GetCount(); ++i)
            data.push_back(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(i)));
        return data;
    }
    DECLARE_MESSAGE_MAP()
};

// Routes WM_DESTROY to the OnDestroy above; messages not listed go on to the map of CFontCombobox.
BEGIN_MESSAGE_MAP(CWatchedFonts, CFontCombobox)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

TEST(FontComboboxTest, DestroyingTheListFreesEveryCopyOnce)
{
    CTestParent parent;
    HWND hCombo = parent.AddControl(L"COMBOBOX", CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL, 5043, 10, 10, 200, 200);
    CWatchedFonts fonts;
    ASSERT_TRUE(fonts.SubclassWindow(hCombo));
    // Counted now, since the window can no longer be asked once it is destroyed.
    int nCount = fonts.GetCount();
    fonts.DestroyWindow();
    // One block per entry, each its own; every entry's block released and
    // its data cleared, so nothing is freed twice.
    ASSERT_EQ(fonts.m_before.size(), static_cast<size_t>(nCount));
    // Sorting a copy brings equal values side by side, where adjacent_find sees them; m_before
    // keeps the order of the entries.
    std::vector<LRESULT> sorted = fonts.m_before;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    // A zero would be an entry that never had a block of its own.
    EXPECT_EQ(std::count(sorted.begin(), sorted.end(), 0), 0);
    EXPECT_EQ(fonts.m_after, std::vector<LRESULT>(static_cast<size_t>(nCount), 0));
}

} // namespace
