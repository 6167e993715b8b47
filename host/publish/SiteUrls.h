// Urls of a site's pages and links as files and folders of the publish
// folder see them.
#pragma once

#include "framework/base/String.h"

#include <string>
#include <string_view>

// Whether the text starts with a scheme: a letter, then letters, digits,
// "+", "-" or ".", then ":".
template <class Char>
bool HasScheme(std::basic_string_view<Char> text)
{
    auto isLetter = [](Char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (text.empty() || !isLetter(text[0]))
        return false;
    size_t i = 1;
    while (i < text.size() &&
           (isLetter(text[i]) || (text[i] >= '0' && text[i] <= '9') || text[i] == '+' || text[i] == '-' || text[i] == '.'))
        ++i;
    return i < text.size() && text[i] == ':';
}

// The text with every "%" and two hexadecimal digits replaced by that byte.
std::string PercentDecoded(std::string_view text);

// A link as a page in a folder nDepth levels down writes it, so that it
// reaches what it reaches from the top folder: relative links get one "../"
// per level (a leading "./" dropped); links with a scheme, starting with "/",
// "\", "#" or "?", and empty ones are kept.
CString LinkFromFolder(const CString& strLink, int nDepth);

// One "../" per level below the publish folder.
std::string UpFolders(int nDepth);

// The file a page's url names inside the site, "/" between its parts: the
// url's entities decoded, its fragment and query cut off, its parts
// percent-decoded, "." and empty parts dropped, ".." taking the part before
// it, and a url that ends in "/" naming index.html there. Empty when the url
// names no file inside the site (a scheme, a leading "/" or "\", a climb out
// with "..", nothing left); strWhy then says why.
std::string PagePath(const CString& strURL, std::string& strWhy);
