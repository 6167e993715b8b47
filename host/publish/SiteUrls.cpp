/*
 * Turns the urls and links of a site into paths relative to the publish folder. PagePath works on
 * one url in a fixed order: entities, then fragment and query, then the split into parts, then
 * percent-decoding of each part. LinkFromFolder goes the other way and rewrites a link for a page
 * that sits deeper. The functions share no state.
 */
#include "host/publish/SiteUrls.h"

#include "framework/base/Convert.h"
#include "host/publish/PageComposition.h"
#include "host/publish/PublishPaths.h"

#include <vector>

namespace {

// Returns -1 for a character that is no hexadecimal digit, which lets PercentDecoded keep a
// malformed escape as it stands.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A part of a path that names a file or folder of its own.
bool IsNamePart(const std::string& part)
{
    return part.find_first_of(kNotInNamePart) == std::string::npos;
}

std::string Joined(const std::vector<std::string>& parts)
{
    std::string path;
    for (const std::string& part : parts)
        path += (path.empty() ? "" : "/") + part;
    return path;
}

} // namespace

std::string PercentDecoded(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // An escape needs both digits inside the text, so "100%" and "%4" pass through unchanged,
        // while "%41" gives "A".
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string UpFolders(int nDepth)
{
    std::string up;
    for (int i = 0; i < nDepth; ++i)
        up += "../";
    return up;
}

CString LinkFromFolder(const CString& strLink, int nDepth)
{
    if (nDepth <= 0 || strLink.IsEmpty())
        return strLink;
    const CString::View link = strLink.view();
    const WCHAR first = link[0];
    if (first == '/' || first == '\\' || first == '#' || first == '?')
        return strLink;
    if (HasScheme(link))
        return strLink;
    CString::View rest = link;
    // Repeated prefixes go too: "././a.html" at depth 2 becomes "../../a.html".
    while (rest.size() >= 2 && rest[0] == '.' && (rest[1] == '/' || rest[1] == '\\'))
        rest.remove_prefix(2);
    CString out = Utf8ToWide(UpFolders(nDepth));
    out += rest;
    return out;
}

std::string PagePath(const CString& strURL, std::string& strWhy)
{
    std::string url = WideToUtf8(DecodeAttribute(strURL));
    // Cut before percent-decoding, so that an escaped "%23" or "%3F" stays part of the name.
    url = url.substr(0, url.find_first_of("#?"));
    if (url.empty()) {
        strWhy = "names no file";
        return std::string();
    }
    if (HasScheme(std::string_view(url))) {
        strWhy = "is not a path inside the site (it has a scheme)";
        return std::string();
    }
    if (url[0] == '/' || url[0] == '\\') {
        strWhy = "is not a path inside the site (it starts with a separator)";
        return std::string();
    }
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = url.find_first_of("/\\", start);
        // Decoded only after the split: an escaped separator starts no new part but stays inside
        // this one for IsNamePart to judge, and "%2e%2e" still counts as "..".
        const std::string part = PercentDecoded(url.substr(start, end == std::string::npos ? end : end - start));
        if (part == "..") {
            if (parts.empty()) {
                strWhy = "climbs out of the site with \"..\"";
                return std::string();
            }
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            if (!IsNamePart(part)) {
                strWhy = "names no file (a part of it is no file name)";
                return std::string();
            }
            parts.push_back(part);
        }
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    const char last = url.back();
    // For "a/./b/../" the loop leaves only "a", and the closing separator makes it "a/index.html".
    if (last == '/' || last == '\\' || parts.empty())
        parts.push_back("index.html");
    return Joined(parts);
}

