// The item dialog's web address field, without windows.
#include "ui/WebAddress.h"

#include "TestUtil.h"

#include <gtest/gtest.h>

namespace {

TEST(WebAddressTest, AnAddressWithoutASchemeGetsHttp)
{
    struct Case {
        const WCHAR* pszTyped;
        const WCHAR* pszStored;
    };
    const Case cases[] = {
        {_T("www.example.com/x"),        _T("http://www.example.com/x")},
        {_T("example.com"),              _T("http://example.com")},
        {_T("localhost:8080/x"),         _T("http://localhost:8080/x")}, // a port, not a scheme
        {_T("www.example.com:80"),       _T("http://www.example.com:80")},
        {_T("user@example.com"),         _T("http://user@example.com")},
        {_T("http://www.example.com"),   _T("http://www.example.com")},
        {_T("HTTPS://example.com"),      _T("HTTPS://example.com")},
        {_T("http://"),                  _T("http://")},
        {_T("mailto:a@example.com"),     _T("mailto:a@example.com")},
        {_T("tel:+12345"),               _T("tel:+12345")},
        {_T("svn+ssh://host/repo"),      _T("svn+ssh://host/repo")},
        {_T("smartlink://parent"),       _T("smartlink://parent")},
        {_T("/docs/index.html"),         _T("/docs/index.html")},
        {_T("//cdn.example.com/a.js"),   _T("//cdn.example.com/a.js")},
        {_T("./page.html"),              _T("./page.html")},
        {_T("../page.html"),             _T("../page.html")},
        {_T("#top"),                     _T("#top")},
        {_T("?q=1"),                     _T("?q=1")},
        {_T(""),                         _T("")},
        {_T("1.2.3.4/x"),                _T("http://1.2.3.4/x")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompleteWebAddress(c.pszTyped), CString(c.pszStored)) << WideToUtf8(CString(c.pszTyped));
}

TEST(WebAddressTest, OnlyAProposedSchemeAloneIsKeptForTyping)
{
    EXPECT_TRUE(IsProposedScheme(_T("http://")));
    EXPECT_TRUE(IsProposedScheme(_T("mailto:")));
    EXPECT_FALSE(IsProposedScheme(_T("http://x")));
    EXPECT_FALSE(IsProposedScheme(_T("")));
    EXPECT_FALSE(IsProposedScheme(_T("HTTP://")));
}

} // namespace
