#include "host/publish/MarkupReader.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace {

constexpr size_t npos = std::string_view::npos;

// The tokenizer's blanks; a CR is one too, since a browser reads CR LF and a
// lone CR as LF before it tokenizes.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

bool IsAlpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

bool SameLetters(std::string_view text, std::string_view lower)
{
    return text.size() == lower.size() &&
           std::equal(text.begin(), text.end(), lower.begin(), [](char a, char b) { return Lower(a) == b; });
}

bool IsOneOf(std::string_view name, std::initializer_list<std::string_view> names)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The run of letters that starts at text[at], and what follows it.
size_t LettersEnd(std::string_view text, size_t at)
{
    while (at < text.size() && IsAlpha(text[at]))
        ++at;
    return at;
}

// The escaped and the doubly escaped text of a script read dashes alike:
// "-->" ends the escape, a "<" may start a tag. The state after c.
int AfterDashes(char c, int state, int text, int dash, int dashDash, int less, int data)
{
    if (c == '<')
        return less;
    if (c == '-')
        return state == text ? dash : dashDash;
    return c == '>' && state == dashDash ? data : text;
}

using Attributes = std::vector<std::pair<std::string_view, std::string_view>>; // name, value as written

bool HasAttribute(const Attributes& attributes, std::string_view lower)
{
    return std::any_of(attributes.begin(), attributes.end(),
                       [lower](const auto& attribute) { return SameLetters(attribute.first, lower); });
}

// A start tag in svg or math content that the tree builder reads as HTML,
// closing the foreign elements first.
bool LeavesForeignContent(std::string_view name, const Attributes& attributes)
{
    if (name == "font")
        return HasAttribute(attributes, "color") || HasAttribute(attributes, "face") || HasAttribute(attributes, "size");
    return IsOneOf(name, {"b",   "big", "blockquote", "body",    "br",   "center", "code",   "dd",     "div",
                          "dl",  "dt",  "em",         "embed",   "h1",   "h2",     "h3",     "h4",     "h5",
                          "h6",  "head", "hr",        "i",       "img",  "li",     "listing", "menu",  "meta",
                          "nobr", "ol", "p",          "pre",     "ruby", "s",      "small",  "span",   "strong",
                          "strike", "sub", "sup",     "table",   "tt",   "u",      "ul",     "var"});
}

// An element of svg or math content whose children are HTML again.
bool IsIntegrationPoint(std::string_view name, bool bMath, const Attributes& attributes)
{
    if (!bMath)
        return IsOneOf(name, {"foreignobject", "desc", "title"});
    if (IsOneOf(name, {"mi", "mo", "mn", "ms", "mtext"}))
        return true;
    if (name != "annotation-xml")
        return false;
    // The first encoding attribute decides: a later one of the same name is
    // dropped by the tokenizer.
    for (const auto& [attribute, value] : attributes) {
        if (SameLetters(attribute, "encoding"))
            return SameLetters(value, "text/html") || SameLetters(value, "application/xhtml+xml");
    }
    return false;
}

// The end of a tag's attributes: after its ">", npos when the page ends
// first. text[at] follows the tag's name. The attributes are collected when
// asked for.
// The tokenizer's attribute states, from after a tag's name to its ">".
enum AttributeState { beforeName, name, afterName, beforeValue, doubleQuoted, singleQuoted, unquoted, afterQuoted,
                      selfClosing, tagDone };

// Where an attribute's parts begin and end, while its tag is read.
struct AttributeScan {
    std::string_view text;
    Attributes* pAttributes;
    size_t nameAt = 0;
    size_t nameEnd = 0;
    size_t valueAt = 0;

    void Add(size_t valueEnd) const
    {
        if (pAttributes)
            pAttributes->emplace_back(text.substr(nameAt, nameEnd - nameAt), text.substr(valueAt, valueEnd - valueAt));
    }
};

// The states up to a value's start; the character at is read again when
// at moves back.
AttributeState StepBeforeValue(AttributeScan& scan, AttributeState state, size_t& at)
{
    const char c = scan.text[at];
    switch (state) {
    case beforeName:
        if (IsBlank(c))
            return state;
        if (c == '/' || c == '>') {
            --at;
            return afterName;
        }
        // A "=" here starts a name instead of ending one.
        scan.nameAt = at;
        return name;
    case name:
        if (IsBlank(c) || c == '/' || c == '>') {
            scan.nameEnd = at;
            scan.valueAt = at;
            scan.Add(at);
            --at;
            return afterName;
        }
        if (c == '=') {
            scan.nameEnd = at;
            return beforeValue;
        }
        return state;
    case afterName:
        if (IsBlank(c))
            return state;
        if (c == '/')
            return selfClosing;
        if (c == '=') {
            if (scan.pAttributes && !scan.pAttributes->empty())
                scan.pAttributes->pop_back(); // its value follows
            return beforeValue;
        }
        if (c == '>')
            return tagDone;
        scan.nameAt = at;
        return name;
    default: // beforeValue
        if (IsBlank(c))
            return state;
        if (c == '"' || c == '\'') {
            scan.valueAt = at + 1;
            return c == '"' ? doubleQuoted : singleQuoted;
        }
        scan.valueAt = at;
        if (c == '>') {
            scan.Add(at);
            return tagDone;
        }
        return unquoted;
    }
}

// The states from a value's start to the next attribute or the tag's end.
AttributeState StepValue(AttributeScan& scan, AttributeState state, size_t& at, bool& bSelfClosing)
{
    const char c = scan.text[at];
    switch (state) {
    case doubleQuoted:
    case singleQuoted:
        if (c == (state == doubleQuoted ? '"' : '\'')) {
            scan.Add(at);
            return afterQuoted;
        }
        return state;
    case unquoted:
        if (IsBlank(c) || c == '>') {
            scan.Add(at);
            return c == '>' ? tagDone : beforeName;
        }
        return state;
    case afterQuoted:
        if (IsBlank(c))
            return beforeName;
        if (c == '/')
            return selfClosing;
        if (c == '>')
            return tagDone;
        --at;
        return beforeName;
    default: // selfClosing
        if (c == '>') {
            bSelfClosing = true;
            return tagDone;
        }
        --at;
        return beforeName;
    }
}

size_t ReadAttributes(std::string_view text, size_t at, bool& bSelfClosing, Attributes* pAttributes)
{
    AttributeScan scan{text, pAttributes};
    AttributeState state = beforeName;
    for (; at < text.size(); ++at) {
        state = state <= beforeValue ? StepBeforeValue(scan, state, at) : StepValue(scan, state, at, bSelfClosing);
        if (state == tagDone)
            return at + 1;
    }
    return npos;
}

} // namespace

bool MarkupReader::Attribute(std::string_view tag, std::string_view name, std::string& value)
{
    size_t nameEnd = 1;
    while (nameEnd < tag.size() && !IsBlank(tag[nameEnd]) && tag[nameEnd] != '/' && tag[nameEnd] != '>')
        ++nameEnd;
    Attributes attributes;
    bool bSelfClosing = false;
    ReadAttributes(tag, nameEnd, bSelfClosing, &attributes);
    // The first of a name counts, as the tokenizer drops the others.
    for (const auto& [attribute, text] : attributes) {
        if (SameLetters(attribute, name)) {
            value.assign(text);
            return true;
        }
    }
    return false;
}

bool MarkupReader::Next(MarkupToken& token)
{
    while (m_at < m_page.size()) {
        if (m_text != Text::data) {
            const size_t end = m_text == Text::scriptData ? ScriptDataEnd() : TextEnd();
            m_text = Text::data;
            if (end == npos)
                break;
            if (ReadTag(end, end + 2, MarkupToken::endTag, token))
                return true;
            continue;
        }
        const size_t at = m_page.find('<', m_at);
        if (at == npos)
            break;
        if (ReadMarkup(at, token))
            return true;
    }
    m_at = m_page.size();
    return false;
}

// What starts at a "<" in data: a tag, a comment, a doctype, a CDATA
// section, or only the character.
bool MarkupReader::ReadMarkup(size_t at, MarkupToken& token)
{
    const std::string_view page = m_page;
    const char next = at + 1 < page.size() ? page[at + 1] : '\0';
    size_t bogusFrom = at + 1; // where a bogus comment's search for ">" starts
    if (next == '!') {
        if (page.substr(at + 2, 2) == "--") {
            token = MarkupToken{MarkupToken::comment, at, CommentEnd(at + 4), {}, false, InForeign()};
            m_at = token.nEnd;
            return true;
        }
        const std::string_view rest = page.substr(at + 2);
        if (rest.size() >= 7 && SameLetters(rest.substr(0, 7), "doctype")) {
            // Every state of a doctype ends it at the first ">".
            const size_t end = page.find('>', at + 9);
            m_at = end == npos ? page.size() : end + 1;
            return false;
        }
        if (InForeign() && rest.substr(0, 7) == "[CDATA[") {
            const size_t end = page.find("]]>", at + 9);
            m_at = end == npos ? page.size() : end + 3;
            return false;
        }
        bogusFrom = at + 2;
    } else if (next == '/') {
        const char first = at + 2 < page.size() ? page[at + 2] : '\0';
        if (IsAlpha(first))
            return ReadTag(at, at + 2, MarkupToken::endTag, token);
        if (first == '>' || at + 2 >= page.size()) {
            // "</>" is dropped; a "</" that ends the page is text.
            m_at = std::min(at + 3, page.size());
            return false;
        }
        bogusFrom = at + 2;
    } else if (IsAlpha(next)) {
        return ReadTag(at, at + 1, MarkupToken::startTag, token);
    } else if (next != '?') {
        m_at = at + 1;
        return false;
    }
    const size_t end = page.find('>', bogusFrom);
    token = MarkupToken{MarkupToken::comment, at, end == npos ? page.size() : end + 1, {}, false, InForeign()};
    m_at = token.nEnd;
    return true;
}

bool MarkupReader::ReadTag(size_t at, size_t nameAt, MarkupToken::Kind kind, MarkupToken& token)
{
    const std::string_view page = m_page;
    size_t nameEnd = nameAt;
    while (nameEnd < page.size() && !IsBlank(page[nameEnd]) && page[nameEnd] != '/' && page[nameEnd] != '>')
        ++nameEnd;
    m_name.assign(page.substr(nameAt, nameEnd - nameAt));
    std::transform(m_name.begin(), m_name.end(), m_name.begin(), Lower);
    // Attributes matter only where they change how content is read, in svg
    // and math content.
    Attributes attributes;
    bool bSelfClosing = false;
    const size_t end = ReadAttributes(page, nameEnd, bSelfClosing, InForeign() ? &attributes : nullptr);
    if (end == npos) {
        m_at = page.size();
        return false;
    }
    token = MarkupToken{kind, at, end, m_name, bSelfClosing, InForeign()};
    m_at = end;
    if (kind == MarkupToken::startTag)
        FollowStartTag(token, attributes);
    else
        FollowEndTag(token);
    return true;
}

// After "<!--": the comment states, up to the end of the comment. A "<!--"
// inside the comment changes nothing here: its states reach "-->" exactly
// as the plain comment state does.
size_t MarkupReader::CommentEnd(size_t at) const
{
    enum { start, startDash, text, endDash, end, endBang };
    int state = start;
    for (; at < m_page.size(); ++at) {
        const char c = m_page[at];
        switch (state) {
        case start:
        case startDash:
            if (c == '>')
                return at + 1;
            if (c == '-')
                state = state == start ? startDash : end;
            else {
                state = text;
                --at;
            }
            break;
        case text:
            if (c == '-')
                state = endDash;
            break;
        case endDash:
            state = c == '-' ? end : text;
            if (state == text)
                --at;
            break;
        case end:
            if (c == '>')
                return at + 1;
            if (c == '!')
                state = endBang;
            else if (c != '-') {
                state = text;
                --at;
            }
            break;
        case endBang:
            if (c == '>')
                return at + 1;
            state = c == '-' ? endDash : text;
            if (state == text)
                --at;
            break;
        }
    }
    return m_page.size();
}

// Whether the end tag of the element whose text is read starts at m_page[at].
bool MarkupReader::IsEndTagOf(size_t at) const
{
    if (m_page.substr(at, 2) != "</")
        return false;
    const size_t end = LettersEnd(m_page, at + 2);
    return end < m_page.size() && SameLetters(m_page.substr(at + 2, end - at - 2), m_lastStartTag) &&
           (IsBlank(m_page[end]) || m_page[end] == '/' || m_page[end] == '>');
}

// The end tag that ends RCDATA or RAWTEXT text; npos when there is none, and
// for PLAINTEXT, which nothing ends.
size_t MarkupReader::TextEnd() const
{
    if (m_text == Text::plaintext)
        return npos;
    for (size_t at = m_page.find("</", m_at); at != npos; at = m_page.find("</", at + 1)) {
        if (IsEndTagOf(at))
            return at;
    }
    return npos;
}

// A script's end tag, past the escaped text that "<!--" starts and the
// doubly escaped text that a "<script" inside it starts, where "</script>"
// does not end the script.
size_t MarkupReader::ScriptDataEnd() const
{
    enum { data, less, escapeStart, escapeStartDash, escaped, escapedDash, escapedDashDash, escapedLess,
           doubleEscaped, doubleDash, doubleDashDash, doubleLess };
    const std::string_view page = m_page;
    int state = data;
    // The word after "<" or "</" in escaped text, and what follows it.
    auto word = [page](size_t at, size_t& end) {
        end = LettersEnd(page, at);
        return end < page.size() && (IsBlank(page[end]) || page[end] == '/' || page[end] == '>') &&
               SameLetters(page.substr(at, end - at), "script");
    };
    for (size_t at = m_at; at < page.size(); ++at) {
        const char c = page[at];
        size_t end = 0;
        switch (state) {
        case data:
            if (c == '<')
                state = less;
            break;
        case less:
        case escapedLess:
            if (c == '/') {
                if (IsEndTagOf(at - 1))
                    return at - 1;
                at = LettersEnd(page, at + 1) - 1;
                state = state == less ? data : escaped;
            } else if (c == '!' && state == less) {
                state = escapeStart;
            } else if (IsAlpha(c) && state == escapedLess) {
                state = word(at, end) ? doubleEscaped : escaped;
                at = state == doubleEscaped ? end : end - 1;
            } else {
                state = state == less ? data : escaped;
                --at;
            }
            break;
        case escapeStart:
        case escapeStartDash:
            if (c == '-')
                state = state == escapeStart ? escapeStartDash : escapedDashDash;
            else {
                state = data;
                --at;
            }
            break;
        case escaped:
        case escapedDash:
        case escapedDashDash:
            state = AfterDashes(c, state, escaped, escapedDash, escapedDashDash, escapedLess, data);
            break;
        case doubleEscaped:
        case doubleDash:
        case doubleDashDash:
            state = AfterDashes(c, state, doubleEscaped, doubleDash, doubleDashDash, doubleLess, data);
            break;
        case doubleLess:
            if (c == '/') {
                state = word(at + 1, end) ? escaped : doubleEscaped;
                at = state == escaped ? end : end - 1;
            } else {
                state = doubleEscaped;
                --at;
            }
            break;
        }
    }
    return npos;
}

// The tree builder's part that changes what the tokenizer reads next.
void MarkupReader::FollowStartTag(const MarkupToken& token, const std::vector<std::pair<std::string_view, std::string_view>>& attributes)
{
    const std::string_view name = token.name;
    const bool bAfterAnnotation = m_bAfterAnnotation;
    m_bAfterAnnotation = false;
    if (InForeign()) {
        const bool bMath = m_frames.back().bMath;
        if (LeavesForeignContent(name, attributes)) {
            while (InForeign())
                m_frames.pop_back();
            return;
        }
        if (token.bSelfClosing)
            return;
        // An svg inside math stays math, but in an annotation-xml element.
        if ((name == "svg" && (!bMath || bAfterAnnotation)) || (name == "math" && bMath))
            m_frames.push_back(Frame{m_name, true, name == "math"});
        else if (IsIntegrationPoint(name, bMath, attributes))
            m_frames.push_back(Frame{m_name, false, false});
        else
            m_bAfterAnnotation = bMath && name == "annotation-xml";
        return;
    }
    if (name == "svg" || name == "math") {
        if (!token.bSelfClosing)
            m_frames.push_back(Frame{m_name, true, name == "math"});
        return;
    }
    // An HTML element named like the integration point around it ends before
    // that one does.
    if (!m_frames.empty() && name == m_frames.back().tag)
        m_frames.push_back(Frame{m_name, false, false});
    if (name == "title" || name == "textarea")
        m_text = Text::rcdata;
    else if (name == "script")
        m_text = Text::scriptData;
    else if (name == "plaintext")
        m_text = Text::plaintext;
    else if (IsOneOf(name, {"style", "xmp", "iframe", "noembed", "noframes", "noscript"}))
        m_text = Text::rawtext;
    if (m_text != Text::data)
        m_lastStartTag = m_name;
}

void MarkupReader::FollowEndTag(const MarkupToken& token)
{
    m_bAfterAnnotation = false;
    if (m_frames.empty())
        return;
    if (InForeign() && (token.name == "p" || token.name == "br")) {
        while (InForeign())
            m_frames.pop_back();
    } else if (token.name == m_frames.back().tag) {
        m_frames.pop_back();
    }
}
