/*
 * Builds HTML around the menu, either as a whole new page or spliced into a page of the user's.
 * For the second way FindPageMarks runs MarkupReader over the page and returns byte offsets, and
 * ComposeIntoPage copies the page around them, so both calls must be given the same bytes. Both
 * ways share HeadParts for the styles and linked scripts and BodyEndParts for the scripts that
 * start the menu. The module's texts go through ReplaceId on their way out, while strTitle goes in
 * as given because it is markup already. No state is kept between calls.
 */
#include "host/publish/PageComposition.h"

#include "framework/base/Convert.h"
#include "host/files/TextEncoding.h"
#include "host/publish/MarkupReader.h"

#include <algorithm>
#include <cstdint>

const char kAccessibleScriptName[] = "tresslin-accessible.js";

namespace {

// PageParts keeps the module's CSS, markup and script with $ID$ in them, so a text added to a page
// without this step would go out with the placeholder still there.
std::string ReplaceId(const CString& text, const std::string& strName)
{
    return Utf8WithId(text.view(), strName);
}

// The script element that loads the accessibility script with its settings.
std::string AccessibleScriptElement(const PageParts& parts, const std::string& strName)
{
    const AccessibleSettings& accessible = parts.accessible;
    std::string element = "<script src=\"" + parts.strAccessibleScript + "\" data-menu=\"" + strName +
                          "\" data-label=\"" + AttributeValue(accessible.strLabel) + "\"";
    // An empty strCurrent leaves the attribute out altogether instead of writing an empty value.
    if (!accessible.strCurrent.empty())
        element += " data-current=\"" + AttributeValue(accessible.strCurrent) + "\"";
    return element + "></script>\r\n";
}

// The resource links and the style element, which stand in the head.
std::string HeadParts(const PageParts& parts, const std::string& strName)
{
    std::string head;
    for (const std::string& sheet : parts.styleSheets)
        head += "<link rel=\"stylesheet\" href=\"" + sheet + "\">\r\n";
    for (const std::string& script : parts.scripts)
        head += "<script src=\"" + script + "\"></script>\r\n";
    // The inline rules follow the linked sheets, so at equal specificity they win. The breakpoint
    // rules keep the vector's order, in which a later one that applies wins as well: with 1024
    // before 480, a window 400 px wide gets the 480 rule.
    head += "<style>\r\n" + ReplaceId(parts.strCSS, strName);
    for (const auto& [nMaxWidth, rule] : parts.breakpointRules)
        head += "@media (max-width: " + std::to_string(nMaxWidth) + "px)\r\n{\r\n" + ReplaceId(rule, strName) + "}\r\n";
    return head + "</style>\r\n";
}

// The scripts that end the body.
std::string BodyEndParts(const PageParts& parts, const std::string& strName)
{
    // The ready callback needs jQuery's $, so a script loaded earlier, such as one that HeadParts
    // links, has to define it.
    std::string end = "<script>\r\n$(document).ready(function()\r\n{\r\n" + ReplaceId(parts.strScript, strName) +
                      "});\r\n</script>\r\n";
    if (parts.accessible.bOn)
        end += AccessibleScriptElement(parts, strName);
    return end;
}

// The five characters that HTML counts as whitespace. std::isspace would add the vertical tab and
// depend on the locale.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

// Above 0xFFFF a character takes two UTF-16 units: 0x1F600 less 0x10000 is 0xF600, whose upper
// bits 0x3D give 0xD83D and whose lower ten bits 0x200 give 0xDE00.
void AppendCodePoint(CString& strOut, uint32_t nCode)
{
    if (nCode >= 0x10000) {
        nCode -= 0x10000;
        strOut += static_cast<WCHAR>(0xD800 + (nCode >> 10));
        strOut += static_cast<WCHAR>(0xDC00 + (nCode & 0x3FF));
    } else {
        strOut += static_cast<WCHAR>(nCode);
    }
}

// The character a reference at text[0] ("&...;") stands for, and its length;
// 0 when it is none.
size_t ReadReference(CString::View text, uint32_t& nCode)
{
    const size_t semicolon = text.find(';');
    // The first semicolon may belong to a later reference. In "& b &lt;" it stands at 7, the body
    // " b &lt" matches nothing, and the caller goes on to the second "&".
    if (semicolon == CString::View::npos || semicolon > 12)
        return 0;
    const CString::View body = text.substr(1, semicolon - 1);
    static const struct {
        LPCWSTR lpszName;
        WCHAR ch;
    } kNamed[] = {{_T("amp"), '&'}, {_T("lt"), '<'}, {_T("gt"), '>'}, {_T("quot"), '"'}, {_T("apos"), '\''}};
    for (const auto& named : kNamed) {
        if (body == named.lpszName) {
            nCode = named.ch;
            return semicolon + 1;
        }
    }
    // "&;" and "&#;" end here; "&#x;" gets past and fails on its empty digits below.
    if (body.size() < 2 || body[0] != '#')
        return 0;
    const bool bHex = body[1] == 'x' || body[1] == 'X';
    const CString::View digits = body.substr(bHex ? 2 : 1);
    if (digits.empty())
        return 0;
    uint32_t value = 0;
    for (WCHAR ch : digits) {
        int digit = -1;
        if (ch >= '0' && ch <= '9')
            digit = ch - '0';
        else if (bHex && ch >= 'a' && ch <= 'f')
            digit = ch - 'a' + 10;
        else if (bHex && ch >= 'A' && ch <= 'F')
            digit = ch - 'A' + 10;
        if (digit < 0)
            return 0;
        // The limit is tested after each digit, so value is at most 0x10FFFF before the next
        // multiplication and 32 bits cannot overflow.
        value = value * (bHex ? 16 : 10) + static_cast<uint32_t>(digit);
        if (value > 0x10FFFF)
            return 0;
    }
    // A NUL or a surrogate is no character of the text.
    if (value == 0 || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    nCode = value;
    return semicolon + 1;
}

} // namespace

// Copies the plain runs and puts characters in place of the references between them; run is the
// first position not copied yet. The search goes on behind each replaced reference, so its result
// is not decoded again: "&amp;lt;" becomes "&lt;", not "<".
CString DecodeAttribute(const CString& strValue)
{
    const CString::View text = strValue.view();
    if (text.find('&') == CString::View::npos)
        return strValue;
    CString out;
    size_t run = 0;
    for (size_t at = text.find('&'); at != CString::View::npos; at = text.find('&', at + 1)) {
        uint32_t nCode = 0;
        const size_t length = ReadReference(text.substr(at), nCode);
        // run stays put, so this "&" is copied later as part of the plain text around it.
        if (length == 0)
            continue;
        out += text.substr(run, at - run);
        AppendCodePoint(out, nCode);
        // at now stands on the reference's semicolon, so the loop's at + 1 continues right behind
        // it.
        at += length - 1;
        run = at + 1;
    }
    out += text.substr(run);
    return out;
}

// Works on single bytes of UTF-8: those of a multi-byte character are all 0x80 or above and match
// none of the cases.
std::string AttributeValue(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

// Decoding first keeps a reference from being escaped twice: "A &amp; B" comes back as "A &amp;
// B", not "A &amp;amp; B". One that DecodeAttribute does not know, such as "&nbsp;", becomes
// "&amp;nbsp;" and shows as typed.
std::string PageTitle(const CString& strName)
{
    return AttributeValue(WideToUtf8(DecodeAttribute(strName)));
}

std::string ComposePage(const PageParts& parts, const std::string& strName)
{
    const AccessibleSettings& accessible = parts.accessible;
    const std::string& title = parts.strTitle.empty() ? strName : parts.strTitle;
    // Every line of the page ends in CR LF, as the module's texts do.
    const std::string language = parts.strLanguage.empty() && accessible.bOn ? "en" : parts.strLanguage;
    std::string page = std::string("<!DOCTYPE html>\r\n") +
                       (language.empty() ? "<html>" : "<html lang=\"" + AttributeValue(language) + "\">") +
                       "\r\n<head>\r\n<meta charset=\"utf-8\">\r\n"
                       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\r\n"
                       "<title>" + title + "</title>\r\n";
    page += HeadParts(parts, strName);
    page += "</head>\r\n<body>\r\n";
    // The heading names the page for screen readers; on screen the menu stands alone.
    if (accessible.bOn)
        page += "<main>\r\n<h1 style=\"position: absolute; width: 1px; height: 1px; overflow: hidden; "
                "clip: rect(0 0 0 0); white-space: nowrap;\">" + title + "</h1>\r\n";
    page += ReplaceId(parts.strHtml, strName);
    if (accessible.bOn)
        page += "</main>\r\n";
    page += BodyEndParts(parts, strName);
    page += "</body>\r\n</html>\r\n";
    return page;
}

namespace {

// The marker's text between "<!--" and "-->", blanks aside.
bool IsMarker(std::string_view comment)
{
    // The two delimiters take seven characters. In a shorter comment such as "<!-->" they would
    // share some, and size() - 7 would wrap around.
    if (comment.size() < 7 || comment.substr(0, 4) != "<!--" || comment.substr(comment.size() - 3) != "-->")
        return false;
    std::string_view text = comment.substr(4, comment.size() - 7);
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text == "tresslin-menu";
}

} // namespace

// Takes all marks in one pass; a mark that is not found keeps npos. A template that is never
// closed hides the rest of the page, so marks behind it stay unfound.
PageMarks FindPageMarks(std::string_view page)
{
    PageMarks marks;
    MarkupReader reader(page);
    MarkupToken token;
    // A template's content is no part of the page until a script puts it
    // there: what stands in it does not count.
    int nTemplates = 0;
    while (reader.Next(token)) {
        const bool bHtml = !token.bForeign;
        if (token.kind == MarkupToken::startTag) {
            // Templates nest, so the depth is counted: after two start tags, one end tag still
            // leaves the reader inside a template.
            nTemplates += bHtml && token.name == "template";
            continue;
        }
        if (token.kind == MarkupToken::endTag && bHtml && token.name == "template" && nTemplates > 0) {
            --nTemplates;
            continue;
        }
        if (nTemplates > 0)
            continue;
        if (token.kind == MarkupToken::comment) {
            // In svg or math the menu's markup would not be read as HTML.
            if (!bHtml || !IsMarker(page.substr(token.nBegin, token.nEnd - token.nBegin)))
                continue;
            if (marks.HasMarker()) {
                // The first marker's offsets are kept, and what a second one means is left to the
                // caller.
                marks.bSecondMarker = true;
            } else {
                marks.nMarker = token.nBegin;
                marks.nMarkerLength = token.nEnd - token.nBegin;
            }
        } else if (token.name == "head" && marks.nHeadEnd == std::string::npos) {
            marks.nHeadEnd = token.nBegin;
        } else if (token.name == "body") {
            marks.nBodyEnd = token.nBegin;
        }
    }
    return marks;
}

// Only the first html start tag is asked, even when it has no lang and a later one does.
std::string PageLanguage(std::string_view page)
{
    MarkupReader reader(page);
    MarkupToken token;
    while (reader.Next(token)) {
        if (token.kind != MarkupToken::startTag || token.name != "html")
            continue;
        std::string language;
        MarkupReader::Attribute(page.substr(token.nBegin, token.nEnd - token.nBegin), "lang", language);
        return language;
    }
    return std::string();
}

std::string ComposeIntoPage(std::string_view page, const PageMarks& marks, const PageParts& parts,
                            const std::string& strName)
{
    // The three places in the order they stand in the page.
    struct Insert {
        size_t nAt;
        size_t nSkip;
        std::string text;
    };
    std::vector<Insert> inserts = {
        {marks.nHeadEnd, 0, HeadParts(parts, strName)},
        {marks.nMarker, marks.nMarkerLength, ReplaceId(parts.strHtml, strName)},
        {marks.nBodyEnd, 0, BodyEndParts(parts, strName)},
    };
    // The loop below takes nAt - run as an unsigned length, so the places must come in page order
    // and none may start inside the marker.
    std::sort(inserts.begin(), inserts.end(), [](const Insert& a, const Insert& b) { return a.nAt < b.nAt; });
    std::string out;
    out.reserve(page.size() + inserts[0].text.size() + inserts[1].text.size() + inserts[2].text.size());
    size_t run = 0;
    // With the head's end at 20, a 22-byte marker at 50 and the body's end at 90, the page's bytes
    // 0-19, 20-49, 72-89 and the rest from 90 are copied, with an insert between each two. A mark
    // left at npos makes substr throw std::out_of_range.
    for (const Insert& insert : inserts) {
        out.append(page.substr(run, insert.nAt - run));
        out += insert.text;
        run = insert.nAt + insert.nSkip;
    }
    out.append(page.substr(run));
    return out;
}
