// The settings of a menu: the font, size and style of the item texts, the
// four colours, the four paddings and the slide, with the three reserved
// fields that the record keeps among them.
//
// TRESSLIN_MENU_SETTINGS is the one list of them, in record order. Everything
// that handles the settings as a whole (the record, the JSON form, the style
// page's copies, the tests' comparisons) walks the rows made from it, so a
// new setting is one line here plus its member in the extension object.
#pragma once

#include "framework/base/String.h"

#include <type_traits>

// X(type, member, JSON name, shown on the style page)
#define TRESSLIN_MENU_SETTINGS(X)                                   \
    X(Text,   m_strFontName,        "fontName",             true)  \
    X(Int,    m_nFontSize,          "fontSize",             true)  \
    X(Int,    m_nReserved1,         "reserved1",            false) \
    X(Colour, m_clrText,            "colorText",            true)  \
    X(Colour, m_clrTextHover,       "colorTextHover",       true)  \
    X(Colour, m_clrBackground,      "colorBackground",      true)  \
    X(Colour, m_clrBackgroundHover, "colorBackgroundHover", true)  \
    X(Int,    m_nFontStyle,         "fontStyle",            true)  \
    X(Int,    m_nReserved2,         "reserved2",            false) \
    X(Int,    m_nPaddingLeft,       "paddingLeft",          true)  \
    X(Int,    m_nPaddingTop,        "paddingTop",           true)  \
    X(Int,    m_nPaddingRight,      "paddingRight",         true)  \
    X(Int,    m_nPaddingBottom,     "paddingBottom",        true)  \
    X(Int,    m_nAnimation,         "animation",            true)  \
    X(Int,    m_nDuration,          "duration",             true)  \
    X(Int,    m_nEasing,            "easing",               true)  \
    X(Int,    m_nReserved3,         "reserved3",            false)

// Int fields are signed 32-bit; colours are COLORREF values, unsigned, red in
// the lowest byte. Both take four bytes in the record.
enum class SettingType { Text, Int, Colour };

template <SettingType> struct SettingValue;
template <> struct SettingValue<SettingType::Text> { using Type = CString; };
template <> struct SettingValue<SettingType::Int> { using Type = int; };
template <> struct SettingValue<SettingType::Colour> { using Type = COLORREF; };

// The settings as values: what the style sheet, the script and the design
// view read, and what the style page edits.
struct CMenuSettings {
#define TRESSLIN_SETTING_MEMBER(TYPE, MEMBER, NAME, SHOWN) SettingValue<SettingType::TYPE>::Type MEMBER{};
    TRESSLIN_MENU_SETTINGS(TRESSLIN_SETTING_MEMBER)
#undef TRESSLIN_SETTING_MEMBER

    bool operator==(const CMenuSettings&) const = default;
};

// One row of the list, as member pointers into OWNER: exactly one of the
// three pointers is set, the one that type names.
template <class OWNER>
struct SettingRow {
    const char* pszName;
    SettingType type;
    bool bShown;
    CString OWNER::*pText;
    int OWNER::*pInt;
    COLORREF OWNER::*pColour;
};

template <SettingType TYPE, class OWNER, class VALUE>
constexpr SettingRow<OWNER> MakeSettingRow(const char* pszName, bool bShown, VALUE OWNER::*pMember)
{
    // An owner whose member has another type than the list says fails here.
    static_assert(std::is_same_v<VALUE, typename SettingValue<TYPE>::Type>, "member type differs from the settings list");
    SettingRow<OWNER> row{pszName, TYPE, bShown, nullptr, nullptr, nullptr};
    if constexpr (TYPE == SettingType::Text)
        row.pText = pMember;
    else if constexpr (TYPE == SettingType::Int)
        row.pInt = pMember;
    else
        row.pColour = pMember;
    return row;
}

// The rows for any class that declares every member of the list.
template <class OWNER>
inline constexpr SettingRow<OWNER> kSettingRows[] = {
#define TRESSLIN_SETTING_ROW(TYPE, MEMBER, NAME, SHOWN) \
    MakeSettingRow<SettingType::TYPE, OWNER>(NAME, SHOWN, &OWNER::MEMBER),
    TRESSLIN_MENU_SETTINGS(TRESSLIN_SETTING_ROW)
#undef TRESSLIN_SETTING_ROW
};

inline constexpr int kSettingCount = static_cast<int>(std::extent_v<decltype(kSettingRows<CMenuSettings>)>);

// Calls visit(row, value) for each setting of owner in record order; value is
// a reference to the member (CString, int or COLORREF, const with owner).
template <class OWNER, class VISIT>
void ForEachSetting(OWNER& owner, VISIT&& visit)
{
    for (const auto& row : kSettingRows<std::remove_const_t<OWNER>>) {
        switch (row.type) {
        case SettingType::Text: visit(row, owner.*row.pText); break;
        case SettingType::Int: visit(row, owner.*row.pInt); break;
        case SettingType::Colour: visit(row, owner.*row.pColour); break;
        }
    }
}

// Copies every setting, or with bShownOnly those of the style page alone
// (the reserved fields never change through it), between two owners.
template <class FROM, class TO>
void CopySettings(const FROM& from, TO& to, bool bShownOnly = false)
{
    const auto& rowsFrom = kSettingRows<FROM>;
    const auto& rowsTo = kSettingRows<TO>;
    for (int i = 0; i < kSettingCount; ++i) {
        if (bShownOnly && !rowsTo[i].bShown)
            continue;
        switch (rowsTo[i].type) {
        case SettingType::Text: to.*rowsTo[i].pText = from.*rowsFrom[i].pText; break;
        case SettingType::Int: to.*rowsTo[i].pInt = from.*rowsFrom[i].pInt; break;
        case SettingType::Colour: to.*rowsTo[i].pColour = from.*rowsFrom[i].pColour; break;
        }
    }
}

template <class OWNER>
CMenuSettings SettingsOf(const OWNER& owner)
{
    CMenuSettings settings;
    CopySettings(owner, settings);
    return settings;
}
