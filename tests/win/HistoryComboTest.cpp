// The address history on a real combo box, stored under a registry key of
// each test's own (the application object's key, profile and section).
#include "ControlsTestUtil.h"

#include "controls/HistoryCombo.h"
#include "framework/win/App.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::wstring>;

// Runs the history control on a real combo box and compares three views of it: the entries in the
// window, the data kept with them and the values in the registry. A stored value is the address, a
// bar and optional data, under a name numbered from 0. Tests fill the registry first, then open
// the control, because loading reads what is there at that moment, and then type addresses that
// save the list again. The last test derives from the control to look at its item data once its
// destroy handling has run.
constexpr wchar_t kSection[] = L"URL_History";

// Gives each test a registry profile named after the test, so one test's values are never loaded
// by another.
class HistoryComboTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The name is widened character by character, which is enough because a test name is a
        // plain C++ identifier.
        const char* pszName = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        m_profile = L"History." + std::wstring(pszName, pszName + strlen(pszName));
        m_app.SetRegistryKey(L"TresslinTests");
        m_app.SetProfileName(m_profile.c_str());
        m_key = L"Software\\TresslinTests\\" + m_profile + L"\\" + kSection;
        // Clears what a run that was cut short may have left, since TearDown did not get to it.
        RegDeleteTreeW(HKEY_CURRENT_USER, (L"Software\\TresslinTests\\" + m_profile).c_str());
    }
    void TearDown() override
    {
        // The control goes while the application object and the parent window still exist.
        m_combo.reset();
        RegDeleteTreeW(HKEY_CURRENT_USER, (L"Software\\TresslinTests\\" + m_profile).c_str());
    }

    // The values "URL_History<n>" as stored, from 0 up to the first missing one.
    Texts Stored() const
    {
        Texts values;
        // Has no upper limit of its own: the first failed read ends it, so values behind a gap are
        // not seen. Use IsStored for those.
        for (int n = 0;; ++n) {
            wchar_t value[1024] = {};
            // Set again in each round, because the call replaces it with the size it read.
            DWORD dwSize = sizeof(value) - sizeof(wchar_t);
            if (RegGetValueW(HKEY_CURRENT_USER, m_key.c_str(), (kSection + std::to_wstring(n)).c_str(),
                    RRF_RT_REG_SZ, nullptr, value, &dwSize) != ERROR_SUCCESS)
                return values;
            values.push_back(value);
        }
    }
    // Asks only whether the value exists, whatever its type, and so also finds values behind a
    // gap.
    bool IsStored(int n) const
    {
        return RegGetValueW(HKEY_CURRENT_USER, m_key.c_str(), (kSection + std::to_wstring(n)).c_str(), RRF_RT_ANY,
                   nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    }
    // Creates the key when it is missing. A failed ASSERT leaves only this helper, and the calling
    // test goes on.
    void Store(int n, const std::wstring& value) const
    {
        ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, m_key.c_str(), (kSection + std::to_wstring(n)).c_str(), REG_SZ,
                      value.c_str(), static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))),
            ERROR_SUCCESS);
    }
    void StoreAll(const Texts& values) const
    {
        for (size_t n = 0; n < values.size(); ++n)
            Store(static_cast<int>(n), values[n]);
    }
    void Erase(int n) const
    {
        RegDeleteKeyValueW(HKEY_CURRENT_USER, m_key.c_str(), (kSection + std::to_wstring(n)).c_str());
    }

    // A new control on an editable drop-down list, loaded from the registry,
    // as the item dialog makes it.
    CHistoryCombo& Open()
    {
        m_combo.reset();
        m_combo = std::make_unique<CHistoryCombo>();
        HWND hCombo = m_parent.AddControl(L"COMBOBOX", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP,
            5040, 10, 10, 300, 150);
        // The window must be attached before loading, since the entries go into its list.
        EXPECT_TRUE(m_combo->SubclassWindow(hCombo));
        m_combo->LoadHistory(kSection);
        return *m_combo;
    }
    // Returns the index of the entry that now holds the text, or -1 when the text was not taken.
    int Type(const wchar_t* pszText)
    {
        m_combo->SetWindowText(pszText);
        return m_combo->AddToHistory();
    }
    Texts Entries() const { return ComboTexts(m_combo->m_hWnd); }

    // nTo is exclusive: Addresses(1, 4) gives site1, site2 and site3.
    static Texts Addresses(int nFrom, int nTo, const wchar_t* pszSuffix = L"")
    {
        Texts texts;
        for (int i = nFrom; i < nTo; ++i)
            texts.push_back(L"http://site" + std::to_wstring(i) + L".example/" + pszSuffix);
        return texts;
    }
    // Turns entries without data into their stored form: the address followed by a bar.
    static Texts WithBar(Texts texts)
    {
        for (auto& text : texts)
            text += L"|";
        return texts;
    }

    // Declared before the window and the control, so it is destroyed after them.
    CWinApp m_app{L"History Test"};
    CTestParent m_parent;
    std::unique_ptr<CHistoryCombo> m_combo;
    std::wstring m_profile;
    std::wstring m_key;
};

TEST_F(HistoryComboTest, AFullListDropsItsOldestEntry)
{
    // 16 is the maximum; a list loaded longer than that stays at its length.
    for (int nStored : {16, 20}) {
        RegDeleteTreeW(HKEY_CURRENT_USER, m_key.c_str());
        StoreAll(WithBar(Addresses(0, nStored)));
        Open();
        EXPECT_EQ(Entries(), Addresses(0, nStored));
        // The oldest entry goes and the new one ends up last, so the index is 15 in a list of 16
        // and 19 in a list of 20.
        EXPECT_EQ(Type(L"http://new.example/"), nStored - 1);
        Texts expected = Addresses(1, nStored);
        expected.push_back(L"http://new.example/");
        EXPECT_EQ(Entries(), expected) << nStored;
        EXPECT_EQ(Stored(), WithBar(expected)) << nStored;
    }
}

TEST_F(HistoryComboTest, ADuplicateInAnotherCaseKeepsItsPlaceAndTheListIsSavedAgain)
{
    StoreAll({L"http://a.example/|", L"http://b.example/|data", L"http://c.example/|"});
    Open();
    // Removed behind the control's back: finding both values again below proves that the whole
    // list was written from memory, although the typed address was a duplicate.
    Erase(0);
    Erase(1);
    // The blanks are trimmed and case is ignored, so this matches entry 1, whose spelling and data
    // stay as they were.
    EXPECT_EQ(Type(L"  HTTP://B.Example/ "), 1);
    EXPECT_EQ(Entries(), (Texts{L"http://a.example/", L"http://b.example/", L"http://c.example/"}));
    EXPECT_EQ(m_combo->GetEntryData(1), _T("data"));
    EXPECT_EQ(Stored(), (Texts{L"http://a.example/|", L"http://b.example/|data", L"http://c.example/|"}));
}

TEST_F(HistoryComboTest, TextsNeverTakenChangeAndSaveNothing)
{
    StoreAll({L"http://a.example/|"});
    Open();
    // Serves as a probe: any save would bring value 0 back.
    Erase(0);
    for (const wchar_t* pszText : {L"http://", L"", L"    ", L"./index.html", L"pages/../x.html", L" http:// "}) {
        EXPECT_EQ(Type(pszText), -1) << pszText;
        EXPECT_EQ(Entries(), Texts{L"http://a.example/"});
        EXPECT_FALSE(IsStored(0)) << pszText;
    }
    // Upper case is another text; trimmed before it is kept.
    EXPECT_EQ(Type(L"  HTTP://  "), 1);
    EXPECT_EQ(Stored(), (Texts{L"http://a.example/|", L"HTTP://|"}));
}

// A third field is dropped at the next save. A value without a bar loads with empty data and gets
// its bar when saved.
TEST_F(HistoryComboTest, ValuesWithThreeFieldsAndWithNone)
{
    StoreAll({L"http://a.example/|first data|third", L"http://b.example/"});
    Open();
    EXPECT_EQ(Entries(), (Texts{L"http://a.example/", L"http://b.example/"}));
    EXPECT_EQ(m_combo->GetEntryData(0), _T("first data"));
    EXPECT_EQ(m_combo->GetEntryData(1), _T(""));
    EXPECT_EQ(Type(L"http://c.example/"), 2);
    EXPECT_EQ(Stored(), (Texts{L"http://a.example/|first data", L"http://b.example/|", L"http://c.example/|"}));
}

TEST_F(HistoryComboTest, AGapOrAnEmptyValueEndsLoading)
{
    struct Case {
        const wchar_t* pszWhat;
        int nBreak; // the value that is missing or empty
        bool bEmpty;
    } cases[] = {{L"value 3 missing", 3, false}, {L"value 2 empty", 2, true}, {L"value 0 missing", 0, false}};
    for (const Case& c : cases) {
        RegDeleteTreeW(HKEY_CURRENT_USER, m_key.c_str());
        StoreAll(WithBar(Addresses(0, 6)));
        if (c.bEmpty)
            Store(c.nBreak, L"");
        else
            Erase(c.nBreak);
        Open();
        EXPECT_EQ(Entries(), Addresses(0, c.nBreak)) << c.pszWhat;
        // The next save writes from 0 up and leaves the later values alone.
        Type(L"http://new.example/");
        Texts expected = Addresses(0, c.nBreak);
        expected.push_back(L"http://new.example/");
        for (int n = 0; n <= c.nBreak; ++n)
            EXPECT_TRUE(IsStored(n)) << c.pszWhat;
        EXPECT_EQ(Entries(), expected) << c.pszWhat;
        // With value 3 missing, site0 to site2 load and the new address fills value 3. Values 4
        // and 5 are still there, so Stored() now reads six values where four were saved; hence
        // only the front is compared.
        Texts after = Stored();
        ASSERT_GE(after.size(), expected.size()) << c.pszWhat;
        EXPECT_EQ(Texts(after.begin(), after.begin() + static_cast<long>(expected.size())), WithBar(expected));
        EXPECT_TRUE(IsStored(5)) << c.pszWhat;
    }
}

TEST_F(HistoryComboTest, AnAddressTooLongToLoadAgainIsNeverAdded)
{
    StoreAll(WithBar(Addresses(0, 3)));
    Open();
    std::wstring longAddress = L"http://long.example/" + std::wstring(280, L'x');
    // 20 characters of address and 280 of filling.
    ASSERT_EQ(longAddress.size(), 300u);
    EXPECT_EQ(Type(longAddress.c_str()), -1);
    EXPECT_EQ(Entries(), Addresses(0, 3));
    EXPECT_EQ(Stored(), WithBar(Addresses(0, 3)));
    // The next run still has all three, and takes new ones after them.
    Open();
    EXPECT_EQ(Entries(), Addresses(0, 3));
    EXPECT_EQ(Type(L"http://next.example/"), 3);
    EXPECT_EQ(Stored().size(), 4u);

    // The longest value that loads is 259 characters: the entry and its "|".
    std::wstring longest = L"http://" + std::wstring(251, L'y');
    // 7 + 251 = 258 characters, and the bar makes 259.
    EXPECT_EQ(Type(longest.c_str()), 4);
    Open();
    ASSERT_EQ(Entries().size(), 5u);
    EXPECT_EQ(Entries()[4], longest);
}

// The second value has 259 characters and a bar, 260 in all and one more than can be loaded. The
// third is valid but is not reached.
TEST_F(HistoryComboTest, AValueTooLongToReadEndsLoadingThere)
{
    StoreAll({L"http://a.example/|", std::wstring(259, L'z') + L"|", L"http://c.example/|"});
    Open();
    EXPECT_EQ(Entries(), Texts{L"http://a.example/"});
}

TEST_F(HistoryComboTest, WithoutAKeyTheListStartsEmptyAndNothingIsWritten)
{
    // Key names are limited to 255 characters, so this section's key cannot be made.
    StoreAll({L"http://a.example/|"});
    // Open() always loads kSection, so the control is set up by hand here to pass another section.
    m_combo = std::make_unique<CHistoryCombo>();
    HWND hCombo = m_parent.AddControl(L"COMBOBOX", CBS_DROPDOWN, 5040, 10, 10, 300, 150);
    ASSERT_TRUE(m_combo->SubclassWindow(hCombo));
    std::wstring badSection(300, L's');
    m_combo->LoadHistory(badSection.c_str());
    EXPECT_TRUE(Entries().empty());
    // The list still works in memory, and the value under the usual section stays untouched.
    EXPECT_EQ(Type(L"http://b.example/"), 0);
    EXPECT_EQ(Stored(), Texts{L"http://a.example/|"});
}

} // namespace

namespace {

// Looks at the entries' data as the control's destroy handling ends: after
// the default handling the list is still there to free its strings.
class CWatchedHistory : public CHistoryCombo {
public:
    std::vector<LRESULT> m_after;
    // Stays -1 if the handler never runs, which tells that apart from an empty list.
    int m_nCountAfter = -1;

protected:
    void OnDestroy()
    {
        // Must come first, because the loop below records what the base class leaves behind.
        CHistoryCombo::OnDestroy();
        m_nCountAfter = GetCount();
        for (int i = 0; i < GetCount(); ++i)
            m_after.push_back(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(i)));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CWatchedHistory, CHistoryCombo)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

TEST_F(HistoryComboTest, DestroyingTheControlFreesEveryDataString)
{
    StoreAll({L"http://a.example/|x", L"http://b.example/|", L"http://c.example/|y"});
    CWatchedHistory history;
    HWND hCombo = m_parent.AddControl(L"COMBOBOX", CBS_DROPDOWN | WS_VSCROLL, 5040, 10, 10, 300, 150);
    ASSERT_TRUE(history.SubclassWindow(hCombo));
    history.LoadHistory(kSection);
    ASSERT_EQ(history.GetCount(), 3);
    // Data that is not zero beforehand gives the zeros checked afterwards their meaning.
    EXPECT_NE(history.GetItemData(0), 0u);
    // WM_DESTROY is handled before this returns, so the recorded members can be read at once.
    history.DestroyWindow();
    EXPECT_EQ(history.m_nCountAfter, 3);
    EXPECT_EQ(history.m_after, std::vector<LRESULT>(3, 0));
}

} // namespace
