/*
 * Parses JSON in one recursive descent and keeps one node per value or key, in document order,
 * holding offsets into the caller's text instead of copies. That text must therefore outlive the
 * document and every value taken from it. The reader checks numbers and escapes as it passes them,
 * and the later decoding of integers and strings relies on this and does not check them again. The
 * first problem raises JsonError, located by line and column for syntax and by key path for a
 * duplicate key or too deep nesting.
 */
#include "host/json/JsonReader.h"

#include "framework/base/Convert.h"

#include <functional>
#include <unordered_set>

namespace {

// Keys longer than this keep their first kKeyKeep bytes; paths longer than
// kPathLimit keep kPathHead bytes of the start and kPathTail of the end.
constexpr size_t kKeyLimit = 40;
constexpr size_t kKeyKeep = 32;
constexpr size_t kPathLimit = 240;
constexpr size_t kPathHead = 80;
constexpr size_t kPathTail = 140;

// The length of the longest start of text no longer than n bytes that does
// not split a UTF-8 sequence.
size_t Utf8Prefix(std::string_view text, size_t n)
{
    if (n >= text.size())
        return text.size();
    // text[n] is the first byte left out. If it is a continuation byte (10xxxxxx), the cut would
    // fall inside a character, so it moves back to that character's first byte. For the bytes C3
    // A9 and n = 1, text[1] is A9 and the result is 0.
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        --n;
    return n;
}

// The counterpart for the end of a text: the offset where its last n bytes start, moved forward
// past continuation bytes, so that the piece begins on a whole character and is never longer than
// n.
size_t Utf8SuffixStart(std::string_view text, size_t n)
{
    if (n >= text.size())
        return 0;
    size_t start = text.size() - n;
    while (start < text.size() && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
        ++start;
    return start;
}

} // namespace

// Takes code units as well as bytes. A caller must test for -1 before shifting the digit into a
// number.
int HexValue(unsigned c)
{
    if (c >= '0' && c <= '9')
        return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<int>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<int>(c - 'A' + 10);
    return -1;
}

std::string ShortText(std::string_view text)
{
    if (text.size() <= kKeyLimit)
        return std::string(text);
    // The limit lies above what is kept, so a cut text always gets shorter: 41 bytes become at
    // most 32 and the three dots.
    return std::string(text.substr(0, Utf8Prefix(text, kKeyKeep))) + "...";
}

std::string JsonPath::ToString() const
{
    // The links lead from the value up to the top level, so they are collected first and then
    // written in reverse.
    std::vector<const JsonPath*> chain;
    for (const JsonPath* p = this; p; p = p->pParent)
        chain.push_back(p);
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const JsonPath& part = **it;
        if (part.bIndex) {
            out += "[" + std::to_string(part.nIndex) + "]";
            continue;
        }
        // A dot stands only before a key that follows something. An index attaches directly, which
        // gives "items[2].text".
        if (!out.empty())
            out += '.';
        out += ShortText(part.key);
    }
    // Head, dots and tail come to at most 80 + 3 + 140 = 223 bytes, below the limit of 240, so the
    // two pieces cannot overlap.
    if (out.size() > kPathLimit)
        out = out.substr(0, Utf8Prefix(out, kPathHead)) + "..." + out.substr(Utf8SuffixStart(out, kPathTail));
    return out;
}

namespace {

// Whether the path runs through items alone: "items", then elements of
// "children" arrays ("items[0].children[3].children[1]").
bool IsItemPath(const JsonPath* pPath)
{
    for (const JsonPath* p = pPath; p; p = p->pParent) {
        const JsonPath* pUp = p->pParent;
        // An index must stand under a key. A key must be "items" at the top or "children" under an
        // index. "items[0].url" fails at its last part, and an array at the top level fails
        // because its index has no parent.
        if (p->bIndex ? !pUp || pUp->bIndex : (pUp && !pUp->bIndex) || p->key != (pUp ? "children" : "items"))
            return false;
    }
    return pPath != nullptr;
}

} // namespace

// A recursive descent over the text, one node per value. The nesting limit
// bounds the recursion.
class JsonDocument::Reader {
public:
    Reader(JsonDocument& doc, size_t nMaxDepth) : m_doc(doc), m_text(doc.m_text), m_nMaxDepth(nMaxDepth) {}

    void ReadDocument()
    {
        SkipSpace();
        // The top-level value has no path and lies in no container. A container there counts as
        // depth 1.
        ReadValue(nullptr, 0);
        SkipSpace();
        if (m_pos < m_text.size())
            Fail("unexpected text after the value");
    }

private:
    // "line 1, column 10" of the reading position.
    std::string Position() const
    {
        size_t line = 1;
        size_t lineStart = 0;
        for (size_t i = 0; i < m_pos && i < m_text.size(); ++i) {
            if (m_text[i] == '\n') {
                ++line;
                lineStart = i + 1;
            }
        }
        return "line " + std::to_string(line) + ", column " + std::to_string(m_pos - lineStart + 1);
    }

    [[noreturn]] void Fail(const std::string& strProblem) const
    {
        throw JsonError{"", "syntax error at " + Position() + ": " + strProblem};
    }

    std::string Found() const
    {
        if (m_pos >= m_text.size())
            return "the end of the text";
        char c = m_text[m_pos];
        // Control and non-ASCII bytes are given by number, as one byte of a longer UTF-8 sequence
        // would make the message itself malformed.
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F)
            return "byte " + std::to_string(static_cast<unsigned char>(c));
        return std::string("'") + c + "'";
    }

    void SkipSpace()
    {
        while (m_pos < m_text.size() &&
               (m_text[m_pos] == ' ' || m_text[m_pos] == '\t' || m_text[m_pos] == '\n' || m_text[m_pos] == '\r'))
            ++m_pos;
    }

    size_t AddNode(JsonType type, bool bFlag, size_t nBegin, size_t nLength)
    {
        // The casts lose nothing because the constructor refuses longer texts. Callers get an
        // index and not a reference, since a later push_back may move the nodes.
        m_doc.m_nodes.push_back({type, bFlag, static_cast<uint32_t>(nBegin), static_cast<uint32_t>(nLength), 0});
        return m_doc.m_nodes.size() - 1;
    }

    void ReadValue(const JsonPath* pPath, size_t nDepth)
    {
        if (m_pos >= m_text.size())
            Fail("expected a value, found the end of the text");
        size_t node;
        switch (m_text[m_pos]) {
        case '{': node = ReadObject(pPath, nDepth + 1); break;
        case '[': node = ReadArray(pPath, nDepth + 1); break;
        case '"': node = ReadString(pPath); break;
        case 't': node = ReadLiteral("true", JsonType::boolean, true); break;
        case 'f': node = ReadLiteral("false", JsonType::boolean, false); break;
        case 'n': node = ReadLiteral("null", JsonType::null, false); break;
        // Anything that starts no other value lands here too, and ReadNumber refuses it for want
        // of a digit.
        default: node = ReadNumber(); break;
        }
        // By now everything inside the value has been appended, so the size is the index of
        // whatever follows it. In [1,[2],3] the inner array is node 2, its element node 3, and its
        // nNext is 4.
        m_doc.m_nodes[node].nNext = static_cast<uint32_t>(m_doc.m_nodes.size());
    }

    size_t ReadLiteral(std::string_view word, JsonType type, bool bValue)
    {
        // Only the word itself is compared. In "trueish" the rest is refused by whoever reads on
        // after the value.
        if (m_text.substr(m_pos, word.size()) != word)
            Fail("expected a value, found " + Found());
        m_pos += word.size();
        return AddNode(type, bValue, 0, 0);
    }

    size_t ReadNumber()
    {
        const size_t begin = m_pos;
        auto digits = [&] {
            size_t start = m_pos;
            while (m_pos < m_text.size() && m_text[m_pos] >= '0' && m_text[m_pos] <= '9')
                ++m_pos;
            return m_pos - start;
        };
        if (m_pos < m_text.size() && m_text[m_pos] == '-')
            ++m_pos;
        const size_t intStart = m_pos;
        const size_t intDigits = digits();
        if (intDigits == 0)
            Fail("expected a value, found " + Found());
        // "0" and "-0" pass, "012" does not. The position goes back to the zero so that the
        // message points there.
        if (intDigits > 1 && m_text[intStart] == '0') {
            m_pos = intStart;
            Fail("a number with a leading zero");
        }
        // Set by the notation, not by the value: "1.0" and "1e3" do not count as integers.
        bool fraction = false;
        if (m_pos < m_text.size() && m_text[m_pos] == '.') {
            ++m_pos;
            if (digits() == 0)
                Fail("expected a digit after the decimal point, found " + Found());
            fraction = true;
        }
        if (m_pos < m_text.size() && (m_text[m_pos] == 'e' || m_text[m_pos] == 'E')) {
            ++m_pos;
            if (m_pos < m_text.size() && (m_text[m_pos] == '+' || m_text[m_pos] == '-'))
                ++m_pos;
            if (digits() == 0)
                Fail("expected a digit in the exponent, found " + Found());
            fraction = true;
        }
        return AddNode(JsonType::number, fraction, begin, m_pos - begin);
    }

    // Checks the string's escapes and leaves its decoding to Text(). pPath
    // names the value, or for a key (bKey) the object that holds it.
    size_t ReadString(const JsonPath* pPath, bool bKey = false)
    {
        ++m_pos; // the opening quote
        const size_t begin = m_pos;
        bool escapes = false;
        for (;;) {
            if (m_pos >= m_text.size())
                Fail("a string without its closing quote");
            auto c = static_cast<unsigned char>(m_text[m_pos]);
            if (c == '"')
                break;
            // This includes a raw line break, so a string left open is usually reported on its own
            // line.
            if (c < 0x20)
                Fail("a control character in a string (byte " + std::to_string(c) + ")");
            if (c != '\\') {
                ++m_pos;
                continue;
            }
            escapes = true;
            ++m_pos;
            if (m_pos >= m_text.size())
                Fail("a string without its closing quote");
            char e = m_text[m_pos];
            if (e == 'u') {
                unsigned unit = 0;
                for (size_t i = 1; i <= 4; ++i) {
                    // The bounds test comes first, so a text that ends within the escape is
                    // reported as a missing digit and not read past its end.
                    const int digit = m_pos + i < m_text.size() ? HexValue(static_cast<unsigned char>(m_text[m_pos + i])) : -1;
                    if (digit < 0) {
                        m_pos += i;
                        Fail("expected four hexadecimal digits after \\u");
                    }
                    unit = unit << 4 | static_cast<unsigned>(digit);
                }
                // The module's texts end at a NUL, so it would cut the text
                // short and merge keys that differ after it.
                if (unit == 0) {
                    --m_pos; // at the backslash
                    throw JsonError{pPath ? pPath->ToString() : "",
                                    std::string(bKey ? "a key" : "a text") + " holds \\u0000, a NUL character (" + Position() + ")"};
                }
                // Past the u and its four digits. Surrogates are not paired here; each escape
                // stands for one code unit.
                m_pos += 5;
            } else if (e == '"' || e == '\\' || e == '/' || e == 'b' || e == 'f' || e == 'n' || e == 'r' || e == 't') {
                ++m_pos;
            } else {
                Fail("an unknown escape \\" + std::string(1, e));
            }
        }
        size_t node = AddNode(JsonType::string, escapes, begin, m_pos - begin);
        ++m_pos; // the closing quote
        return node;
    }

    // nDepth counts the container about to be read, so a limit of 1 accepts [] and refuses [[]].
    // The problem text stays empty: the two flags tell the catcher which message to write.
    void CheckDepth(const JsonPath* pPath, size_t nDepth)
    {
        if (nDepth > m_nMaxDepth)
            throw JsonError{pPath ? pPath->ToString() : "", "", true, IsItemPath(pPath)};
    }

    size_t ReadArray(const JsonPath* pPath, size_t nDepth)
    {
        CheckDepth(pPath, nDepth);
        // The node is added before its elements so that the first one is the next node, where
        // ForEachElement starts. Its count is filled in at the end.
        size_t node = AddNode(JsonType::array, false, 0, 0);
        ++m_pos;
        SkipSpace();
        size_t count = 0;
        // An empty array is recognised only here, so in "[1,]" the bracket after the comma is
        // refused as a missing value.
        if (m_pos < m_text.size() && m_text[m_pos] == ']') {
            ++m_pos;
            return node;
        }
        for (;;) {
            const JsonPath path = JsonPath::Element(pPath, count);
            ReadValue(&path, nDepth);
            ++count;
            if (!NextMember(']'))
                break;
        }
        ++m_pos;
        m_doc.m_nodes[node].nSize = static_cast<uint32_t>(count);
        return node;
    }

    // After a member or element: true past a ',' (another follows), false at
    // the container's closing character, which stays to be consumed.
    bool NextMember(char cClose)
    {
        SkipSpace();
        if (m_pos < m_text.size() && m_text[m_pos] == ',') {
            ++m_pos;
            SkipSpace();
            return true;
        }
        if (m_pos < m_text.size() && m_text[m_pos] == cClose)
            return false;
        Fail(std::string("expected ',' or '") + cClose + "', found " + Found());
    }

    size_t ReadObject(const JsonPath* pPath, size_t nDepth)
    {
        CheckDepth(pPath, nDepth);
        size_t node = AddNode(JsonType::object, false, 0, 0);
        ++m_pos;
        SkipSpace();
        size_t count = 0;
        if (m_pos < m_text.size() && m_text[m_pos] == '}') {
            ++m_pos;
            return node;
        }
        std::unordered_set<CString> keys;
        for (;;) {
            if (m_pos >= m_text.size() || m_text[m_pos] != '"')
                Fail("expected a key string, found " + Found());
            size_t keyNode = ReadString(pPath, true);
            // A key does not pass through ReadValue, so its link is set here. Its value is always
            // the very next node, which ForEachMember relies on.
            m_doc.m_nodes[keyNode].nNext = static_cast<uint32_t>(keyNode + 1);
            CString key = Value(m_doc, keyNode).Text();
            const std::string utf8 = WideToUtf8(key);
            // The path only views utf8, which must therefore live until the member's value has
            // been read.
            const JsonPath path = JsonPath::Member(pPath, utf8);
            if (!keys.insert(std::move(key)).second)
                throw JsonError{path.ToString(), "duplicate key"};
            SkipSpace();
            if (m_pos >= m_text.size() || m_text[m_pos] != ':')
                Fail("expected ':' after the key, found " + Found());
            ++m_pos;
            SkipSpace();
            ReadValue(&path, nDepth);
            ++count;
            if (!NextMember('}'))
                break;
        }
        ++m_pos;
        // Counts members, not nodes: {"a":1,"b":2} makes five nodes and a size of 2.
        m_doc.m_nodes[node].nSize = static_cast<uint32_t>(count);
        return node;
    }

    JsonDocument& m_doc;
    std::string_view m_text;
    size_t m_nMaxDepth;
    // The next unread byte. Messages take their place from it, which is why some checks move it
    // before they fail.
    size_t m_pos = 0;
};

JsonDocument::JsonDocument(std::string_view text, size_t nMaxDepth) : m_text(text)
{
    // Must come before reading, as the nodes hold 32-bit offsets.
    if (text.size() > UINT32_MAX)
        throw JsonError{"", "the text is longer than 4 GB"};
    Reader(*this, nMaxDepth).ReadDocument();
}

// Meant for numbers that pass IsInteger(), as every character after the sign is taken for a digit.
// nValue is left alone when the result is false.
bool JsonDocument::Value::Integer(int64_t& nValue) const
{
    std::string_view digits = m_pDoc->m_text.substr(Node().nBegin, Node().nSize);
    const bool negative = !digits.empty() && digits[0] == '-';
    if (negative)
        digits.remove_prefix(1);
    // The magnitude, up to 2^63 (the most negative value).
    const uint64_t limit = negative ? uint64_t(1) << 63 : (uint64_t(1) << 63) - 1;
    uint64_t magnitude = 0;
    for (char c : digits) {
        auto digit = static_cast<uint64_t>(c - '0');
        // Tests before multiplying, so the magnitude cannot wrap. For a positive number at
        // 922337203685477580, a further 7 gives exactly 2^63 - 1 and passes, while an 8 is
        // refused.
        if (magnitude > (limit - digit) / 10)
            return false;
        magnitude = magnitude * 10 + digit;
    }
    // Negated while unsigned, because 2^63 has no positive signed counterpart.
    nValue = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
    return true;
}

CString JsonDocument::Value::Text() const
{
    const std::string_view text = m_pDoc->m_text.substr(Node().nBegin, Node().nSize);
    if (!Node().bFlag)
        return Utf8ToWide(text);
    CString out;
    CString::Storage& s = out.Str();
    s.reserve(text.size());
    size_t run = 0;
    for (size_t i = 0; i < text.size();) {
        if (text[i] != '\\') {
            ++i;
            continue;
        }
        if (i > run)
            s += Utf8ToWide(text.substr(run, i - run)).Str();
        // Needs no bounds test: ReadString accepted the string only with complete escapes.
        char e = text[i + 1];
        if (e == 'u') {
            unsigned unit = 0;
            for (size_t k = 2; k < 6; ++k)
                unit = unit << 4 | static_cast<unsigned>(HexValue(static_cast<unsigned char>(text[i + k])));
            // Two escapes that form a surrogate pair become one character simply by standing next
            // to each other.
            s.push_back(static_cast<WCHAR>(unit));
            i += 6;
        } else {
            static const std::string_view kFrom = "\"\\/bfnrt";
            static const char kTo[] = "\"\\/\b\f\n\r\t";
            // Both tables share one order: 'n' is at index 5 in each. The search succeeds because
            // ReadString refuses other escapes, so an escape added there needs an entry in both.
            s.push_back(static_cast<WCHAR>(kTo[kFrom.find(e)]));
            i += 2;
        }
        run = i;
    }
    if (run < text.size())
        s += Utf8ToWide(text.substr(run)).Str();
    return out;
}
