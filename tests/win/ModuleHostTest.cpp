// The module as a host meets it: this program does not link the module; it
// loads Tresslin.orx64 with LoadLibrary, finds the five exports by name, and
// reads the module's resources as the host's resource search would.
#include "TestUtil.h"
#include "TestWindows.h"

#include "extension/OrvaneExtension.h"
#include "framework/base/Object.h"
#include "framework/win/ResourceChain.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// googletest makes a new fixture object for each test, so m_module is loaded before SetUp and
// given up again after the test body. No test sees state that another left in the module.
class ModuleHostTest : public testing::Test {
protected:
    // A fatal failure in SetUp makes googletest skip the test body, so the tests can use m_hModule
    // without asking again. The error code is read only when the assertion fails.
    void SetUp() override { ASSERT_NE(m_module.m_hModule, nullptr) << "LoadLibrary: error " << GetLastError(); }
    LoadedModule m_module;
};

TEST_F(ModuleHostTest, ExportsTheFiveFunctionsByTheirPlainNames)
{
    // GetProcAddress compares names exactly, letter case included, so an export under a decorated
    // C++ name would come back as null here.
    for (const char* pszName : {"CreateExtensionObject", "DeleteExtensionObject", "GetDescription",
             "GetToolbarText", "GetToolbarBitmap"})
        EXPECT_NE(GetProcAddress(m_module.m_hModule, pszName), nullptr) << pszName;
}

TEST_F(ModuleHostTest, RegistersTheClipboardFormatOfCopiedMenusWhenItLoads)
{
    // This export is a variable, not a function: the address found is that of the UINT itself, so
    // it is read through the pointer.
    auto* pFormat = m_module.Export<const UINT*>("g_cfMenuData");
    ASSERT_NE(pFormat, nullptr);
    EXPECT_GE(*pFormat, 0xC000u); // the range of registered formats
    wchar_t name[64] = {};
    // The count returned leaves out the terminator: ORV_MENU_DATA has 13 characters.
    EXPECT_EQ(GetClipboardFormatNameW(*pFormat, name, 64), 13);
    EXPECT_STREQ(name, L"ORV_MENU_DATA");
}

TEST_F(ModuleHostTest, TextFunctionsFollowTheCopyRule)
{
    struct Case {
        UINT nSize;
        const wchar_t* pszExpected; // what the buffer holds up to its terminator; null: untouched
        int nResult;
    };
    // The size counts the terminator, and the result is the smaller of the size and 8, the length
    // of the full text. Size 5 holds "Tres" and gives 5, the size, because the text was cut. Size
    // 9 holds all of it and gives 8. A result of 8 alone therefore does not tell whether the text
    // was cut: sizes 8 and 9 both give it.
    const Case cases[] = {
        {0, nullptr, 0},
        {1, L"", 1},
        {5, L"Tres", 5},
        {8, L"Tressli", 8},
        {9, L"Tresslin", 8},
        {100, L"Tresslin", 8},
    };
    for (const char* pszName : {"GetDescription", "GetToolbarText"}) {
        auto pfn = m_module.Export<PFN_GetText>(pszName);
        ASSERT_NE(pfn, nullptr);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(pszName) + " size " + std::to_string(c.nSize));
            // The buffer is longer than the largest size passed (100) and filled with a mark, so
            // that a write past the terminator shows up as a changed mark.
            std::vector<WCHAR> buffer(128, 0x7777);
            EXPECT_EQ(pfn(buffer.data(), c.nSize), c.nResult);
            // With size 0 not even a terminator may be written. The continue also keeps the null
            // pszExpected away from wcslen.
            if (!c.pszExpected) {
                EXPECT_EQ(buffer[0], 0x7777);
                continue;
            }
            size_t nLength = wcslen(c.pszExpected);
            // The string is built from a fixed number of characters, not up to a terminator, so
            // the text and its terminator are checked separately.
            EXPECT_EQ(std::wstring(buffer.data(), nLength), c.pszExpected);
            EXPECT_EQ(buffer[nLength], 0);
            EXPECT_EQ(buffer[nLength + 1], 0x7777); // nothing written after the terminator
        }
    }
}

TEST_F(ModuleHostTest, CreatesAndDeletesObjects)
{
    auto pfnCreate = m_module.Export<PFN_CreateExtensionObject>("CreateExtensionObject");
    auto pfnDelete = m_module.Export<PFN_DeleteExtensionObject>("DeleteExtensionObject");
    ASSERT_NE(pfnCreate, nullptr);
    ASSERT_NE(pfnDelete, nullptr);
    // The object comes from the module and goes back through the module's own delete function, so
    // that creation and deletion stay on the same side of the DLL boundary.
    COrvaneExtension* pObject = pfnCreate();
    ASSERT_NE(pObject, nullptr);
    // Virtual operations reach the module through the object alone.
    EXPECT_EQ(pObject->GetVersion(), 10);
    EXPECT_EQ(pObject->UseDIV(), 1);
    EXPECT_EQ(pObject->GetAssetCount(), 0);
    pfnDelete(pObject);
    // Deleting null has to be accepted and return normally; there is no result to compare.
    pfnDelete(nullptr);
}

TEST_F(ModuleHostTest, ToolbarBitmapIsANewSixteenPixelTwentyFourBitImage)
{
    auto pfnBitmap = m_module.Export<PFN_GetToolbarBitmap>("GetToolbarBitmap");
    ASSERT_NE(pfnBitmap, nullptr);
    HBITMAP hBitmap = pfnBitmap();
    // A second call while the first bitmap still exists must give another handle. One shared
    // bitmap would be deleted by the first caller under the second one's hands.
    HBITMAP hSecond = pfnBitmap();
    ASSERT_NE(hBitmap, nullptr);
    EXPECT_NE(hSecond, hBitmap);
    BITMAP bm = {};
    // For a bitmap handle GetObjectW returns the number of bytes it stored, so a full BITMAP is
    // the sign of success.
    ASSERT_EQ(GetObjectW(hBitmap, sizeof(bm), &bm), static_cast<int>(sizeof(bm)));
    EXPECT_EQ(bm.bmWidth, 16);
    EXPECT_EQ(bm.bmHeight, 16);
    EXPECT_EQ(bm.bmBitsPixel, 24);

    // The picture: a grey list (frame, rows) with a dark downward chevron.
    HDC hDC = CreateCompatibleDC(nullptr);
    // GetPixel reads from a device context, so the bitmap is selected into a memory one. The
    // object that was there before is kept to be put back.
    HGDIOBJ hOld = SelectObject(hDC, hBitmap);
    struct Pixel {
        int x, y;
        COLORREF color;
    };
    // Each point stands for one part of the picture. The chevron's arms run diagonally: from (7,6)
    // three right and three down to the point (10,9), and from there three right and three up to
    // (13,6).
    const Pixel pixels[] = {
        {0, 0, RGB(192, 192, 192)},   // outside the frame
        {1, 0, RGB(64, 64, 64)},      // frame
        {3, 2, RGB(128, 128, 128)},   // first row's text
        {2, 1, RGB(224, 224, 224)},   // first row's background
        {7, 6, RGB(32, 32, 32)},      // chevron, upper left
        {13, 6, RGB(32, 32, 32)},     // chevron, upper right
        {10, 9, RGB(32, 32, 32)},     // chevron's point
        {10, 6, RGB(224, 224, 224)},  // inside the chevron's arms
    };
    for (const Pixel& p : pixels)
        EXPECT_EQ(GetPixel(hDC, p.x, p.y), p.color) << p.x << "," << p.y;
    // The bitmap must leave the device context before DeleteObject below, which fails for a bitmap
    // that is still selected.
    SelectObject(hDC, hOld);
    DeleteDC(hDC);

    // The caller owns both handles.
    EXPECT_TRUE(DeleteObject(hBitmap));
    EXPECT_TRUE(DeleteObject(hSecond));
}

// This is a plain TEST because the fixture would have loaded the module already, and the first two
// checks need the state before loading.
TEST(ModuleLifetimeTest, LoadingRegistersTheItemClassesAndTheResourcesUnloadingRemovesThem)
{
    EXPECT_EQ(CRuntimeClass::FromName("CMenuItem"), nullptr);
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCEW(31751), RT_DIALOG), nullptr);
    {
        // The inner block sets the module's lifetime: it is unloaded at the closing brace, and the
        // checks after that look at what remains.
        LoadedModule module;
        ASSERT_NE(module.m_hModule, nullptr);
        EXPECT_NE(CRuntimeClass::FromName("CMenuItem"), nullptr);
        EXPECT_NE(CRuntimeClass::FromName("CMenuBarItem"), nullptr);
        EXPECT_NE(CRuntimeClass::FromName("CStylePage"), nullptr);
        // The handle returned names the module that holds the resource, so this shows that the
        // search reached this module and not just some resource with the same number.
        EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCEW(31751), RT_DIALOG), module.m_hModule);
        EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCEW(31242), RT_BITMAP), module.m_hModule);
    }
    // Windows counts the loads of a DLL, so null here means that the last reference is gone. A
    // LoadedModule kept alive elsewhere in the program would make this fail.
    EXPECT_EQ(GetModuleHandleW(L"Tresslin.orx64"), nullptr);
    // The class list and the resource search outlive the module, so an entry left behind would
    // refer to memory that is no longer mapped.
    EXPECT_EQ(CRuntimeClass::FromName("CMenuItem"), nullptr);
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCEW(31751), RT_DIALOG), nullptr);
}

// --- resources ---------------------------------------------------------------------

#pragma pack(push, 2)
struct GroupIconEntry {
    BYTE bWidth;
    BYTE bHeight;
    BYTE bColorCount;
    BYTE bReserved;
    WORD wPlanes;
    WORD wBitCount;
    DWORD dwBytesInRes;
    // The number of the icon resource that holds the picture. It ends the entry at 14 bytes. With
    // default packing the entry would be padded to 16, and the second and later entries would be
    // read from the wrong place.
    WORD nID;
};
// Three words, 6 bytes, with the entries following directly.
struct GroupIconHeader {
    WORD idReserved;
    // 1 for icons; the same layout with 2 describes cursors.
    WORD idType;
    WORD idCount;
};
#pragma pack(pop)

TEST_F(ModuleHostTest, IconsHoldSixteenTwentyFourAndThirtyTwoPixelsWithThirtyTwoBitColour)
{
    // One picture for each of 96, 144 and 192 dots per inch.
    const int sizes[] = {16, 24, 32};
    for (UINT nID : {235u, 236u, 31717u, 31718u, 131u}) {
        SCOPED_TRACE(nID);
        DWORD dwSize = 0;
        auto* pHeader = static_cast<const GroupIconHeader*>(
            AfxLoadResourceData(m_module.m_hModule, MAKEINTRESOURCEW(nID), RT_GROUP_ICON, &dwSize));
        ASSERT_NE(pHeader, nullptr);
        // The header and three entries take 6 + 3 * 14 = 48 bytes. This must hold before the loop
        // below reads the entries.
        ASSERT_GE(dwSize, sizeof(GroupIconHeader) + 3 * sizeof(GroupIconEntry));
        EXPECT_EQ(pHeader->idType, 1);
        // Fatal, because the loop below takes exactly three entries and expects them in the order
        // of sizes.
        ASSERT_EQ(pHeader->idCount, 3);
        auto* pEntries = reinterpret_cast<const GroupIconEntry*>(pHeader + 1);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(pEntries[i].bWidth, sizes[i]);
            EXPECT_EQ(pEntries[i].bHeight, sizes[i]);
            EXPECT_EQ(pEntries[i].wBitCount, 32);
        }

        // LoadImageW scales another picture when none has the size asked for, so this loop shows
        // that the icons load at each size, while the entries above prove that the exact sizes are
        // present.
        for (int nSize : sizes) {
            HICON hIcon = static_cast<HICON>(
                LoadImageW(m_module.m_hModule, MAKEINTRESOURCEW(nID), IMAGE_ICON, nSize, nSize, 0));
            ASSERT_NE(hIcon, nullptr);
            ICONINFO info = {};
            ASSERT_TRUE(GetIconInfo(hIcon, &info));
            BITMAP bm = {};
            GetObjectW(info.hbmColor, sizeof(bm), &bm);
            EXPECT_EQ(bm.bmWidth, nSize);
            EXPECT_EQ(bm.bmHeight, nSize);
            // GetIconInfo makes new bitmaps for colour and mask, which the caller must delete
            // besides the icon itself.
            DeleteObject(info.hbmColor);
            DeleteObject(info.hbmMask);
            DestroyIcon(hIcon);
        }
    }
}

TEST_F(ModuleHostTest, CarriesTheSubMenuArrowAsAnSvgResource)
{
    DWORD dwSize = 0;
    auto* pText = static_cast<const char*>(AfxLoadResourceData(m_module.m_hModule, MAKEINTRESOURCEW(31245), L"SVG", &dwSize));
    ASSERT_NE(pText, nullptr);
    // Resource data carries no terminator of its own, so the length has to come from dwSize.
    std::string svg(pText, dwSize);
    // Searching backwards from position 0 can match only at the very start, so 0 means "begins
    // with" and anything else is npos.
    EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0u) << svg;
    // The path goes from (2, 3.5) to (5, 6.5) and up to (8, 3.5). As y grows downwards in SVG, the
    // arrow points down.
    EXPECT_NE(svg.find("<path d=\"M2 3.5 L5 6.5 L8 3.5\""), std::string::npos) << svg;
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
}

// A dialog template (DLGTEMPLATEEX) as the resource holds it.
struct ControlTemplate {
    int nID;
    std::wstring strClass; // the predefined classes by name: Button, Edit, Static, ComboBox
    std::wstring strText;
    // In dialog units, as the template stores them, not in pixels.
    int x, y, cx, cy;
    DWORD dwStyle;
};

struct DialogTemplate {
    DWORD dwStyle = 0;
    std::wstring strCaption;
    int cx = 0, cy = 0;
    // Stays 0 when the template's style names no font.
    int nPointSize = 0;
    std::wstring strFace;
    std::vector<ControlTemplate> controls;
};

// Walks the template from front to back. Every read moves m_nPos on, so the order of the calls is
// the layout itself, and fields of no interest must still be read to reach the next one. Reads
// beyond the end give 0 but still advance, which lets Read detect a short template once, at its
// end.
class TemplateReader {
public:
    // The data is not copied, so it must stay valid until Read has returned.
    TemplateReader(const void* pData, DWORD dwSize) : m_p(static_cast<const BYTE*>(pData)), m_nSize(dwSize) {}

    // Good for one call per reader, since the position is not set back.
    DialogTemplate Read()
    {
        DialogTemplate t;
        EXPECT_EQ(Word(), 1);      // dlgVer
        EXPECT_EQ(Word(), 0xFFFF); // signature: the extended form
        Dword();                   // helpID
        Dword();                   // exStyle
        t.dwStyle = Dword();
        int nItems = Word();
        // The dialog's own x and y, which the tables do not give.
        Short();
        Short();
        t.cx = Short();
        t.cy = Short();
        NameOrOrdinal(); // menu
        NameOrOrdinal(); // class
        t.strCaption = String();
        // The font fields are present only when the style has one of these bits. Reading them
        // without it would take the first control's bytes for a font.
        if (t.dwStyle & (DS_SETFONT | DS_FIXEDSYS)) {
            t.nPointSize = Word();
            Word(); // weight
            Word(); // italic, charset
            t.strFace = String();
        }
        for (int i = 0; i < nItems; ++i) {
            // Every control starts on a 4-byte boundary, while the strings before it may end on
            // any even offset.
            Align(4);
            ControlTemplate c;
            Dword(); // helpID
            Dword(); // exStyle
            c.dwStyle = Dword();
            c.x = Short();
            c.y = Short();
            c.cx = Short();
            c.cy = Short();
            c.nID = static_cast<int>(Dword());
            c.strClass = NameOrOrdinal();
            c.strText = NameOrOrdinal();
            // The word counts the bytes that follow it. The right side of += is evaluated first
            // (C++17), so Word's own step of 2 is kept and the count is added to it: a count of 6
            // moves the position by 8.
            m_nPos += Word(); // creation data
            t.controls.push_back(c);
        }
        // Finds a template that ended too early: the position then lies beyond the size, even
        // though no byte outside the data was read.
        EXPECT_LE(m_nPos, m_nSize);
        return t;
    }

private:
    WORD Word()
    {
        WORD w = 0;
        // Copied with memcpy because the data has no type or alignment to rely on. The position
        // moves on even when nothing was left to copy.
        if (m_nPos + 2 <= m_nSize)
            std::memcpy(&w, m_p + m_nPos, 2);
        m_nPos += 2;
        return w;
    }
    short Short() { return static_cast<short>(Word()); }
    DWORD Dword()
    {
        // The low word is read in a statement of its own, because the order of two Word calls
        // within one expression would be unspecified.
        DWORD lo = Word();
        return lo | (static_cast<DWORD>(Word()) << 16);
    }
    // Rounds up to the next multiple of n, counted from the start of the template: with n = 4, 86
    // becomes 88 and 88 stays.
    void Align(size_t n) { m_nPos = (m_nPos + n - 1) / n * n; }
    std::wstring String()
    {
        std::wstring s;
        // Stops at the terminator, which is consumed, or at the end of the data, where Word gives
        // 0.
        for (WORD ch; (ch = Word()) != 0 && m_nPos <= m_nSize;)
            s += static_cast<wchar_t>(ch);
        return s;
    }
    std::wstring NameOrOrdinal()
    {
        // The first word decides the form: 0 is an empty field, 0xFFFF announces a number in the
        // next word, and anything else is already the first character of a text.
        WORD first = Word();
        if (first == 0)
            return L"";
        if (first == 0xFFFF) {
            switch (Word()) {
            case 0x80: return L"Button";
            case 0x81: return L"Edit";
            case 0x82: return L"Static";
            case 0x83: return L"ListBox";
            case 0x84: return L"ScrollBar";
            case 0x85: return L"ComboBox";
            // A name that no table uses, so an unknown class number fails the comparison.
            default: return L"#?";
            }
        }
        // The first character has already been consumed, so it is put in front of what String
        // reads.
        std::wstring s(1, static_cast<wchar_t>(first));
        return s + String();
    }

    const BYTE* m_p;
    size_t m_nSize;
    size_t m_nPos = 0;
};

// One control as the tables give it: what must be set in its style, and
// what must not.
struct ExpectedControl {
    // -1 for controls without a number of their own, such as group boxes and most labels.
    int nID;
    const wchar_t* pszClass;
    const wchar_t* pszText;
    int x, y, cx, cy;
    // Every bit given here must be set, and no bit of dwAbsent may be. A 0 in either asks for
    // nothing.
    DWORD dwRequired;
    DWORD dwAbsent;
};

struct ExpectedTemplate {
    UINT nID;
    const wchar_t* pszCaption;
    int cx, cy;
    const wchar_t* pszFace;
    DWORD dwRequired;
    DWORD dwAbsent;
    std::vector<ExpectedControl> controls;
};

constexpr DWORD kGroup = BS_GROUPBOX;
// BS_PUSHBUTTON has the value 0, so a plain push button has no type bit to require.
constexpr DWORD kPush = WS_TABSTOP;
constexpr DWORD kList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
// CBS_DROPDOWNLIST is 3 and includes the bits of CBS_DROPDOWN (2) and CBS_SIMPLE (1). Rows with
// kCombo therefore also list CBS_SIMPLE as absent; without that a drop-down list would pass as
// well.
constexpr DWORD kCombo = CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP;
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
// UDS_AUTOBUDDY takes the window just before the spin control as its partner, so each spin control
// has to follow its edit field directly in the template.
constexpr DWORD kSpin = UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS | UDS_NOTHOUSANDS;
// Meant for the dwAbsent column: a control that starts out invisible.
constexpr DWORD kHidden = WS_VISIBLE;
constexpr DWORD kPage = DS_SETFONT | WS_CHILD | WS_CAPTION;

// The controls stand in the order of the template, because the test compares them index by index.
// That order is also the dialog's tab order.
const ExpectedTemplate kTemplates[] = {
    {31751, L"General", 350, 200, L"MS Sans Serif", kPage, WS_POPUP, {
        {-1, L"Button", L"Menu Items", 6, 4, 338, 188, kGroup, 0},
        {345, L"SysTreeView32", L"", 14, 16, 264, 168,
            TVS_HASLINES | TVS_HASBUTTONS | TVS_SHOWSELALWAYS | TVS_FULLROWSELECT | WS_BORDER | WS_TABSTOP,
            TVS_LINESATROOT | TVS_EDITLABELS | TVS_DISABLEDRAGDROP},
        {5027, L"Button", L"&Add...", 286, 16, 50, 14, kPush, 0},
        {5028, L"Button", L"&Edit...", 286, 34, 50, 14, kPush, 0},
        {5029, L"Button", L"&Delete", 286, 52, 50, 14, kPush, 0},
        {606, L"Button", L"&Copy", 286, 70, 50, 14, kPush, 0},
        {1182, L"Button", L"&Paste", 286, 88, 50, 14, kPush, 0},
        {5037, L"Button", L"Move &Up", 286, 116, 50, 14, kPush, 0},
        {5038, L"Button", L"Move Do&wn", 286, 134, 50, 14, kPush, 0},
        {1242, L"Button", L"<<", 286, 152, 50, 14, kPush, 0},
        {1243, L"Button", L">>", 286, 170, 50, 14, kPush, 0},
    }},
    {31243, L"Style", 350, 200, L"MS Sans Serif", kPage, WS_POPUP, {
        {-1, L"Button", L"General", 6, 4, 338, 81, kGroup, 0},
        {-1, L"Static", L"Font:", 12, 16, 44, 12, 0, 0},
        {5043, L"ComboBox", L"", 65, 16, 85, 99, kList | CBS_SORT, CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE},
        {-1, L"Static", L"Size:", 176, 16, 40, 12, 0, 0},
        {5042, L"ComboBox", L"", 245, 16, 40, 99, kList, CBS_SORT},
        {-1, L"Static", L"Style:", 12, 33, 44, 12, 0, 0},
        {276, L"ComboBox", L"", 65, 33, 85, 51, kList, CBS_SORT},
        {-1, L"Static", L"Padding left:", 11, 50, 44, 12, 0, 0},
        {5062, L"Edit", L"", 65, 50, 40, 12, kEdit, ES_NUMBER},
        {5065, L"msctls_updown32", L"", 112, 52, 11, 14, kSpin, 0},
        {-1, L"Static", L"Padding right:", 176, 50, 64, 12, 0, 0},
        {5066, L"Edit", L"", 245, 50, 40, 12, kEdit, ES_NUMBER},
        {5067, L"msctls_updown32", L"", 274, 48, 11, 14, kSpin, 0},
        {-1, L"Static", L"Padding top:", 11, 67, 44, 12, 0, 0},
        {5068, L"Edit", L"", 65, 67, 40, 12, kEdit, ES_NUMBER},
        {5069, L"msctls_updown32", L"", 112, 69, 11, 14, kSpin, 0},
        {-1, L"Static", L"Padding bottom:", 176, 67, 64, 12, 0, 0},
        {5070, L"Edit", L"", 245, 67, 40, 12, kEdit, ES_NUMBER},
        {5071, L"msctls_updown32", L"", 274, 66, 11, 14, kSpin, 0},
        {-1, L"Button", L"Colors", 6, 89, 338, 50, kGroup, 0},
        {-1, L"Static", L"Background:", 12, 101, 51, 14, 0, 0},
        {153, L"Button", L"Background", 65, 101, 85, 14, kPush, BS_OWNERDRAW},
        {-1, L"Static", L"Text:", 12, 118, 51, 14, 0, 0},
        {149, L"Button", L"Text", 65, 118, 85, 14, kPush, BS_OWNERDRAW},
        {-1, L"Static", L"Background hover:", 176, 101, 66, 14, 0, 0},
        {150, L"Button", L"Background Hover", 245, 101, 85, 14, kPush, BS_OWNERDRAW},
        {-1, L"Static", L"Text Hover:", 176, 118, 61, 14, 0, 0},
        {151, L"Button", L"Text Hover", 245, 118, 85, 14, kPush, BS_OWNERDRAW},
        {-1, L"Button", L"Animation", 6, 143, 338, 50, kGroup, 0},
        {-1, L"Static", L"Animation:", 12, 156, 41, 12, 0, 0},
        {277, L"ComboBox", L"", 65, 156, 85, 50, kList, CBS_SORT},
        {-1, L"Static", L"Easing:", 12, 173, 46, 12, 0, 0},
        {1129, L"ComboBox", L"", 65, 173, 85, 80, kList, CBS_SORT},
        {-1, L"Static", L"Duration:", 176, 156, 42, 12, 0, 0},
        {320, L"Edit", L"", 245, 156, 40, 12, kEdit, ES_NUMBER},
        {324, L"msctls_updown32", L"", 279, 156, 11, 14, kSpin, 0},
    }},
    {31753, L"Add Menu Item", 300, 210, L"MS Shell Dlg",
        DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU, WS_CHILD, {
        {-1, L"Button", L"General", 6, 3, 288, 51, kGroup, 0},
        {-1, L"Static", L"Te&xt:", 12, 16, 49, 12, 0, WS_TABSTOP},
        {142, L"Edit", L"", 62, 16, 225, 12, kEdit, 0},
        {-1, L"Static", L"&Icon:", 12, 33, 49, 12, 0, WS_TABSTOP},
        {5065, L"ComboBox", L"", 62, 33, 100, 175, kList | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, CBS_SORT},
        {-1, L"Button", L"Link", 6, 57, 288, 67, kGroup, 0},
        {-1, L"Static", L"&Link To:", 12, 70, 49, 12, 0, WS_TABSTOP},
        {148, L"ComboBox", L"", 62, 70, 100, 50, kList, CBS_SORT},
        {5051, L"Static", L"&URL:", 12, 87, 49, 12, WS_VISIBLE, WS_TABSTOP},
        {5040, L"ComboBox", L"", 62, 87, 225, 72, kCombo | CBS_AUTOHSCROLL, CBS_SIMPLE | CBS_SORT},
        {434, L"Edit", L"", 62, 87, 225, 12, kEdit | ES_READONLY, kHidden},
        {127, L"Edit", L"", 62, 87, 225, 12, kEdit, 0},
        {692, L"ComboBox", L"", 62, 87, 225, 30, kList, kHidden},
        {-1, L"Static", L"Book&mark:", 12, 104, 49, 12, 0, WS_TABSTOP},
        {265, L"ComboBox", L"", 62, 104, 100, 75, kList | CBS_SORT, 0},
        {192, L"Button", L"&Select...", 237, 104, 50, 14, kPush, kHidden},
        {128, L"Button", L"&Browse...", 237, 104, 50, 14, kPush, kHidden},
        {-1, L"Button", L"Target Window or Frame", 6, 128, 288, 54, kGroup, 0},
        {427, L"Static", L"&Target:", 12, 142, 49, 12, 0, WS_TABSTOP},
        {689, L"ComboBox", L"", 62, 142, 140, 67, kList | CBS_AUTOHSCROLL, CBS_SORT},
        {688, L"Static", L"&Value:", 210, 142, 22, 12, 0, WS_TABSTOP},
        {5018, L"ComboBox", L"", 237, 142, 50, 67, kCombo, CBS_SIMPLE | CBS_SORT},
        {1, L"Button", L"OK", 189, 190, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP, 0},
        {2, L"Button", L"Cancel", 244, 190, 50, 14, kPush, BS_DEFPUSHBUTTON},
    }},
    {31716, L"Select Page", 300, 254, L"MS Shell Dlg",
        DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX, WS_CHILD, {
        {1006, L"SysTreeView32", L"", 7, 8, 285, 221,
            WS_BORDER | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS, 0},
        {1, L"Button", L"OK", 187, 234, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP, 0},
        {2, L"Button", L"Cancel", 242, 234, 50, 14, kPush, BS_DEFPUSHBUTTON},
    }},
};

TEST_F(ModuleHostTest, DialogTemplatesAreAsTheTablesGiveThem)
{
    for (const ExpectedTemplate& e : kTemplates) {
        SCOPED_TRACE(e.nID);
        DWORD dwSize = 0;
        const void* pData = AfxLoadResourceData(m_module.m_hModule, MAKEINTRESOURCEW(e.nID), RT_DIALOG, &dwSize);
        ASSERT_NE(pData, nullptr);
        DialogTemplate t = TemplateReader(pData, dwSize).Read();
        EXPECT_EQ(t.strCaption, e.pszCaption);
        EXPECT_EQ(t.cx, e.cx);
        EXPECT_EQ(t.cy, e.cy);
        EXPECT_EQ(t.nPointSize, 8);
        EXPECT_EQ(t.strFace, e.pszFace);
        EXPECT_EQ(t.dwStyle & e.dwRequired, e.dwRequired);
        EXPECT_EQ(t.dwStyle & e.dwAbsent, 0u);
        // Fatal, because the loop indexes both lists with the same i.
        ASSERT_EQ(t.controls.size(), e.controls.size());
        for (size_t i = 0; i < t.controls.size(); ++i) {
            const ControlTemplate& c = t.controls[i];
            const ExpectedControl& x = e.controls[i];
            SCOPED_TRACE(WideToUtf8(CString(x.pszText)) + " #" + std::to_string(x.nID));
            // The template stores 32 bits, and -1 may stand there as 0xFFFF or 0xFFFFFFFF. Cut
            // down to a short, both give -1, while the positive numbers in the tables fit
            // unchanged.
            EXPECT_EQ(static_cast<short>(c.nID), x.nID);
            EXPECT_EQ(CString(c.strClass.c_str()).CompareNoCase(x.pszClass), 0) // class names ignore case
                << WideToUtf8(CString(c.strClass.c_str()));
            EXPECT_EQ(c.strText, x.pszText);
            EXPECT_EQ(c.x, x.x);
            EXPECT_EQ(c.y, x.y);
            EXPECT_EQ(c.cx, x.cx);
            EXPECT_EQ(c.cy, x.cy);
            EXPECT_EQ(c.dwStyle & x.dwRequired, x.dwRequired);
            EXPECT_EQ(c.dwStyle & x.dwAbsent, 0u);
            EXPECT_TRUE(c.dwStyle & WS_CHILD);
            // Every control must be visible unless its row says kHidden. The whole dwAbsent is
            // compared, so a row that joined kHidden with another bit would be asked to be hidden
            // and visible at once.
            if (x.dwAbsent != kHidden) {
                EXPECT_TRUE(c.dwStyle & WS_VISIBLE);
            }
        }
    }
}

// The entries of a template's lists: (control, text) in order.
std::vector<std::pair<int, std::wstring>> DialogLists(HMODULE hModule, UINT nID)
{
    DWORD dwSize = 0;
    auto* pWords = static_cast<const WORD*>(AfxLoadResourceData(hModule, MAKEINTRESOURCEW(nID), L"DIALOGLISTS", &dwSize));
    std::vector<std::pair<int, std::wstring>> entries;
    size_t n = dwSize / 2;
    size_t i = 0;
    // Each entry is a control number, the characters of its text and a word 0, as in 276, n, o, r,
    // m, a, l, 0. A word 0 in the place of a control number ends the list.
    while (pWords && i < n && pWords[i] != 0) {
        int nControl = pWords[i++];
        std::wstring text;
        while (i < n && pWords[i] != 0)
            text += static_cast<wchar_t>(pWords[i++]);
        // Steps over the text's terminator to the next control number.
        ++i;
        entries.emplace_back(nControl, text);
    }
    // The loop stops on the closing 0, which must be the last word of the resource. When dwSize is
    // 0, n - 1 wraps round to the largest size_t, so an empty list fails too.
    EXPECT_EQ(i, n - 1) << "the list ends with a single word 0";
    return entries;
}

TEST_F(ModuleHostTest, TemplatesHoldTheirListEntries)
{
    // The comparison covers order and number as well as text. The template rows for these three
    // combo boxes rule out CBS_SORT, so the order here is the order in which the entries are
    // listed.
    const std::vector<std::pair<int, std::wstring>> style = {
        {276, L"normal"}, {276, L"italic"}, {276, L"bold"}, {276, L"bold italic"},
        {277, L"none"}, {277, L"slide"},
        {1129, L"linear"}, {1129, L"swing"}, {1129, L"jswing"}, {1129, L"easeInQuad"}, {1129, L"easeOutQuad"},
        {1129, L"easeInOutQuad"}, {1129, L"easeInCubic"}, {1129, L"easeOutCubic"}, {1129, L"easeInOutCubic"},
        {1129, L"easeInQuart"}, {1129, L"easeOutQuart"}, {1129, L"easeInOutQuart"}, {1129, L"easeInQuint"},
        {1129, L"easeOutQuint"}, {1129, L"easeInOutQuint"}, {1129, L"easeInSine"}, {1129, L"easeOutSine"},
        {1129, L"easeInOutSine"}, {1129, L"easeInExpo"}, {1129, L"easeOutExpo"}, {1129, L"easeInOutExpo"},
        {1129, L"easeInCirc"}, {1129, L"easeOutCirc"}, {1129, L"easeInOutCirc"}, {1129, L"easeInElastic"},
        {1129, L"easeOutElastic"}, {1129, L"easeInOutElastic"}, {1129, L"easeInBack"}, {1129, L"easeOutBack"},
        {1129, L"easeInOutBack"}, {1129, L"easeInBounce"}, {1129, L"easeOutBounce"}, {1129, L"easeInOutBounce"},
    };
    EXPECT_EQ(DialogLists(m_module.m_hModule, 31243), style);

    // Texts must match to the character, including the space at the end of "Previous Page ".
    const std::vector<std::pair<int, std::wstring>> item = {
        {148, L"External web address"}, {148, L"Page in this project"}, {148, L"Email address"}, {148, L"File"},
        {689, L"Open in the same browser window"}, {689, L"Open in a new browser window"},
        {689, L"Open in another window or frame"},
        {5018, L"_blank"}, {5018, L"_self"}, {5018, L"_parent"}, {5018, L"_top"},
        {692, L"Parent Page"}, {692, L"Child Page"}, {692, L"Next Page"}, {692, L"Previous Page "},
        {692, L"Back"}, {692, L"Close the current browser window"}, {692, L"Print the current page"},
        {692, L"Reload Page"},
    };
    EXPECT_EQ(DialogLists(m_module.m_hModule, 31753), item);
}

} // namespace
