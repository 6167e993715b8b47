// The document-ready script and the easing names.
#include "OutputTestUtil.h"
#include "output/BehaviourScript.h"

#include <gtest/gtest.h>

using namespace outtest;

namespace {

// The whole script for a duration text and an easing name.
std::string Script(const std::string& duration, const std::string& easing)
{
    // The duration goes in bare and the easing in single quotes, and each appears twice: in the
    // slideToggle of the clicked item's own sub-menu and in the slideUp that closes its siblings'
    // sub-menus. $ID$ stays in the text unreplaced.
    return "   $('.$ID$ .item-has-children').children('a').on('click', function(event)\r\n"
           "   {\r\n"
           "      event.preventDefault();\r\n"
           "      $(this).toggleClass('submenu-open').next('.sub-menu').slideToggle(" + duration + ",'" + easing +
           "').end().parent('.item-has-children').siblings('.item-has-children').children('a').removeClass('submenu-open')"
           ".next('.sub-menu').slideUp(" + duration + ",'" + easing + "');\r\n"
           "   });\r\n";
}

} // namespace

// The expected script is spelled out instead of being built by Script, so this test also pins the
// values of a new object: 200 for the duration and linear for the easing.
TEST(BehaviourScriptTest, DefaultSettings)
{
    auto ext = NewObject();
    EXPECT_EQ(Utf8(ext->GetDocumentReadyScript()), Lines({
        "   $('.$ID$ .item-has-children').children('a').on('click', function(event)",
        "   {",
        "      event.preventDefault();",
        "      $(this).toggleClass('submenu-open').next('.sub-menu').slideToggle(200,'linear').end().parent('.item-has-children').siblings('.item-has-children').children('a').removeClass('submenu-open').next('.sub-menu').slideUp(200,'linear');",
        "   });",
    }));
}

TEST(BehaviourScriptTest, SettingsTable)
{
    struct Case {
        int animation;
        int duration;
        int easing;
        const char* durationText;
        const char* easingName;
    };
    // An animation of 0 turns the duration text into "0" whatever is stored (500 gives "0"), while
    // the easing is still looked up. Other values, such as 7, leave the duration as it is, even a
    // negative one. An easing outside the table leaves empty quotes in the script.
    const Case cases[] = {
        {0, 500,  0,  "0",    "linear"},
        {0, 500,  31, "0",    "easeOutBounce"},
        {1, 0,    0,  "0",    "linear"},
        {1, 750,  1,  "750",  "swing"},
        {1, 750,  2,  "750",  "swing"},
        {1, 300,  32, "300",  "easeInOutBounce"},
        {1, 300,  33, "300",  ""},
        {1, 300,  -1, "300",  ""},
        {1, -40,  3,  "-40",  "easeInQuad"},
        {7, 1000, 24, "1000", "easeInElastic"},
    };
    for (const Case& c : cases) {
        auto ext = NewObject();
        ext->m_nAnimation = c.animation;
        ext->m_nDuration = c.duration;
        ext->m_nEasing = c.easing;
        EXPECT_EQ(Utf8(ext->GetDocumentReadyScript()), Script(c.durationText, c.easingName))
            << c.animation << " " << c.duration << " " << c.easing;
    }
}

TEST(BehaviourScriptTest, EasingNames)
{
    // The position is the stored easing number. Numbers 1 and 2 both give "swing", so easeInQuad
    // is 3 and the last name, easeInOutBounce, is 32.
    const char* const names[] = {
        "linear",         "swing",          "swing",            "easeInQuad",     "easeOutQuad",
        "easeInOutQuad",  "easeInCubic",    "easeOutCubic",     "easeInOutCubic", "easeInQuart",
        "easeOutQuart",   "easeInOutQuart", "easeInQuint",      "easeOutQuint",   "easeInOutQuint",
        "easeInSine",     "easeOutSine",    "easeInOutSine",    "easeInExpo",     "easeOutExpo",
        "easeInOutExpo",  "easeInCirc",     "easeOutCirc",      "easeInOutCirc",  "easeInElastic",
        "easeOutElastic", "easeInOutElastic", "easeInBack",     "easeOutBack",    "easeInOutBack",
        "easeInBounce",   "easeOutBounce",  "easeInOutBounce",
    };
    for (int i = 0; i < 33; ++i)
        EXPECT_EQ(Utf8(GetEasingName(i)), names[i]) << i;
    // Both neighbours of the range 0 to 32 and the extreme int values must give an empty name.
    for (int outside : {-1000, -1, 33, 34, INT32_MAX, INT32_MIN})
        EXPECT_EQ(Utf8(GetEasingName(outside)), "") << outside;
}
