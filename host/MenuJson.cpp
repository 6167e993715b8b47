/*
 * Turns a menu object into JSON text, and JSON text back into a binary record. Export writes the
 * text by hand. Import goes in stages: JsonBuilder makes a document from the parser's events,
 * ApplyJson sets the plain fields on a new object and writes the items as a separate piece of
 * record, ReplaceItems puts that piece into the stored object, and a second object loads and
 * stores the result. Problems found in the values are thrown as SchemaError with a key path, and
 * MenuFromJson turns them into InputError with the source's name.
 */
#include "host/MenuJson.h"

#include "framework/base/Archive.h"
#include "framework/base/Convert.h"
#include "framework/base/File.h"
#include "host/HostError.h"
#include "host/JsonText.h"
#include "host/MenuFile.h"
#include "model/ItemArchive.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>

namespace {

using Json = nlohmann::ordered_json;

// An item of level n is a JSON object inside 2n containers.
constexpr size_t kMaxJsonNesting = 2 * kMaxItemNesting + 2;

// ---- export ----

// Indentation stops growing 40 levels in (20 levels of items), so that the
// text of a deeply nested menu stays in proportion to its record.
constexpr int kMaxIndentLevel = 40;

// Two spaces a level up to the cap: level 3 gives 6 spaces, level 50 the same 80 as level 40.
void Indent(std::string& out, int nLevel)
{
    out.append(static_cast<size_t>(nLevel < kMaxIndentLevel ? nLevel : kMaxIndentLevel) * 2, ' ');
}

// The key is written without escaping, so it must be a plain name. Breakpoint names, which are
// data, go through AppendJsonString instead.
void AppendMember(std::string& out, int nLevel, const char* pszKey)
{
    Indent(out, nLevel);
    out += '"';
    out += pszKey;
    out += "\": ";
}

// Starts at the current position, after the key, and leaves the line open behind the bracket so
// that the caller can add a comma or a newline. Braces stand one level in from nLevel and members
// two, and the members' level is what the children get as their nLevel.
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
        // Written as a number, not as true or false; WriteItem accepts both forms on the way back.
        out += std::to_string(item.m_bExpanded) + ",\n";
        // Last member of the object, so no comma follows it, while the members above can all end
        // in one unconditionally.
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

// Takes the settings that are not CString, for which the overload above is the better match.
// Colours therefore come out as decimal numbers, a form that ReadColour accepts too.
template <class T>
void AppendSetting(std::string& out, T value)
{
    out += std::to_string(value);
}

// ---- import: parsing ----

std::string ChildPath(const std::string& strParent, const std::string& strKey)
{
    return strParent.empty() ? strKey : strParent + "." + strKey;
}

// Together with the overload for keys this gives paths such as items[2].children[0].url, with
// indexes counted from 0.
std::string ChildPath(const std::string& strParent, size_t nIndex)
{
    return strParent + "[" + std::to_string(nIndex) + "]";
}

// A problem in the JSON and the key path to it. JsonBuilder stores one and stops the parser by
// returning false; the code that reads the finished document throws one. An empty path means the
// top level or no particular key.
struct SchemaError {
    std::string strPath;
    std::string strProblem;
};

// Builds the document from the parser's events, as the library's own builder
// does, and adds what it lacks: a nesting limit, duplicate keys refused, and
// integers beyond 64 bits kept apart from numbers with a fraction or an
// exponent (the library reads both as floating point).
class JsonBuilder {
public:
    explicit JsonBuilder(Json& root) : m_root(root) {}

    // Set when a handler stopped the parse: the key path ("" for none) and
    // the problem.
    SchemaError m_error;

    // A handler returns true to let the parser go on and false to stop it, which also makes
    // sax_parse return false.
    bool null() { return Add(Json(nullptr)); }
    bool boolean(bool value) { return Add(Json(value)); }
    bool number_integer(Json::number_integer_t value) { return Add(Json(value)); }
    bool number_unsigned(Json::number_unsigned_t value) { return Add(Json(value)); }
    bool number_float(Json::number_float_t value, const Json::string_t& strText)
    {
        // Only the source text tells the two cases apart: 2.0 and 1e3 stay floating point, while
        // 18446744073709551616 becomes the empty binary value that ReadInteger reports as out of
        // range.
        if (strText.find_first_of(".eE") == std::string::npos)
            return Add(Json::binary({})); // stands for "an integer outside 64 bits"
        return Add(Json(value));
    }
    bool string(Json::string_t& value) { return Add(Json(std::move(value))); }
    // JSON text has no binary values, so a binary value in the document can only be the marker set
    // in number_float.
    bool binary(Json::binary_t&) { return Fail("", "binary data"); }
    bool start_object(std::size_t) { return Open(Json::object()); }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_array() { return Close(); }
    bool key(Json::string_t& strKey)
    {
        // Checked here because Add assigns through parent[m_strKey], which would silently replace
        // the earlier value. A key event comes only inside an object, so the stack is not empty.
        if (m_stack.back()->contains(strKey))
            return Fail(ChildPath(m_paths.back(), strKey), "duplicate key");
        m_strKey = std::move(strKey);
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const Json::exception& e)
    {
        // "[json.exception.parse_error.101] parse error at line 1, ..." without its tag.
        std::string text = e.what();
        size_t close = text.find("] ");
        return Fail("", close == std::string::npos ? text : text.substr(close + 2));
    }

private:
    bool Fail(const std::string& strPath, const std::string& strProblem)
    {
        m_error = {strPath, strProblem};
        return false;
    }

    // Places the value in the innermost open container, or makes it the root when none is open. It
    // leaves the value's address and path in m_pAdded and m_strAddedPath, which Open needs right
    // after.
    bool Add(Json&& value)
    {
        if (m_stack.empty()) {
            m_root = std::move(value);
            m_pAdded = &m_root;
            m_strAddedPath.clear();
            return true;
        }
        Json& parent = *m_stack.back();
        if (parent.is_object()) {
            m_strAddedPath = ChildPath(m_paths.back(), m_strKey);
            m_pAdded = &(parent[m_strKey] = std::move(value));
        } else {
            // The size before the push is the index that the new element gets.
            m_strAddedPath = ChildPath(m_paths.back(), parent.size());
            parent.push_back(std::move(value));
            m_pAdded = &parent.back();
        }
        return true;
    }

    bool Open(Json&& container)
    {
        // The deepest allowed item may still have its children array, which is container 2 *
        // kMaxItemNesting + 2. An object inside that array would be one more and is refused. The
        // limit also bounds the recursion in WriteItems later.
        if (m_stack.size() >= kMaxJsonNesting)
            return Fail("", "items nested too deeply (more than " + std::to_string(kMaxItemNesting) + " levels)");
        Add(std::move(container));
        // An ordered_json object keeps its members in a vector, so adding one can move the others.
        // The pointers on the stack stay valid because a container receives its next value only
        // after the one open inside it has been closed and popped.
        m_stack.push_back(m_pAdded);
        m_paths.push_back(m_strAddedPath);
        return true;
    }

    bool Close()
    {
        m_stack.pop_back();
        m_paths.pop_back();
        return true;
    }

    Json& m_root;
    std::vector<Json*> m_stack; // the open containers; each lives inside the one before
    // The key path of each container in m_stack, pushed and popped together with it.
    std::vector<std::string> m_paths;
    // The key whose value comes next. Add uses it up before the keys of a nested object overwrite
    // it.
    std::string m_strKey;
    // The value that Add placed last; good only until the next Add, which may move it.
    Json* m_pAdded = nullptr;
    std::string m_strAddedPath;
};

// ---- import: reading values ----

std::string Describe(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "true/false";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "an array";
    case Json::value_t::object: return "an object";
    case Json::value_t::number_float: return "a number with a fraction or exponent";
    // Covers both integer types, and also the marker for an oversized integer, which is a number
    // in the text although it is stored as binary.
    default: return "a number";
    }
}

[[noreturn]] void WrongType(const std::string& strPath, const char* pszExpected, const Json& value)
{
    throw SchemaError{strPath, std::string("expected ") + pszExpected + ", found " + Describe(value)};
}

// An integer of the JSON text within [nMin, nMax].
int64_t ReadInteger(const Json& value, const std::string& strPath, int64_t nMin, int64_t nMax, const char* pszExpected)
{
    bool inRange = false;
    int64_t n = 0;
    // Tested first because is_number_integer is true for unsigned values as well. Comparing as
    // uint64_t keeps 18446744073709551615 from turning into -1. nMin is not looked at here, so it
    // must not be above 0, and nMax must not be negative.
    if (value.is_number_unsigned()) {
        auto u = value.get<uint64_t>();
        inRange = u <= static_cast<uint64_t>(nMax);
        n = inRange ? static_cast<int64_t>(u) : 0;
    } else if (value.is_number_integer()) {
        n = value.get<int64_t>();
        inRange = n >= nMin && n <= nMax;
    } else if (!value.is_binary()) {
        WrongType(strPath, pszExpected, value);
    }
    // The marker for an integer beyond 64 bits arrives with inRange still false, so it gets the
    // range message and not the one for a wrong type.
    if (!inRange)
        throw SchemaError{strPath, "number outside " + std::to_string(nMin) + " to " + std::to_string(nMax)};
    return n;
}

int32_t ReadInt32(const Json& value, const std::string& strPath)
{
    return static_cast<int32_t>(ReadInteger(value, strPath, std::numeric_limits<int32_t>::min(),
                                            std::numeric_limits<int32_t>::max(), "an integer"));
}

// Accepts both cases; -1 means that the character is no hex digit.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A COLORREF: a number, or "#RRGGBB" (red lands in the lowest byte).
COLORREF ReadColour(const Json& value, const std::string& strPath)
{
    static const char kExpected[] = "a number from 0 to 4294967295 or a \"#RRGGBB\" string";
    if (!value.is_string())
        return static_cast<COLORREF>(ReadInteger(value, strPath, 0, std::numeric_limits<uint32_t>::max(), kExpected));
    const std::string& text = value.get_ref<const std::string&>();
    uint32_t rgb = 0;
    bool ok = text.size() == 7 && text[0] == '#';
    for (size_t i = 1; ok && i < 7; ++i) {
        int digit = HexDigit(text[i]);
        ok = digit >= 0;
        // After a bad digit this value is meaningless, but ok is then false, which ends the loop
        // and leads to the throw.
        rgb = rgb << 4 | static_cast<uint32_t>(digit);
    }
    if (!ok)
        throw SchemaError{strPath, "\"" + text + "\" is not a colour of the form \"#RRGGBB\""};
    // Swaps red and blue and leaves green in place: "#FF8000" is read as 0xFF8000 and returned as
    // 0x0080FF.
    return static_cast<COLORREF>(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
}

CString ReadString(const Json& value, const std::string& strPath)
{
    if (!value.is_string())
        WrongType(strPath, "a string", value);
    return Utf8ToWide(value.get_ref<const std::string&>());
}

// Hands its argument back so that the check can stand in the head of a loop. The result refers to
// the caller's value, which has to outlive the loop.
const Json& CheckObject(const Json& value, const std::string& strPath)
{
    if (!value.is_object())
        WrongType(strPath, "an object", value);
    return value;
}

// Sets the setting that strKey names; false when none has that name.
bool ReadSetting(COrvaneExtension& object, const std::string& strKey, const Json& value)
{
    bool found = false;
    // The lambda cannot end the walk, so found makes it skip the rows after a match. Export walks
    // the same rows, which keeps the names equal in both directions.
    ForEachSetting(object, [&](const auto& row, auto& field) {
        if (found || strKey != row.pszName)
            return;
        found = true;
        using Field = std::remove_reference_t<decltype(field)>;
        // Decided at compile time because the lambda is instantiated for each field type, and the
        // CString and number branches do not compile for each other's fields. The colour test
        // depends on the row and stays a run-time one.
        if constexpr (std::is_same_v<Field, CString>)
            field = ReadString(value, strKey);
        else if (row.type == SettingType::Colour)
            field = static_cast<Field>(ReadColour(value, strKey));
        else
            field = static_cast<Field>(ReadInt32(value, strKey));
    });
    return found;
}

// ---- import: the item records ----

void WriteItems(CArchive& ar, const Json& items, const std::string& strPath);

// An item record (model/ItemArchive.h). A key that is missing keeps the value
// of a new item (empty texts, expanded).
void WriteItem(CArchive& ar, const Json& item, const std::string& strPath)
{
    // The five texts in record order.
    static const char* const kTextKeys[] = {"text", "url", "target", "icon", "textCopy"};
    CString texts[5];
    int32_t nExpanded = 1;
    const Json* pChildren = nullptr;
    // JSON keys may come in any order but the record has a fixed one, so the loop only collects
    // values and writing starts after it. Children written from inside the loop could land ahead
    // of the texts.
    for (const auto& [strKey, value] : CheckObject(item, strPath).items()) {
        const std::string path = ChildPath(strPath, strKey);
        bool known = false;
        for (int i = 0; i < 5 && !known; ++i) {
            if (strKey == kTextKeys[i]) {
                texts[i] = ReadString(value, path);
                known = true;
            }
        }
        if (known)
            continue;
        if (strKey == "expanded")
            nExpanded = value.is_boolean() ? (value.get<bool>() ? 1 : 0) : ReadInt32(value, path);
        else if (strKey == "children")
            pChildren = &value;
        else
            throw SchemaError{path, "unknown key"};
    }
    StoreItemTexts(ar, {texts[0], texts[1], texts[2], texts[3], texts[4]});
    ar << nExpanded;
    // The array is part of the record even without the key, so a count of 0 takes its place.
    if (pChildren)
        WriteItems(ar, *pChildren, ChildPath(strPath, "children"));
    else
        ar.WriteCount(0);
}

// Calls WriteItem, which calls back for the children. The count goes first, then the records in
// array order, each with its index in the path used for errors.
void WriteItems(CArchive& ar, const Json& items, const std::string& strPath)
{
    if (!items.is_array())
        WrongType(strPath, "an array", items);
    ar.WriteCount(items.size());
    for (size_t i = 0; i < items.size(); ++i)
        WriteItem(ar, items[i], ChildPath(strPath, i));
}

std::string ItemsRecord(const Json& items)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        WriteItems(ar, items, "items");
        // The bytes are complete only once the archive is closed, so this comes before
        // file.Data().
        ar.Close();
    }
    return std::string(file.Data().begin(), file.Data().end());
}

// The record with its item array replaced: the version and the id (8 bytes)
// come before the array, the settings and the breakpoints after it.
std::string ReplaceItems(const std::string& record, const std::string& items)
{
    CMemFile file(reinterpret_cast<const BYTE*>(record.data()), record.size());
    CArchive ar(&file, CArchive::load);
    int32_t nHead;
    // Both reads only step over the version and the id, 4 bytes each; the value left in nHead is
    // not used.
    ar >> nHead >> nHead;
    int64_t start = ar.GetPosition();
    // Moves past the old array, however long it is, so that the position afterwards marks where
    // the settings begin.
    SkipMenuItemArray(ar);
    auto end = static_cast<size_t>(ar.GetPosition());
    // If the old array ends at byte 10, the result is bytes 0 to 7, the new items, then byte 10
    // onwards.
    return record.substr(0, static_cast<size_t>(start)) + items + record.substr(end);
}

// Sets the fields the JSON names on a new object; returns the item array
// record when the JSON has "items".
bool ApplyJson(COrvaneExtension& object, const Json& root, std::string& strItems)
{
    bool haveItems = false;
    for (const auto& [strKey, value] : CheckObject(root, "").items()) {
        const std::string& path = strKey;
        if (strKey == "version") {
            // Called for its check alone: a version that is not a 32-bit integer is refused, a
            // good one is dropped.
            ReadInt32(value, path); // the record written is always of the current version
        } else if (strKey == "id") {
            object.m_nID = ReadInt32(value, path);
        } else if (strKey == "items") {
            // The items do not go onto the object. They become record bytes that MenuFromJson puts
            // in later, and the object keeps the array it was created with.
            strItems = ItemsRecord(value);
            haveItems = true;
        } else if (strKey == "breakpoints") {
            for (const auto& [strBreakpoint, size] : CheckObject(value, path).items()) {
                CString text = ReadString(size, ChildPath(path, strBreakpoint));
                // Entries are added to whatever the new object's map holds, since it is not
                // emptied first.
                object.m_mapBreakpoints.SetAt(Utf8ToWide(strBreakpoint), text);
            }
        } else if (!ReadSetting(object, strKey, value)) {
            throw SchemaError{path, "unknown key"};
        }
    }
    return haveItems;
}

} // namespace

// The version is passed in because it comes from the record's bytes, as LoadMenuFile reads them,
// and not from the object.
std::string MenuToJson(COrvaneExtension& object, int32_t nVersion)
{
    std::string out = "{\n";
    AppendMember(out, 1, "version");
    out += std::to_string(nVersion) + ",\n";
    AppendMember(out, 1, "id");
    out += std::to_string(object.m_nID) + ",\n";
    AppendMember(out, 1, "items");
    AppendItems(out, object.m_arrItems, 1);
    out += ",\n";
    // Each setting can end in a comma without a check, because the breakpoints follow in every
    // case.
    ForEachSetting(object, [&out](const auto& row, const auto& value) {
        AppendMember(out, 1, row.pszName);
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
            // Moves pos on to the next entry, or to null after the last one, so pos tells below
            // whether a comma is due.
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

std::string MenuFromJson(const Module& module, const std::string& utf8, const std::string& strName)
{
    Json root;
    JsonBuilder builder(root);
    if (!Json::sax_parse(utf8, &builder)) {
        const SchemaError& error = builder.m_error;
        // Filled by the handler that stopped the parse. Syntax errors have no key path, so their
        // text stands alone.
        throw InputError(strName, error.strPath.empty() ? error.strProblem : error.strPath + ": " + error.strProblem);
    }
    Extension object = module.Create();
    std::string items;
    // Tells "items": [], which puts an empty array in the record, from a missing key, which leaves
    // the new object's own array there.
    bool haveItems;
    try {
        haveItems = ApplyJson(*object, root, items);
    } catch (const SchemaError& error) {
        // The path is empty when the root is not an object: the text [] gives "the top level:
        // expected an object, found an array".
        throw InputError(strName, (error.strPath.empty() ? "the top level" : error.strPath) + ": " + error.strProblem);
    }
    // Holds the new object's own item array, which marks the place where ReplaceItems puts the new
    // one.
    std::string record = StoreRecord(*object);
    if (haveItems)
        record = ReplaceItems(record, items);
    // A fresh object reads the record and stores it again, so that what is
    // written is what the module itself makes of it.
    Extension result = module.Create();
    // Also checks the joined record: one that ends early or has bytes left over raises InputError
    // here.
    LoadRecord(*result, record, strName);
    return StoreRecord(*result);
}
