// Where a page of the user's takes the menu: the marker, "</head>" and
// "</body>" count only where a browser reads them as markup.
#include "host/publish/PageComposition.h"

#include <gtest/gtest.h>

namespace {

// A page with "{H}", "{M}" and "{B}" standing where the head's end tag, the
// marker and the body's end tag are expected; the page without them, and
// their offsets.
struct ExpectedMarks {
    std::string page;
    // A mark without a placeholder keeps the default of PageMarks, and that is what FindPageMarks
    // must return when it finds none.
    PageMarks marks;
};

// Takes the text by value and cuts the placeholders out of it from left to right. Everything
// before a placeholder is already clean when its offset is taken, so the offset holds in the final
// page: in the "plain" case {H} gives 12 and {M} gives 25, not 28.
ExpectedMarks Expect(std::string text)
{
    ExpectedMarks expected;
    for (;;) {
        const size_t at = text.find('{');
        // The first brace that does not open a three-character placeholder ends the search, so a
        // page with an ordinary "{" must have it after its last placeholder. The size test keeps
        // text[at + 2] in range.
        if (at == std::string::npos || at + 2 >= text.size() || text[at + 2] != '}')
            break;
        // The letter has to be read before the erase removes it. Any letter other than H and M
        // counts as the body's end.
        const char which = text[at + 1];
        text.erase(at, 3);
        if (which == 'H')
            expected.marks.nHeadEnd = at;
        else if (which == 'M')
            expected.marks.nMarker = at;
        else
            expected.marks.nBodyEnd = at;
    }
    expected.page = text;
    return expected;
}

} // namespace

TEST(PageMarksTest, OnlyMarkupCounts)
{
    // The placeholders show which candidate wins: the first marker read as markup, but the last
    // body end, as "body end twice" shows. A page without {M} or {B} expects that mark to be
    // missing.
    const struct {
        const char* name;
        const char* page;
        // Kept beside the page because no placeholder stands for it; only "two markers" sets it.
        bool bSecondMarker;
    } cases[] = {
        {"plain", "<html><head>{H}</head><body>{M}<!-- tresslin-menu -->{B}</body></html>", false},
        {"letter case and blanks", "<HEAD>{H}</HEAD\n><BODY>{M}<!--\r\n\ttresslin-menu  -->{B}</Body ></html>", false},
        {"head end in a comment", "<head><!-- keep the snippet before </head> -->{H}</head>{M}<!-- tresslin-menu -->{B}</body>", false},
        {"head end in a script", "<head><script>var s = \"</head>\";</script>{H}</head>{M}<!-- tresslin-menu -->{B}</body>", false},
        {"marker in a script", "<head>{H}</head><body><script>var s=\"<!-- tresslin-menu -->\";</script>{B}</body>", false},
        {"marker in an attribute", "<head>{H}</head><body><div title=\"<!-- tresslin-menu -->\">x</div>{B}</body>", false},
        {"marker in a textarea", "<head>{H}</head><body><textarea><!-- tresslin-menu --></textarea>{B}</body>", false},
        {"marker in a comment", "<head>{H}</head><body><!-- old <!-- tresslin-menu --> -->{B}</body>", false},
        {"body end in a script after it", "<head>{H}</head>{M}<!-- tresslin-menu -->{B}</body><script>x=\"</body>\"</script>", false},
        {"body end twice", "<head>{H}</head>{M}<!-- tresslin-menu --></body>{B}</BODY>", false},
        {"marker in a title", "<head><title><!-- tresslin-menu --></head></title>{H}</head>{B}</body>", false},
        {"marker in a style", "<head><style>/*<!-- tresslin-menu -->*/</style>{H}</head>{B}</body>", false},
        {"raw-text elements", "<head>{H}</head><xmp></body></xmp><iframe><!-- tresslin-menu --></iframe>"
                              "<noembed></body></noembed><noframes></body></noframes><noscript><!-- tresslin-menu -->"
                              "</noscript>{M}<!-- tresslin-menu -->{B}</body>", false},
        {"CDATA in svg", "<head>{H}</head><svg><![CDATA[<!-- tresslin-menu --></body>]]></svg>{B}</body>", false},
        {"marker in svg", "<head>{H}</head><svg><!-- tresslin-menu --></svg>{M}<!-- tresslin-menu -->{B}</body>", false},
        {"marker in a template", "<head>{H}</head><template><!-- tresslin-menu --></body></template>{B}</body>", false},
        {"script's escaped text", "<head>{H}</head><script><!--<script></script><!-- tresslin-menu --></script>"
                                  "</script>{M}<!-- tresslin-menu -->{B}</body>", false},
        {"an unended tag", "<head>{H}</head><body><div title=\"</body><!-- tresslin-menu -->", false},
        {"an unended comment", "<head>{H}</head><body><!-- <!-- tresslin-menu --", false},
        {"plaintext", "<head>{H}</head><body><plaintext><!-- tresslin-menu --></body>", false},
        {"two markers", "<head>{H}</head>{M}<!-- tresslin-menu --><p><!--tresslin-menu-->{B}</body>", true},
        {"not quite the marker", "<head>{H}</head><!-- tresslin-menu --!><!-- tresslin-menus -->{B}</body>", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ExpectedMarks expected = Expect(c.page);
        // The search runs on the page with its placeholders removed, the text the expected offsets
        // refer to.
        const PageMarks marks = FindPageMarks(expected.page);
        EXPECT_EQ(marks.nHeadEnd, expected.marks.nHeadEnd);
        EXPECT_EQ(marks.nMarker, expected.marks.nMarker);
        EXPECT_EQ(marks.nBodyEnd, expected.marks.nBodyEnd);
        EXPECT_EQ(marks.bSecondMarker, c.bSecondMarker);
        // The placeholders give no length, so the span is checked by its last character. The
        // length varies with the blanks, 22 in "plain" and 25 in "letter case and blanks", and one
        // too short would end in "-". Without a marker there is no span to cut out.
        if (marks.HasMarker()) {
            EXPECT_EQ(expected.page.substr(marks.nMarker, marks.nMarkerLength).back(), '>');
        }
    }
}
