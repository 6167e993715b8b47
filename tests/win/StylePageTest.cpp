// The Style page inside the running sheet: what it shows for the settings,
// what the user's picks and typing store, and the integer check that keeps
// the sheet open.
#include "ExtensionPtr.h"
#include "MenuTreeDriver.h"

#include "ui/StylePageIds.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// Gives the text of the chosen entry in a drop-down list. With no choice it gives "(none)", so a
// test can tell an empty selection from an entry and compare both the same way.
std::wstring Selected(HWND hPage, int nID)
{
    HWND hList = GetDlgItem(hPage, nID);
    // CB_GETCURSEL answers CB_ERR, which is -1, when nothing is selected.
    int nIndex = static_cast<int>(SendMessageW(hList, CB_GETCURSEL, 0, 0));
    if (nIndex < 0)
        return L"(none)";
    // CB_GETLBTEXT is told no buffer size, so an entry read here must fit in 127 characters and
    // the terminator.
    wchar_t text[128] = {};
    SendMessageW(hList, CB_GETLBTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(text));
    return text;
}

// Chooses an entry as a user's pick would: it finds the text, selects it, then tells the page. The
// text must be in the list; a missing one fails the test but does not stop it.
void PickText(HWND hPage, int nID, const wchar_t* pszText)
{
    HWND hList = GetDlgItem(hPage, nID);
    // Index -1 starts the search at the top of the list. The whole entry has to match, so "9"
    // would not pick "96".
    LRESULT nIndex = SendMessageW(hList, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(pszText));
    EXPECT_GE(nIndex, 0) << CString(pszText).GetString();
    SendMessageW(hList, CB_SETCURSEL, static_cast<WPARAM>(nIndex), 0);
    // CB_SETCURSEL sends no CBN_SELCHANGE by itself, so the page would not hear of the pick
    // without this message.
    SendMessageW(hPage, WM_COMMAND, MAKEWPARAM(nID, CBN_SELCHANGE), reinterpret_cast<LPARAM>(hList));
}

std::wstring Text(HWND hPage, int nID)
{
    return ModalDriver::Text(GetDlgItem(hPage, nID));
}

// Runs the sheet on the Style page: the steps get the page's window.
void RunStylePage(COrvaneExtension& object, std::vector<std::function<bool(HWND hSheet, HWND hPage)>> steps)
{
    GeneralPage general;
    std::vector<ModalDriver::Step> driverSteps;
    // The page's window is not known while the steps are being built. The lambdas share this one
    // handle, which the first step fills in before the others read it.
    auto hStyle = std::make_shared<HWND>(nullptr);
    driverSteps.push_back([&general, hStyle](ModalDriver&) {
        SendMessageW(general.hSheet, PSM_SETCURSEL, 1, 0);
        *hStyle = ModalDriver::CurrentPage(general.hSheet);
        // A step that returns false is run again, so the test's own steps wait until the General
        // page is no longer the current one.
        return *hStyle != general.hPage;
    });
    // The step is copied into the lambda, but the page handle is read through the pointer when the
    // step runs, not here.
    for (auto& step : steps)
        driverSteps.push_back([&general, hStyle, step](ModalDriver&) { return step(general.hSheet, *hStyle); });
    RunSheet(object, general, std::move(driverSteps));
}

// Opens the page on an untouched new object, so the values expected here are the defaults of a new
// extension.
TEST(StylePageTest, ShowsTheSettings)
{
    ExtensionPtr object = NewExtension();
    RunStylePage(*object, {
        [](HWND hSheet, HWND hPage) {
            EXPECT_EQ(Selected(hPage, IDC_STYLE_FONT), L"Arial");
            EXPECT_EQ(Selected(hPage, IDC_STYLE_SIZE), L"10");
            EXPECT_EQ(SendDlgItemMessageW(hPage, IDC_STYLE_SIZE, CB_GETCOUNT, 0, 0), 26);
            EXPECT_EQ(Selected(hPage, IDC_STYLE_FONT_STYLE), L"normal");
            EXPECT_EQ(Text(hPage, IDC_STYLE_PADDING_LEFT), L"20");
            EXPECT_EQ(Text(hPage, IDC_STYLE_PADDING_RIGHT), L"20");
            EXPECT_EQ(Text(hPage, IDC_STYLE_PADDING_TOP), L"10");
            EXPECT_EQ(Text(hPage, IDC_STYLE_PADDING_BOTTOM), L"10");
            EXPECT_EQ(Selected(hPage, IDC_STYLE_ANIMATION), L"slide");
            EXPECT_EQ(Selected(hPage, IDC_STYLE_EASING), L"linear");
            EXPECT_EQ(Text(hPage, IDC_STYLE_DURATION), L"200");
            for (int nSpin : {IDC_STYLE_PADDING_LEFT_SPIN, IDC_STYLE_PADDING_RIGHT_SPIN, IDC_STYLE_PADDING_TOP_SPIN,
                     IDC_STYLE_PADDING_BOTTOM_SPIN}) {
                // Starting at -1 makes an unanswered message fail the check, since the lower limit
                // expected is 0.
                int nLower = -1;
                int nUpper = -1;
                SendDlgItemMessageW(hPage, nSpin, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&nLower),
                    reinterpret_cast<LPARAM>(&nUpper));
                EXPECT_EQ(nLower, 0) << nSpin;
                EXPECT_EQ(nUpper, 99) << nSpin;
            }
            ModalDriver::PressSheetButton(hSheet, PSBTN_CANCEL);
            return true;
        },
    });
}

// The page has to show something for a setting its lists lack: Arial for the unknown font, no
// selection for size 17. Pressing OK without a pick must not write that substitute back over the
// stored values.
TEST(StylePageTest, ANameOrSizeNotInTheListsStaysAsItWas)
{
    ExtensionPtr object = NewExtension();
    object->m_strFontName = _T("No Such Face");
    object->m_nFontSize = 17;
    RunStylePage(*object, {
        [](HWND hSheet, HWND hPage) {
            EXPECT_EQ(Selected(hPage, IDC_STYLE_FONT), L"Arial");
            EXPECT_EQ(Selected(hPage, IDC_STYLE_SIZE), L"(none)");
            ModalDriver::PressSheetButton(hSheet, PSBTN_OK);
            return true;
        },
    });
    EXPECT_EQ(object->m_strFontName, _T("No Such Face"));
    EXPECT_EQ(object->m_nFontSize, 17);
}

// Changes most settings in one visit and checks the object after the sheet has closed. The right
// padding is left alone and must keep its 20.
TEST(StylePageTest, PicksAndTypingAreStoredOnOk)
{
    ExtensionPtr object = NewExtension();
    std::wstring font;
    RunStylePage(*object, {
        [&](HWND hSheet, HWND hPage) {
            // Another face than Arial, whichever the system lists.
            HWND hFonts = GetDlgItem(hPage, IDC_STYLE_FONT);
            // Takes entry 1 when entry 0 is the current one, otherwise entry 0, so the pick is a
            // real change. The list needs at least two fonts.
            int nOther = SendMessageW(hFonts, CB_GETCURSEL, 0, 0) == 0 ? 1 : 0;
            wchar_t face[LF_FACESIZE] = {};
            SendMessageW(hFonts, CB_GETLBTEXT, static_cast<WPARAM>(nOther), reinterpret_cast<LPARAM>(face));
            font = face;
            PickText(hPage, IDC_STYLE_FONT, face);
            PickText(hPage, IDC_STYLE_SIZE, L"96");
            PickText(hPage, IDC_STYLE_EASING, L"jswing");
            PickText(hPage, IDC_STYLE_FONT_STYLE, L"bold italic");
            PickText(hPage, IDC_STYLE_ANIMATION, L"none");
            ModalDriver::SetText(hPage, IDC_STYLE_PADDING_LEFT, L"150"); // beyond the arrows' range
            // The spaces around the number are dropped: 7 is stored.
            ModalDriver::SetText(hPage, IDC_STYLE_PADDING_TOP, L" 7 ");
            ModalDriver::SetText(hPage, IDC_STYLE_DURATION, L"450");
            ModalDriver::PressSheetButton(hSheet, PSBTN_OK);
            return true;
        },
    });
    EXPECT_EQ(object->m_strFontName, font.c_str());
    EXPECT_EQ(object->m_nFontSize, 96);
    // Easing, font style and animation are stored as numbers, not as the texts picked: "jswing" is
    // 2, "bold italic" 3 and "none" 0.
    EXPECT_EQ(object->m_nEasing, 2);
    EXPECT_EQ(object->m_nFontStyle, 3);
    EXPECT_EQ(object->m_nAnimation, 0);
    EXPECT_EQ(object->m_nPaddingLeft, 150);
    EXPECT_EQ(object->m_nPaddingTop, 7);
    EXPECT_EQ(object->m_nPaddingRight, 20);
    EXPECT_EQ(object->m_nDuration, 450);
    // The size is in points and the CSS in pixels, at 96 pixels to 72 points: 96 * 96 / 72 = 128.
    EXPECT_NE(object->GetCSS().Find(_T("font-size: 128px")), -1);
}

// A padding or duration that is no integer shows the integer-check message
// and keeps the sheet open; fixed, OK goes through.
TEST(StylePageTest, ANonIntegerKeepsTheSheetOpen)
{
    for (int nEdit : {IDC_STYLE_PADDING_RIGHT, IDC_STYLE_DURATION}) {
        SCOPED_TRACE(nEdit);
        ExtensionPtr object = NewExtension();
        HWND hReport = nullptr;
        RunStylePage(*object, {
            [&](HWND hSheet, HWND hPage) {
                // Text that begins with digits must be refused as a whole, not read as 12.
                ModalDriver::SetText(hPage, nEdit, L"12px");
                ModalDriver::PressSheetButton(hSheet, PSBTN_OK);
                return true;
            },
            [&](HWND hSheet, HWND) { return (hReport = ThreadDialogOtherThan(hSheet)) != nullptr; },
            [&](HWND hSheet, HWND hPage) {
                EXPECT_EQ(ModalDriver::StaticTexts(hReport), L"Please enter an integer.");
                EXPECT_TRUE(IsWindow(hSheet));
                EXPECT_EQ(ModalDriver::CurrentPage(hSheet), hPage);
                // Posted, not sent, so this step returns at once; the next one waits until the
                // message window is gone.
                PostMessageW(hReport, WM_COMMAND, IDOK, 0);
                return true;
            },
            [&](HWND, HWND) { return !IsWindow(hReport); },
            [&](HWND hSheet, HWND hPage) {
                EXPECT_TRUE(IsWindow(hSheet));
                ModalDriver::SetText(hPage, nEdit, L"33");
                ModalDriver::PressSheetButton(hSheet, PSBTN_OK);
                return true;
            },
        });
        // The 33 typed after the refusal must reach the field that belongs to the edit under test.
        EXPECT_EQ(nEdit == IDC_STYLE_DURATION ? object->m_nDuration : object->m_nPaddingRight, 33);
    }
}

// Every label of the page fits on one line of its own width, in the page's
// font: a label that wraps shows only its first line.
TEST(StylePageTest, EveryLabelFitsOnOneLine)
{
    ExtensionPtr object = NewExtension();
    RunStylePage(*object, {
        [](HWND hSheet, HWND hPage) {
            int nLabels = 0;
            // Walks the page's direct children; those that are not static controls, or have no
            // text, are skipped below.
            for (HWND hChild = GetWindow(hPage, GW_CHILD); hChild; hChild = GetWindow(hChild, GW_HWNDNEXT)) {
                wchar_t name[16] = {};
                GetClassNameW(hChild, name, 16);
                std::wstring text = ModalDriver::Text(hChild);
                if (std::wstring(name) != L"Static" || text.empty())
                    continue;
                ++nLabels;
                RECT client = {};
                GetClientRect(hChild, &client);
                RECT one = ModalDriver::TextRect(hChild, DT_SINGLELINE);
                RECT wrapped = ModalDriver::TextRect(hChild, DT_WORDBREAK);
                // Equal heights mean that word wrapping added no line. A label too wide for its
                // control would measure taller when wrapped than on a single line.
                EXPECT_EQ(wrapped.bottom - wrapped.top, one.bottom - one.top)
                    << CString(text.c_str()).GetString() << " needs " << (one.right - one.left) << " of "
                    << (client.right - client.left) << " pixels";
            }
            // The count keeps the test from passing when the loop finds no labels or misses some;
            // it changes when a label is added or removed.
            EXPECT_EQ(nLabels, 14);
            ModalDriver::PressSheetButton(hSheet, PSBTN_CANCEL);
            return true;
        },
    });
}

} // namespace
