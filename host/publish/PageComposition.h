// The page around the module's texts: a page of its own (publish --out), or
// a page of the user's with the menu put where it is marked.
#pragma once

#include "framework/base/String.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// --accessible: the host tool's script for keyboard and screen-reader visitors
// beside the module's own, and a page of its own with a language, a main
// landmark and a heading. Off, the page is exactly the module's.
struct AccessibleSettings {
    bool bOn = false;
    std::string strLabel;   // the navigation landmark's name
    std::string strCurrent; // the URL of the page being published; empty: none
};

// The script's bytes (host/publish/AccessibleMenu.js), and its name beside the page.
extern const std::string_view kAccessibleScript;
extern const char kAccessibleScriptName[];

// What the page holds besides its own text ($ID$ not yet replaced).
struct PageParts {
    std::vector<std::string> styleSheets; // links as the page writes them, in order
    std::vector<std::string> scripts;
    CString strCSS;
    std::vector<std::pair<int32_t, CString>> breakpointRules; // maximum width, rule
    CString strHtml;
    CString strScript;
    AccessibleSettings accessible;
    std::string strAccessibleScript = kAccessibleScriptName; // its link from the page
    std::string strTitle; // markup; empty: the menu's name
    std::string strLanguage; // a page of its own's lang; empty: "en" with --accessible, else none
};

// The text rules of a page. An attribute value of the site as text: the
// character references and the entities &amp; &lt; &gt; &quot; &apos;
// replaced by their characters, each once; anything else ("&nbsp;", a lone
// "&") kept as written.
CString DecodeAttribute(const CString& strValue);
// A text as the value of a double-quoted attribute, or as element text:
// "&", "\"", "<" and ">" written as entities.
std::string AttributeValue(const std::string& text);
// A page's title as markup, from its "name" attribute in the site: decoded,
// then written as text.
std::string PageTitle(const CString& strName);

// A page of its own holding the menu.
std::string ComposePage(const PageParts& parts, const std::string& strName);

// Where a page of the user's takes the menu, as a browser reads the page:
// the first marker comment "<!-- tresslin-menu -->" (blanks inside it may
// vary), the first "</head>" end tag and the last "</body>" one. Only
// markup counts, and none of it inside a template.
struct PageMarks {
    size_t nMarker = std::string::npos;
    size_t nMarkerLength = 0;
    size_t nHeadEnd = std::string::npos;
    size_t nBodyEnd = std::string::npos;
    bool bSecondMarker = false;
    bool HasMarker() const { return nMarker != std::string::npos; }
};
PageMarks FindPageMarks(std::string_view page);

// The lang attribute of the page's html element as the page writes it;
// empty when it has none.
std::string PageLanguage(std::string_view page);

// The page with the links and the style element before "</head>", the
// fragment in the marker's place and the scripts before "</body>". The marks
// must all be there, the marker between the other two.
std::string ComposeIntoPage(std::string_view page, const PageMarks& marks, const PageParts& parts,
                            const std::string& strName);
