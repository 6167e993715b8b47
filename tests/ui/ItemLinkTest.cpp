// How the item dialog reads a stored link, without windows: a table of links
// over two sites, one with a current page and one without.
#include "ui/ItemLink.h"

#include "TestUtil.h"

#include "framework/base/Convert.h"
#include "site/SiteStructure.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const WCHAR* const kWithCurrentPage =
    _T("<site>")
    _T("<folder name=\"Archive\">")
    _T("<page name=\"news\" url=\"./news.html\"><bookmark name=\"a\"/><bookmark name=\"Top\"/></page>")
    _T("</folder>")
    _T("<page name=\"Home\" url=\"./index.html\" current_page=\"true\"><bookmark name=\"intro\"/></page>")
    _T("</site>");
const WCHAR* const kWithoutCurrentPage = _T("<site><page name=\"news\" url=\"./news.html\"><bookmark name=\"a\"/></page></site>");

const char* StateName(LinkRowState state)
{
    switch (state) {
    case LinkRowState::kWebAddress:
        return "url";
    case LinkRowState::kPage:
        return "page";
    case LinkRowState::kEmail:
        return "email";
    case LinkRowState::kFile:
        return "file";
    case LinkRowState::kSmartLink:
        return "special";
    }
    return "?";
}

// The reading in one line: type, state, the page field (when set), the page
// whose bookmarks are offered, the bookmark chosen, and the file or special
// link where the state has one.
std::string Describe(const ItemLinkReading& reading)
{
    std::string text = std::to_string(reading.nLinkType) + " " + StateName(reading.state);
    if (reading.bPageField)
        text += " field=\"" + WideToUtf8(reading.strPageField) + "\"";
    text += " bookmarks=" + (reading.pBookmarkPage ? WideToUtf8(reading.pBookmarkPage->GetAttribute(_T("name"))) : "-");
    if (reading.bSelectBookmark)
        text += " #\"" + WideToUtf8(reading.strBookmark) + "\"";
    if (reading.state == LinkRowState::kFile)
        text += " file=\"" + WideToUtf8(reading.strFileName) + "\"";
    if (reading.state == LinkRowState::kSmartLink)
        text += " special=" + std::to_string(reading.nSmartLink);
    return text;
}

TEST(ItemLinkTest, ReadsEachKindOfLinkAgainstTheSite)
{
    struct Case {
        const WCHAR* pszSite;
        const WCHAR* pszURL;
        std::string reading;
    };
    const WCHAR* const kCurrent = kWithCurrentPage;
    const WCHAR* const kNone = kWithoutCurrentPage;
    const char* const kPlaceholder = "Click 'Select' to choose a page";
    const Case cases[] = {
        // Web addresses and other schemes.
        {kCurrent, _T("http://example.com"),       "0 url bookmarks=Home"},
        {kCurrent, _T("ftp://host/file"),          "0 url bookmarks=Home"},
        {kCurrent, _T("HTTPS://x"),                "0 url bookmarks=Home"},
        // E-mail, files and special links.
        {kCurrent, _T("mailto:me@example.com"),    "2 email bookmarks=Home"},
        {kCurrent, _T("MAILTO:me@example.com"),    "2 email bookmarks=Home"},
        {kCurrent, _T("file://C:\\Docs\\a.pdf"),   "3 file bookmarks=Home file=\"C:\\Docs\\a.pdf\""},
        {kCurrent, _T("file:C:\\Docs\\a.pdf"),     "3 file bookmarks=Home file=\"\""},
        {kCurrent, _T("smartlink://print"),        "-1 special bookmarks=Home special=6"},
        {kCurrent, _T("smartlink://parent"),       "-1 special bookmarks=Home special=0"},
        {kCurrent, _T("smartlink://unknown"),      "-1 special bookmarks=Home special=0"},
        // Pages of the site, found by the name in the link.
        {kCurrent, _T("./news.html"),              "1 page field=\"news\" bookmarks=news"},
        {kCurrent, _T("../up/NEWS.htm"),           "1 page field=\"NEWS\" bookmarks=news"},
        {kCurrent, _T("./news.html#a"),            "1 page field=\"news\" bookmarks=news #\"a\""},
        {kCurrent, _T("./news.html#top"),          "1 page field=\"news\" bookmarks=news #\"Top\""},
        {kCurrent, _T("./news.html#gone"),         "0 url field=\"news\" bookmarks=news"},
        // Not a page of the site: a web address, the list left without a choice.
        {kCurrent, _T("./gone.html"),              std::string("-1 url field=\"") + kPlaceholder + "\" bookmarks=Home"},
        {kCurrent, _T("index.html"),               std::string("-1 url field=\"") + kPlaceholder + "\" bookmarks=Home"},
        // A bookmark of the current page alone.
        {kCurrent, _T("#intro"),                   std::string("1 page field=\"") + kPlaceholder + "\" bookmarks=Home #\"intro\""},
        {kCurrent, _T("#a"),                       std::string("0 url field=\"") + kPlaceholder + "\" bookmarks=Home"},
        // Without a current page the list offers nothing: a bookmark alone is
        // a web address, a page still offers its own.
        {kNone,    _T("#a"),                       std::string("0 url field=\"") + kPlaceholder + "\" bookmarks=-"},
        {kNone,    _T("./news.html#a"),            "1 page field=\"news\" bookmarks=news #\"a\""},
        {kNone,    _T("http://example.com"),       "0 url bookmarks=-"},
        // The empty link, which the dialog then starts as a new page link.
        {kNone,    _T(""),                         std::string("-1 url field=\"") + kPlaceholder + "\" bookmarks=-"},
    };
    for (const Case& c : cases) {
        CXmlDocument doc;
        ASSERT_TRUE(doc.Parse(c.pszSite));
        ItemLinkReading reading = ReadItemLink(c.pszURL, &doc, FindCurrentPage(doc));
        EXPECT_EQ(Describe(reading), c.reading) << WideToUtf8(CString(c.pszURL));
    }
}

TEST(ItemLinkTest, WithoutASiteNoPageIsFound)
{
    ItemLinkReading reading = ReadItemLink(_T("./news.html#a"), nullptr, nullptr);
    EXPECT_EQ(Describe(reading), "0 url field=\"Click 'Select' to choose a page\" bookmarks=-");
}

} // namespace
