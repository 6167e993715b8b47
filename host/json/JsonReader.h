// JSON text read for the import: one pass over the text into a flat array of
// nodes in document order, strings left where they stand in the text and
// decoded when asked for. Duplicate keys are refused as they are read. A \u
// escape of a lone surrogate is that code unit, so that every text the export
// writes reads back; bytes that are not UTF-8 become U+FFFD.
#pragma once

#include "framework/base/String.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class JsonType : uint8_t { null, boolean, number, string, array, object };

// Where a value stands: a chain from the value up to the top level, held by
// the readers' frames and written out only for a message.
struct JsonPath {
    const JsonPath* pParent = nullptr;
    std::string_view key; // a member's key (UTF-8), or
    size_t nIndex = 0;    // an element's index when bIndex
    bool bIndex = false;

    static JsonPath Member(const JsonPath* pParent, std::string_view key) { return {pParent, key, 0, false}; }
    static JsonPath Element(const JsonPath* pParent, size_t nIndex) { return {pParent, {}, nIndex, true}; }

    // "items[2].children[0].text"; "" at the top level. A long key keeps its
    // first characters and a long path its two ends, so that a message stays
    // one readable line whatever the text holds.
    std::string ToString() const;
};

// A text as a message quotes it: a long one keeps its first characters.
std::string ShortText(std::string_view text);

// The value of a hexadecimal digit (either case), or -1.
int HexValue(unsigned c);

struct JsonError {
    std::string strPath;    // the key path ("" when the error has no place in the tree)
    std::string strProblem; // "duplicate key", "syntax error at line 1, column 10: ..."
    bool bTooDeep = false;  // containers nested deeper than the reader was allowed
    bool bItemPath = false; // too deep on a path of items and their children alone
};

class JsonDocument {
    // 16 bytes, as a text can hold one value every two bytes: offsets and
    // counts of 32 bits, the text being at most 4 GB.
    struct NodeData {
        JsonType type;
        bool bFlag;       // a boolean's value; a number's fraction or exponent; a string's escapes
        uint32_t nBegin;  // strings and numbers: their text (a string's without its quotes)
        uint32_t nSize;   // strings and numbers: the text's length; containers: elements or members
        uint32_t nNext;   // the node after this one and everything inside it
    };

public:
    // Reads the whole text (at most 4 GB); containers nest at most nMaxDepth
    // deep. Raises JsonError.
    JsonDocument(std::string_view text, size_t nMaxDepth);

    class Value {
    public:
        JsonType Type() const { return Node().type; }
        bool Boolean() const { return Node().bFlag; }
        // A number written without a fraction or an exponent.
        bool IsInteger() const { return Type() == JsonType::number && !Node().bFlag; }
        // The integer's value; false when it lies outside 64 bits.
        bool Integer(int64_t& nValue) const;
        // A string's text.
        CString Text() const;
        // The elements of an array, the members of an object.
        size_t Size() const { return Node().nSize; }

        // f(const JsonDocument::Value& element, size_t nIndex)
        template <typename F>
        void ForEachElement(F&& f) const
        {
            size_t child = m_nIndex + 1;
            for (size_t i = 0; i < Size(); ++i) {
                f(Value(*m_pDoc, child), i);
                child = m_pDoc->m_nodes[child].nNext;
            }
        }
        // f(const CString& key, const JsonDocument::Value& value)
        template <typename F>
        void ForEachMember(F&& f) const
        {
            size_t child = m_nIndex + 1;
            for (size_t i = 0; i < Size(); ++i) {
                Value key(*m_pDoc, child);
                f(key.Text(), Value(*m_pDoc, child + 1));
                child = m_pDoc->m_nodes[child + 1].nNext;
            }
        }

    private:
        friend class JsonDocument;
        Value(const JsonDocument& doc, size_t nIndex) : m_pDoc(&doc), m_nIndex(nIndex) {}
        const NodeData& Node() const { return m_pDoc->m_nodes[m_nIndex]; }

        const JsonDocument* m_pDoc;
        size_t m_nIndex;
    };

    Value Root() const { return Value(*this, 0); }

private:
    class Reader;

    std::string_view m_text;
    std::vector<NodeData> m_nodes;
};
