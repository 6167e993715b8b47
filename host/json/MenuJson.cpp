#include "host/json/MenuJson.h"

#include "framework/base/Archive.h"
#include "framework/base/Convert.h"
#include "framework/base/File.h"
#include "host/files/HostError.h"
#include "host/files/NearestWord.h"
#include "host/json/JsonReader.h"
#include "host/json/JsonText.h"
#include "host/module/MenuFile.h"
#include "model/FontSizes.h"
#include "model/ItemArchive.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace {

// An item of level n is a JSON object inside 2n containers.
constexpr size_t kMaxJsonNesting = 2 * kMaxItemNesting + 2;

// ---- export ----

// Indentation stops growing 40 levels in (20 levels of items), so that the
// text of a deeply nested menu stays in proportion to its record.
constexpr int kMaxIndentLevel = 40;

void Indent(std::string& out, int nLevel)
{
    out.append(static_cast<size_t>(nLevel < kMaxIndentLevel ? nLevel : kMaxIndentLevel) * 2, ' ');
}

void AppendMember(std::string& out, int nLevel, const char* pszKey)
{
    Indent(out, nLevel);
    out += '"';
    out += pszKey;
    out += "\": ";
}

void AppendItems(std::string& out, const CMenuItemArray& items, int nLevel)
{
    if (items.IsEmpty()) {
        out += "[]";
        return;
    }
    out += "[\n";
    for (int i = 0; i < items.GetSize(); ++i) {
        const CMenuItem& item = items.GetAt(i);
        Indent(out, nLevel + 1);
        out += "{\n";
        const std::pair<const char*, const CString*> texts[] = {
            {"text", &item.m_strText}, {"url", &item.m_strURL}, {"target", &item.m_strTarget},
            {"icon", &item.m_strIcon}, {"textCopy", &item.m_strTextCopy},
        };
        for (const auto& [pszKey, pText] : texts) {
            AppendMember(out, nLevel + 2, pszKey);
            AppendJsonString(out, pText->view());
            out += ",\n";
        }
        AppendMember(out, nLevel + 2, "expanded");
        out += std::to_string(item.m_bExpanded) + ",\n";
        AppendMember(out, nLevel + 2, "children");
        AppendItems(out, item.m_arrChildren, nLevel + 2);
        out += '\n';
        Indent(out, nLevel + 1);
        out += i + 1 < items.GetSize() ? "},\n" : "}\n";
    }
    Indent(out, nLevel);
    out += ']';
}

void AppendSetting(std::string& out, const CString& value)
{
    AppendJsonString(out, value.view());
}

template <class T>
void AppendSetting(std::string& out, T value)
{
    out += std::to_string(value);
}

// A colour of the three bytes red, green, blue is written as "#RRGGBB"; one
// whose top byte is set (which no colour dialog makes, but a record may
// hold) as its number, so that every record comes back as it was.
void AppendColour(std::string& out, COLORREF value)
{
    if (value >> 24) {
        out += std::to_string(value);
        return;
    }
    static const char kHex[] = "0123456789ABCDEF";
    out += "\"#";
    for (unsigned shift : {0u, 8u, 16u}) {
        out += kHex[(value >> (shift + 4)) & 0xF];
        out += kHex[(value >> shift) & 0xF];
    }
    out += '"';
}

// ---- import: reading values ----

using JsonValue = JsonDocument::Value;

struct SchemaError {
    std::string strPath;
    std::string strProblem;
};

std::string Describe(const JsonValue& value)
{
    switch (value.Type()) {
    case JsonType::null: return "null";
    case JsonType::boolean: return "true/false";
    case JsonType::string: return "a string";
    case JsonType::array: return "an array";
    case JsonType::object: return "an object";
    case JsonType::number: break;
    }
    return value.IsInteger() ? "a number" : "a number with a fraction or exponent";
}

[[noreturn]] void WrongType(const JsonPath& path, const char* pszExpected, const JsonValue& value)
{
    throw SchemaError{path.ToString(), std::string("expected ") + pszExpected + ", found " + Describe(value)};
}

// An integer of the JSON text within [nMin, nMax].
int64_t ReadInteger(const JsonValue& value, const JsonPath& path, int64_t nMin, int64_t nMax, const char* pszExpected)
{
    if (!value.IsInteger())
        WrongType(path, pszExpected, value);
    int64_t n = 0;
    if (!value.Integer(n) || n < nMin || n > nMax)
        throw SchemaError{path.ToString(), "number outside " + std::to_string(nMin) + " to " + std::to_string(nMax)};
    return n;
}

int32_t ReadInt32(const JsonValue& value, const JsonPath& path)
{
    return static_cast<int32_t>(ReadInteger(value, path, std::numeric_limits<int32_t>::min(),
                                            std::numeric_limits<int32_t>::max(), "an integer"));
}

// A COLORREF: a number, or "#RRGGBB" (red lands in the lowest byte).
COLORREF ReadColour(const JsonValue& value, const JsonPath& path)
{
    static const char kExpected[] = "a number from 0 to 4294967295 or a \"#RRGGBB\" string";
    if (value.Type() != JsonType::string)
        return static_cast<COLORREF>(ReadInteger(value, path, 0, std::numeric_limits<uint32_t>::max(), kExpected));
    const CString text = value.Text();
    uint32_t rgb = 0;
    bool ok = text.GetLength() == 7 && text[0] == '#';
    for (int i = 1; ok && i < 7; ++i) {
        int digit = HexValue(text[i]);
        ok = digit >= 0;
        rgb = rgb << 4 | static_cast<uint32_t>(digit);
    }
    if (!ok)
        throw SchemaError{path.ToString(), "\"" + ShortText(WideToUtf8(text)) + "\" is not a colour of the form \"#RRGGBB\""};
    return static_cast<COLORREF>(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
}

CString ReadString(const JsonValue& value, const JsonPath& path)
{
    if (value.Type() != JsonType::string)
        WrongType(path, "a string", value);
    return value.Text();
}

const JsonValue& CheckObject(const JsonValue& value, const JsonPath& path)
{
    if (value.Type() != JsonType::object)
        WrongType(path, "an object", value);
    return value;
}

// What the import checks values against: the module's icon catalogue and
// easing names, read once per import.
class Catalogue {
public:
    explicit Catalogue(const Module& module) : m_module(module) {}

    // The names of the icon catalogue, in its order.
    const std::vector<std::string>& IconNames()
    {
        if (m_icons.empty()) {
            const IconEntry* pTable = m_module.IconCatalogue();
            for (int i = 0; i < kIconCount; ++i)
                m_icons.push_back(WideToUtf8(CString::View(pTable[i].pszName)));
            m_sortedIcons = m_icons;
            std::sort(m_sortedIcons.begin(), m_sortedIcons.end());
        }
        return m_icons;
    }
    bool IsIcon(const std::string& strName)
    {
        IconNames();
        return std::binary_search(m_sortedIcons.begin(), m_sortedIcons.end(), strName);
    }
    // The easing names by position.
    const std::vector<std::string>& EasingNames()
    {
        for (int i = static_cast<int>(m_easings.size());; ++i) {
            const CString name = m_module.GetEasingName(i);
            if (name.IsEmpty())
                break;
            m_easings.push_back(WideToUtf8(name));
        }
        return m_easings;
    }

private:
    const Module& m_module;
    std::vector<std::string> m_icons;
    std::vector<std::string> m_sortedIcons;
    std::vector<std::string> m_easings;
};

// The settings whose numbers stand for something: the Style page's lists and
// the slide's range.
struct Meaning {
    const char* pszKey;
    int nMin;
    int nMax;
    const char* pszValues; // null: built from the module's names
};

constexpr Meaning kMeanings[] = {
    {"fontStyle", 0, 3, "0 normal, 1 italic, 2 bold, 3 bold italic"},
    {"animation", 0, 1, "0 none, 1 slide"},
    {"duration", 0, 60000, "milliseconds from 0 to 60000"},
    {"easing", 0, 32, nullptr},
};

std::string EasingValues(Catalogue& catalogue)
{
    std::string values;
    const std::vector<std::string>& names = catalogue.EasingNames();
    for (size_t i = 0; i < names.size(); ++i)
        values += (i ? ", " : "") + std::to_string(i) + " " + names[i];
    return values;
}

[[noreturn]] void NotAllowed(const JsonPath& path, int nValue, const std::string& strValues)
{
    throw SchemaError{path.ToString(), std::to_string(nValue) + " is not allowed (" + strValues + ")"};
}

void CheckMeaning(const std::string& strKey, int nValue, const JsonPath& path, Catalogue& catalogue)
{
    if (strKey == "fontSize") {
        std::string sizes;
        for (const FontSize& size : kFontSizes) {
            if (size.nPoints == nValue)
                return;
            sizes += (sizes.empty() ? "" : ", ") + std::to_string(size.nPoints);
        }
        NotAllowed(path, nValue, "the font sizes " + sizes);
    }
    for (const Meaning& meaning : kMeanings) {
        if (strKey == meaning.pszKey && (nValue < meaning.nMin || nValue > meaning.nMax))
            NotAllowed(path, nValue, meaning.pszValues ? meaning.pszValues : EasingValues(catalogue));
    }
}

// An easing given by its name is named with its position.
[[noreturn]] void EasingByName(const JsonValue& value, const JsonPath& path, Catalogue& catalogue)
{
    const std::string name = WideToUtf8(value.Text());
    const std::vector<std::string>& names = catalogue.EasingNames();
    const std::string nearest = NearestWord(name, names);
    const auto position = std::find(names.begin(), names.end(), nearest) - names.begin();
    std::string problem = "expected an integer, found a string";
    if (!nearest.empty())
        problem += std::string("; ") + (nearest == name ? "" : "did you mean \"" + nearest + "\"? ") + "\"" +
                   nearest + "\" is " + std::to_string(position);
    throw SchemaError{path.ToString(), problem};
}

// Sets the setting that strKey names; false when none has that name.
bool ReadSetting(COrvaneExtension& object, const std::string& strKey, const JsonValue& value, const JsonPath& path,
                 Catalogue& catalogue)
{
    bool found = false;
    ForEachSetting(object, [&](const auto& row, auto& field) {
        if (found || strKey != row.pszName)
            return;
        found = true;
        using Field = std::remove_reference_t<decltype(field)>;
        if constexpr (std::is_same_v<Field, CString>)
            field = ReadString(value, path);
        else if (row.type == SettingType::Colour)
            field = static_cast<Field>(ReadColour(value, path));
        else if (strKey == "easing" && value.Type() == JsonType::string)
            EasingByName(value, path, catalogue);
        else
            field = static_cast<Field>(ReadInt32(value, path));
        if constexpr (std::is_same_v<Field, int>)
            CheckMeaning(strKey, field, path, catalogue);
    });
    return found;
}

// ---- import: the item records ----

void WriteItems(CArchive& ar, const JsonValue& items, const JsonPath& path, Catalogue& catalogue);

const std::vector<std::string> kItemKeys = {"text", "url", "target", "icon", "textCopy", "expanded", "children"};

// An icon is a name of the catalogue, without the icon font's "fa-" prefix.
void CheckIcon(const CString& icon, const JsonPath& path, Catalogue& catalogue)
{
    const std::string name = WideToUtf8(icon);
    if (name.empty() || catalogue.IsIcon(name))
        return;
    const std::string bare = name.rfind("fa-", 0) == 0 ? name.substr(3) : name;
    std::string nearest = catalogue.IsIcon(bare) ? bare : NearestWord(bare, catalogue.IconNames());
    throw SchemaError{path.ToString(), "\"" + ShortText(name) + "\" is not an icon name" +
                                           (nearest.empty() ? "" : "; did you mean \"" + nearest + "\"?") +
                                           " (tresslin icons lists them)"};
}

// An item record (model/ItemArchive.h). A key that is missing keeps the value
// of a new item (empty texts, expanded).
void WriteItem(CArchive& ar, const JsonValue& item, const JsonPath& itemPath, Catalogue& catalogue)
{
    // The five texts in record order.
    static const char* const kTextKeys[] = {"text", "url", "target", "icon", "textCopy"};
    CString texts[5];
    int32_t nExpanded = 1;
    std::optional<JsonValue> children;
    CheckObject(item, itemPath).ForEachMember([&](const CString& key, const JsonValue& value) {
        const std::string strKey = WideToUtf8(key);
        const JsonPath path = JsonPath::Member(&itemPath, strKey);
        for (int i = 0; i < 5; ++i) {
            if (strKey == kTextKeys[i]) {
                texts[i] = ReadString(value, path);
                if (i == 3)
                    CheckIcon(texts[i], path, catalogue);
                return;
            }
        }
        if (strKey == "expanded")
            nExpanded = value.Type() == JsonType::boolean ? (value.Boolean() ? 1 : 0) : ReadInt32(value, path);
        else if (strKey == "children")
            children = value;
        else
            throw SchemaError{path.ToString(), "unknown key" + DidYouMean(strKey, kItemKeys, true)};
    });
    StoreMenuItemRecord(ar, ItemTexts{texts[0], texts[1], texts[2], texts[3], texts[4]}, nExpanded, [&] {
        if (children)
            WriteItems(ar, *children, JsonPath::Member(&itemPath, "children"), catalogue);
        else
            StoreItemArray(ar, 0, [] {});
    });
}

void WriteItems(CArchive& ar, const JsonValue& items, const JsonPath& path, Catalogue& catalogue)
{
    if (items.Type() != JsonType::array)
        WrongType(path, "an array", items);
    StoreItemArray(ar, items.Size(), [&] {
        items.ForEachElement(
            [&](const JsonValue& item, size_t i) { WriteItem(ar, item, JsonPath::Element(&path, i), catalogue); });
    });
}

std::string ItemsRecord(const JsonValue& items, Catalogue& catalogue)
{
    std::string bytes;
    StringFile file(bytes);
    CArchive ar(&file, CArchive::store);
    WriteItems(ar, items, JsonPath::Member(nullptr, "items"), catalogue);
    ar.Close();
    return bytes;
}

// The record with its item array replaced: the version and the id (8 bytes)
// come before the array, the settings and the breakpoints after it.
std::string ReplaceItems(const std::string& record, const std::string& items)
{
    StringFile file(record);
    CArchive ar(&file, CArchive::load);
    int32_t nHead;
    ar >> nHead >> nHead;
    int64_t start = ar.GetPosition();
    SkipMenuItemArray(ar);
    auto end = static_cast<size_t>(ar.GetPosition());
    return record.substr(0, static_cast<size_t>(start)) + items + record.substr(end);
}

// Sets the fields the JSON names on a new object; returns the item array
// record when the JSON has "items".
std::vector<std::string> TopLevelKeys()
{
    std::vector<std::string> keys = {"$schema", "version", "id", "items", "breakpoints"};
    for (const auto& row : kSettingRows<CMenuSettings>)
        keys.push_back(row.pszName);
    return keys;
}

bool ApplyJson(COrvaneExtension& object, const JsonValue& root, std::string& strItems, Catalogue& catalogue)
{
    bool haveItems = false;
    if (root.Type() != JsonType::object)
        throw SchemaError{"", "expected an object, found " + Describe(root)};
    root.ForEachMember([&](const CString& key, const JsonValue& value) {
        const std::string strKey = WideToUtf8(key);
        const JsonPath path = JsonPath::Member(nullptr, strKey);
        if (strKey == "$schema") {
            ReadString(value, path); // for editors; the form is this one whatever it names
        } else if (strKey == "version") {
            ReadInt32(value, path); // the record written is always of the current version
        } else if (strKey == "id") {
            object.m_nID = ReadInt32(value, path);
        } else if (strKey == "items") {
            strItems = ItemsRecord(value, catalogue);
            haveItems = true;
        } else if (strKey == "breakpoints") {
            CheckObject(value, path).ForEachMember([&](const CString& breakpoint, const JsonValue& size) {
                const std::string strBreakpoint = WideToUtf8(breakpoint);
                CString text = ReadString(size, JsonPath::Member(&path, strBreakpoint));
                object.m_mapBreakpoints.SetAt(breakpoint, text);
            });
        } else if (!ReadSetting(object, strKey, value, path, catalogue)) {
            throw SchemaError{path.ToString(), "unknown key" + DidYouMean(strKey, TopLevelKeys(), true)};
        }
    });
    return haveItems;
}

} // namespace

std::string MenuToJson(COrvaneExtension& object, int32_t nVersion)
{
    std::string out = "{\n";
    AppendMember(out, 1, "$schema");
    out += "\"" + std::string(kMenuSchemaName) + "\",\n";
    AppendMember(out, 1, "version");
    out += std::to_string(nVersion) + ",\n";
    AppendMember(out, 1, "id");
    out += std::to_string(object.m_nID) + ",\n";
    AppendMember(out, 1, "items");
    AppendItems(out, object.m_arrItems, 1);
    out += ",\n";
    ForEachSetting(object, [&out](const auto& row, const auto& value) {
        AppendMember(out, 1, row.pszName);
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(value)>, COLORREF>)
            AppendColour(out, value);
        else
            AppendSetting(out, value);
        out += ",\n";
    });
    AppendMember(out, 1, "breakpoints");
    const CMapStringToString& map = object.m_mapBreakpoints;
    if (map.IsEmpty()) {
        out += "{}\n";
    } else {
        out += "{\n";
        CString key;
        CString value;
        for (POSITION pos = map.GetStartPosition(); pos;) {
            map.GetNextAssoc(pos, key, value);
            Indent(out, 2);
            AppendJsonString(out, key.view());
            out += ": ";
            AppendJsonString(out, value.view());
            out += pos ? ",\n" : "\n";
        }
        out += "  }\n";
    }
    out += "}\n";
    return out;
}

std::string MenuFromJson(const Module& module, std::string utf8, const std::string& strName)
{
    std::optional<JsonDocument> document;
    try {
        document.emplace(utf8, kMaxJsonNesting);
    } catch (const JsonError& error) {
        if (error.bTooDeep && error.bItemPath)
            throw InputError(strName, "items nested too deeply (more than " + std::to_string(kMaxItemNesting) + " levels)");
        if (error.bTooDeep)
            throw InputError(strName, (error.strPath.empty() ? std::string() : error.strPath + ": ") +
                                          "arrays and objects nested too deeply (more than " +
                                          std::to_string(kMaxJsonNesting) + " levels)");
        throw InputError(strName, error.strPath.empty() ? error.strProblem : error.strPath + ": " + error.strProblem);
    }
    Extension object = module.Create();
    std::string items;
    bool haveItems;
    try {
        Catalogue catalogue(module);
        haveItems = ApplyJson(*object, document->Root(), items, catalogue);
    } catch (const SchemaError& error) {
        throw InputError(strName, (error.strPath.empty() ? "the top level" : error.strPath) + ": " + error.strProblem);
    }
    document.reset();
    std::string().swap(utf8);
    // A fresh object reads the record and stores it again, so that what is
    // written is what the module itself makes of it. The items the JSON gives
    // are left out of that round, whose objects would take some 200 bytes an
    // item: they are written by the model's own item writer already, and are
    // put in place of the empty item array afterwards.
    if (haveItems)
        object->m_arrItems.RemoveAll();
    std::string record = StoreRecord(*object);
    Extension result = module.Create();
    LoadRecord(*result, record, strName);
    record = StoreRecord(*result);
    if (haveItems)
        record = ReplaceItems(record, items);
    return record;
}
