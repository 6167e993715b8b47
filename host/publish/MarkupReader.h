// Reads a page's markup as a browser's tokenizer does, so that a comment or
// an end tag counts only where a browser sees one: not inside another
// comment, a script or style element, a raw-text or RCDATA element, a CDATA
// section or an attribute value. The tokenizer's states are the HTML
// standard's; of the tree builder it follows only what changes the
// tokenizer's state (the raw-text elements, and svg and math content with
// its integration points, where CDATA sections exist).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct MarkupToken {
    enum Kind { startTag, endTag, comment };
    Kind kind = comment;
    size_t nBegin = 0; // the "<" that starts it
    size_t nEnd = 0;   // after its ">", or the end of the page
    std::string_view name; // a tag's name in lower case; valid until the next token
    bool bSelfClosing = false;
    bool bForeign = false; // in svg or math content
};

class MarkupReader {
public:
    explicit MarkupReader(std::string_view page) : m_page(page) {}

    // The next start tag, end tag or comment (a bogus comment too); false at
    // the end of the page. A tag that the page ends inside is no token.
    bool Next(MarkupToken& token);

    // The value of a start tag's attribute as the page writes it (character
    // references kept); false when the tag has none of that name.
    static bool Attribute(std::string_view tag, std::string_view name, std::string& value);

private:
    enum class Text { data, rcdata, rawtext, scriptData, plaintext };

    bool ReadMarkup(size_t at, MarkupToken& token);
    bool ReadTag(size_t at, size_t nameAt, MarkupToken::Kind kind, MarkupToken& token);
    size_t CommentEnd(size_t at) const;
    size_t TextEnd() const;
    size_t ScriptDataEnd() const;
    bool IsEndTagOf(size_t at) const;
    void FollowStartTag(const MarkupToken& token,
                        const std::vector<std::pair<std::string_view, std::string_view>>& attributes);
    void FollowEndTag(const MarkupToken& token);
    bool InForeign() const { return !m_frames.empty() && m_frames.back().bForeign; }

    // An element whose content is read by other rules than its parent's:
    // svg or math (foreign), or an HTML integration point inside them.
    struct Frame {
        std::string tag;
        bool bForeign;
        bool bMath;
    };

    std::string_view m_page;
    size_t m_at = 0;
    Text m_text = Text::data;
    std::string m_lastStartTag; // the end tag that ends raw text
    std::string m_name;
    std::vector<Frame> m_frames;
    bool m_bAfterAnnotation = false; // the last tag opened an annotation-xml element in math
};
