// Every window of the editor at the display's resolution: each control inside
// its parent, no two controls over each other, every label's text on one
// line within its control's height, the icon list's rows at least as tall as their
// text, the trees' pictures at the size for the resolution. tests/win/
// scale-check.sh runs these at 96, 144 and 192 dots per inch (each in a Wine
// prefix of its own set to that resolution); TRESSLIN_EXPECTED_DPI says which,
// so that a prefix that did not take the setting fails rather than passes.
#include "ExtensionPtr.h"
#include "MenuTreeDriver.h"

#include "framework/base/Convert.h"
#include "framework/win/ResourceChain.h"
#include "ui/IconIds.h"
#include "ui/AddChildItemDlgIds.h"
#include "ui/SelectPageDlgIds.h"
#include "ui/StylePageIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const wchar_t* const kSite =
    L"<site><folder name=\"Blog\"><page name=\"news\" url=\"./news.html\"><bookmark name=\"latest\"/></page></folder>"
    L"<page name=\"index\" url=\"./index.html\" current_page=\"true\"/></site>";

int ScreenDpi()
{
    HDC hScreen = GetDC(nullptr);
    int nDpi = GetDeviceCaps(hScreen, LOGPIXELSY);
    ReleaseDC(nullptr, hScreen);
    return nDpi;
}

// The system's metric at that resolution, asked of the system itself.
int SystemMetricForDpi(int nIndex, int nDpi)
{
    using Fn = int(WINAPI*)(int, UINT);
    auto pFn = reinterpret_cast<Fn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetSystemMetricsForDpi")));
    EXPECT_NE(pFn, nullptr);
    return pFn ? pFn(nIndex, static_cast<UINT>(nDpi)) : 0;
}

std::wstring ClassOf(HWND hWnd)
{
    wchar_t name[32] = {};
    GetClassNameW(hWnd, name, 32);
    return name;
}

bool IsGroupBox(HWND hWnd)
{
    return ClassOf(hWnd) == L"Button" && (GetWindowLongW(hWnd, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
}

std::string Name(HWND hWnd)
{
    return WideToUtf8(CString((ClassOf(hWnd) + L" " + std::to_wstring(GetDlgCtrlID(hWnd)) + L" \"" +
                               ModalDriver::Text(hWnd) + L"\"").c_str()));
}

// A child window's rectangle in its parent's client coordinates.
RECT RectIn(HWND hChild, HWND hParent)
{
    RECT rect = {};
    GetWindowRect(hChild, &rect);
    MapWindowPoints(nullptr, hParent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// The visible controls of a dialog or page: inside it, none over another
// (a group box holds others and is left out), every label on one line.
void CheckLayout(HWND hDialog, const char* pszWhat)
{
    SCOPED_TRACE(testing::Message() << pszWhat << " at " << ScreenDpi() << " dpi");
    RECT client = {};
    GetClientRect(hDialog, &client);
    std::vector<std::pair<HWND, RECT>> controls;
    for (HWND hChild = GetWindow(hDialog, GW_CHILD); hChild; hChild = GetWindow(hChild, GW_HWNDNEXT)) {
        if (!IsWindowVisible(hChild))
            continue;
        RECT rect = RectIn(hChild, hDialog);
        EXPECT_TRUE(rect.left >= client.left && rect.top >= client.top && rect.right <= client.right &&
                    rect.bottom <= client.bottom)
            << Name(hChild) << " (" << rect.left << "," << rect.top << ")-(" << rect.right << "," << rect.bottom
            << ") leaves the client area " << client.right << " x " << client.bottom;
        // A spin button stands on its field's edge, by design, and the
        // size grip in the corner of a resizable dialog over what is there.
        bool bSpin = ClassOf(hChild) == L"msctls_updown32";
        bool bGrip = ClassOf(hChild) == L"ScrollBar" && (GetWindowLongW(hChild, GWL_STYLE) & SBS_SIZEGRIP);
        if (!IsGroupBox(hChild) && !bSpin && !bGrip)
            controls.push_back({hChild, rect});
        if (bSpin) {
            // Sized from the resolution: as tall as its field, and as wide
            // as a scroll bar at that scale.
            HWND hBuddy = reinterpret_cast<HWND>(SendMessageW(hChild, UDM_GETBUDDY, 0, 0));
            RECT buddy = {};
            GetWindowRect(hBuddy, &buddy);
            EXPECT_GE(rect.right - rect.left, SystemMetricForDpi(SM_CXVSCROLL, ScreenDpi())) << Name(hChild);
            EXPECT_EQ(rect.bottom - rect.top, buddy.bottom - buddy.top) << Name(hChild);
        }

        std::wstring text = ModalDriver::Text(hChild);
        if (ClassOf(hChild) != L"Static" || text.empty())
            continue;
        // As the Style page's label test: the text needs no second line,
        // and its one line is within the label's height.
        RECT label = {};
        GetClientRect(hChild, &label);
        RECT one = ModalDriver::TextRect(hChild, DT_SINGLELINE);
        RECT wrapped = ModalDriver::TextRect(hChild, DT_WORDBREAK);
        EXPECT_EQ(wrapped.bottom - wrapped.top, one.bottom - one.top)
            << Name(hChild) << " needs " << (one.right - one.left) << " of " << (label.right - label.left) << " pixels";
        EXPECT_LE(one.bottom - one.top, label.bottom - label.top) << Name(hChild);
    }
    EXPECT_GT(controls.size(), 2u);
    for (size_t i = 0; i < controls.size(); ++i) {
        for (size_t j = i + 1; j < controls.size(); ++j) {
            RECT overlap = {};
            EXPECT_FALSE(IntersectRect(&overlap, &controls[i].second, &controls[j].second))
                << Name(controls[i].first) << " and " << Name(controls[j].first) << " overlap";
        }
    }
}

// The page fills its place in the sheet: below its last group box no more
// than the template's bottom margin of 7 dialog units is left blank (one
// pixel more for the rounding of two lengths mapped apart).
void CheckNoBandBelowGroups(HWND hPage, const char* pszWhat)
{
    SCOPED_TRACE(testing::Message() << pszWhat << " at " << ScreenDpi() << " dpi");
    RECT client = {};
    GetClientRect(hPage, &client);
    LONG nLowest = 0;
    for (HWND hChild = GetWindow(hPage, GW_CHILD); hChild; hChild = GetWindow(hChild, GW_HWNDNEXT)) {
        if (!IsGroupBox(hChild))
            continue;
        nLowest = std::max(nLowest, RectIn(hChild, hPage).bottom);
    }
    RECT margin = {0, 0, 7, 7};
    MapDialogRect(hPage, &margin);
    EXPECT_GT(nLowest, 0);
    EXPECT_LE(client.bottom - nLowest, margin.bottom + 1)
        << "a blank band of " << (client.bottom - nLowest) << " pixels below the last group box, in a page of "
        << client.bottom << " pixels";
}

// The module's own picture of the icon drawn at exactly nSize pixels, as
// 32-bit BGRA, top row first; empty when the icon holds none of that size.
std::vector<DWORD> ArtAt(UINT nIcon, int nSize)
{
    HINSTANCE hModule = AfxFindResourceHandle(MAKEINTRESOURCEW(nIcon), RT_GROUP_ICON);
    DWORD cbGroup = 0;
    const auto* pGroup = static_cast<const BYTE*>(
        AfxLoadResourceData(hModule, MAKEINTRESOURCEW(nIcon), RT_GROUP_ICON, &cbGroup));
    if (!pGroup || cbGroup < 6)
        return {};
    // The group's directory: reserved, type, count, then entries of 14
    // bytes (width, height, colours, reserved, planes, bits, size, id).
    const int nCount = pGroup[4] | (pGroup[5] << 8);
    for (int i = 0; i < nCount && 6 + 14 * (i + 1) <= static_cast<int>(cbGroup); ++i) {
        const BYTE* pEntry = pGroup + 6 + 14 * i;
        if (pEntry[0] != nSize)
            continue;
        const WORD nImage = static_cast<WORD>(pEntry[12] | (pEntry[13] << 8));
        DWORD cbImage = 0;
        const auto* pImage = static_cast<const BYTE*>(
            AfxLoadResourceData(hModule, MAKEINTRESOURCEW(nImage), RT_ICON, &cbImage));
        BITMAPINFOHEADER header = {};
        if (!pImage || cbImage < sizeof(header))
            return {};
        std::memcpy(&header, pImage, sizeof(header));
        const size_t cbPixels = static_cast<size_t>(nSize) * nSize * 4;
        if (header.biWidth != nSize || header.biBitCount != 32 || cbImage < header.biSize + cbPixels)
            return {};
        std::vector<DWORD> pixels(static_cast<size_t>(nSize) * nSize);
        for (int y = 0; y < nSize; ++y) // rows stored bottom up
            std::memcpy(&pixels[static_cast<size_t>(y) * nSize],
                pImage + header.biSize + static_cast<size_t>(nSize - 1 - y) * nSize * 4, static_cast<size_t>(nSize) * 4);
        return pixels;
    }
    return {};
}

// A bitmap's pixels as 32-bit BGRA, top row first.
std::vector<DWORD> BitsOf(HBITMAP hBitmap, int nSize)
{
    std::vector<DWORD> pixels(static_cast<size_t>(nSize) * nSize);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = nSize;
    info.bmiHeader.biHeight = -nSize;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC hScreen = GetDC(nullptr);
    int nRows = GetDIBits(hScreen, hBitmap, 0, static_cast<UINT>(nSize), pixels.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, hScreen);
    EXPECT_EQ(nRows, nSize);
    return pixels;
}

// The tree's pictures are the size for the resolution (16, 24 or 32), and
// each is the art drawn at that size, pixel for pixel: not a smaller
// picture scaled up.
void CheckTreeImages(HWND hTree, std::initializer_list<UINT> icons)
{
    int nDpi = ScreenDpi();
    int nExpected = nDpi >= 192 ? 32 : nDpi >= 144 ? 24 : 16;
    HIMAGELIST hImages = TreeView_GetImageList(hTree, TVSIL_NORMAL);
    int cx = 0;
    int cy = 0;
    EXPECT_TRUE(ImageList_GetIconSize(hImages, &cx, &cy));
    EXPECT_EQ(cx, nExpected);
    EXPECT_EQ(cy, nExpected);
    EXPECT_EQ(ImageList_GetImageCount(hImages), static_cast<int>(icons.size()));
    int nImage = 0;
    for (UINT nIcon : icons) {
        SCOPED_TRACE(testing::Message() << "icon " << nIcon << ", image " << nImage << ", " << nExpected << " px");
        std::vector<DWORD> art = ArtAt(nIcon, nExpected);
        ASSERT_EQ(art.size(), static_cast<size_t>(nExpected) * nExpected) << "the art has no picture of that size";
        HICON hIcon = ImageList_GetIcon(hImages, nImage++, ILD_NORMAL);
        ASSERT_NE(hIcon, nullptr);
        ICONINFO iconInfo = {};
        ASSERT_TRUE(GetIconInfo(hIcon, &iconInfo));
        std::vector<DWORD> colour = BitsOf(iconInfo.hbmColor, nExpected);
        std::vector<DWORD> mask = BitsOf(iconInfo.hbmMask, nExpected);
        DeleteObject(iconInfo.hbmColor);
        DeleteObject(iconInfo.hbmMask);
        DestroyIcon(hIcon);
        int nDiffering = 0;
        for (size_t i = 0; i < art.size(); ++i) {
            bool bOpaque = (art[i] >> 24) == 0xFF;
            bool bShown = (mask[i] & 0xFFFFFF) == 0;
            if (bShown != bOpaque || (bOpaque && (colour[i] & 0xFFFFFF) != (art[i] & 0xFFFFFF)))
                ++nDiffering;
        }
        EXPECT_EQ(nDiffering, 0) << "pixels that differ from the art";
    }
}

TEST(ScaleLayoutTest, TheDisplayHasTheResolutionAsked)
{
    const char* pszExpected = std::getenv("TRESSLIN_EXPECTED_DPI");
    if (!pszExpected)
        GTEST_SKIP() << "run by scale-check.sh with a resolution of its own";
    EXPECT_EQ(ScreenDpi(), std::atoi(pszExpected));
}

TEST(ScaleLayoutTest, EveryDialogKeepsItsControlsApartAndInside)
{
    ExtensionPtr object = NewExtension();
    object->SetSiteStructure(kSite);
    GeneralPage page;
    HWND hItem = nullptr;
    HWND hPicker = nullptr;
    RunSheet(*object, page, {
        [&](ModalDriver&) {
            CheckLayout(page.hPage, "General page");
            CheckTreeImages(page.hTree, {IDI_MENU_ROOT, IDI_MENU_ITEM});
            SendMessageW(page.hSheet, PSM_SETCURSEL, 1, 0);
            HWND hStyle = ModalDriver::CurrentPage(page.hSheet);
            CheckLayout(hStyle, "Style page");
            CheckNoBandBelowGroups(hStyle, "Style page");
            // The colour popup's fourteen columns of cells grow with the
            // resolution (18 pixels each at 96 dots per inch).
            HWND hColour = GetDlgItem(hStyle, IDC_STYLE_BACKGROUND);
            SendMessageW(hStyle, WM_COMMAND, MAKEWPARAM(IDC_STYLE_BACKGROUND, BN_CLICKED),
                reinterpret_cast<LPARAM>(hColour));
            HWND hPopup = GetCapture();
            EXPECT_NE(hPopup, nullptr);
            if (hPopup) {
                RECT popup = {};
                GetClientRect(hPopup, &popup);
                EXPECT_GE(popup.right, 14 * MulDiv(18, ScreenDpi(), 96)) << "the colour popup's cells";
                SendMessageW(hPopup, WM_KEYDOWN, VK_ESCAPE, 0);
            }
            SendMessageW(page.hSheet, PSM_SETCURSEL, 0, 0);
            page.Select(L"");
            page.Press(IDC_MENU_ADD);
            return true;
        },
        [&](ModalDriver&) { return (hItem = ThreadDialogWith(IDC_ITEM_TEXT)) != nullptr; },
        [&](ModalDriver&) {
            CheckLayout(hItem, "item dialog, page link");
            HWND hIcons = GetDlgItem(hItem, IDC_ITEM_ICON);
            HDC hDC = GetDC(hIcons);
            HGDIOBJ hOld = SelectObject(hDC, reinterpret_cast<HFONT>(SendMessageW(hIcons, WM_GETFONT, 0, 0)));
            TEXTMETRICW metrics = {};
            GetTextMetricsW(hDC, &metrics);
            SelectObject(hDC, hOld);
            ReleaseDC(hIcons, hDC);
            EXPECT_GE(SendMessageW(hIcons, CB_GETITEMHEIGHT, 0, 0), metrics.tmHeight) << "the icon list's rows";
            EXPECT_GE(SendMessageW(hIcons, CB_GETITEMHEIGHT, 0, 0), MulDiv(18, ScreenDpi(), 96));
            HWND hLinkType = GetDlgItem(hItem, IDC_ITEM_LINK_TYPE);
            for (int nType : {0, 3}) {
                SendMessageW(hLinkType, CB_SETCURSEL, static_cast<WPARAM>(nType), 0);
                SendMessageW(hItem, WM_COMMAND, MAKEWPARAM(IDC_ITEM_LINK_TYPE, CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(hLinkType));
                CheckLayout(hItem, nType == 0 ? "item dialog, web address" : "item dialog, file");
            }
            SendMessageW(hLinkType, CB_SETCURSEL, 1, 0);
            SendMessageW(hItem, WM_COMMAND, MAKEWPARAM(IDC_ITEM_LINK_TYPE, CBN_SELCHANGE),
                reinterpret_cast<LPARAM>(hLinkType));
            ModalDriver::PostCommand(hItem, IDC_ITEM_SELECT_PAGE);
            return true;
        },
        [&](ModalDriver&) { return (hPicker = ThreadDialogWith(IDC_PAGE_TREE)) != nullptr; },
        [&](ModalDriver&) {
            CheckLayout(hPicker, "page picker");
            CheckTreeImages(GetDlgItem(hPicker, IDC_PAGE_TREE), {IDI_WEB_SITE, IDI_PAGE, IDI_FOLDER});
            ModalDriver::PostCommand(hPicker, IDCANCEL);
            return true;
        },
        [&](ModalDriver&) { return !IsWindow(hPicker); },
        [&](ModalDriver&) {
            ModalDriver::PostCommand(hItem, IDCANCEL);
            return true;
        },
        [&](ModalDriver&) { return !IsWindow(hItem); },
        [&](ModalDriver&) {
            page.PressCancel();
            return true;
        },
    });
}

} // namespace
