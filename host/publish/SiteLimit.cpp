#include "host/publish/SiteLimit.h"

#include "host/files/HostError.h"
#include "host/files/InputFiles.h"
#include "host/files/TextEncoding.h"

size_t CountSiteElements(CString::View text)
{
    // As the reader slices the text: a tag runs from the first "<" after the
    // last ">" to the next ">". End tags, comments and declarations make no
    // element, but "</>", which the reader takes for an empty tag, does.
    // Until a tag names it, every tag describes the root again.
    size_t count = 1; // the root
    bool rootNamed = false;
    size_t tagBegin = CString::View::npos;
    for (size_t i = 0; i < text.size(); ++i) {
        const WCHAR ch = text[i];
        if (ch == '<') {
            if (tagBegin == CString::View::npos)
                tagBegin = i;
            continue;
        }
        if (ch != '>')
            continue;
        bool element = true;
        bool named = false;
        if (tagBegin != CString::View::npos) {
            size_t begin = tagBegin + 1;
            size_t end = i;
            const WCHAR first = begin < end ? text[begin] : 0;
            element = first != '!' && first != '?' && (first != '/' || text[i - 1] == '/');
            begin += first == '/';
            if (text[i - 1] == '/' && i - 1 >= begin)
                --end;
            named = begin < end && text[begin] != ' ';
        }
        tagBegin = CString::View::npos;
        if (element && rootNamed)
            ++count;
        else if (element && named)
            rootNamed = true;
    }
    return count;
}

void RefuseOversizedSite(CString::View text, size_t nFileBytes, const std::string& strName)
{
    size_t limit = nFileBytes / kSiteBytesPerElement;
    if (limit < kSiteElementsAtAnySize)
        limit = kSiteElementsAtAnySize;
    const size_t count = CountSiteElements(text);
    if (count > limit)
        throw InputError(strName, "the site structure has " + std::to_string(count) + " elements, more than " +
                                      std::to_string(limit) + " (one per " + std::to_string(kSiteBytesPerElement) +
                                      " bytes, or " + std::to_string(kSiteElementsAtAnySize) + " at any size)");
}

CString ReadSiteText(const std::string& strPath)
{
    const std::string bytes = ReadFileBytes(strPath);
    RefuseNul(bytes, SourceName(strPath));
    if (FirstTextByte(bytes) == '{')
        throw InputError(SourceName(strPath), "this is JSON; use tresslin import");
    CString text = TextToWide(bytes, SourceName(strPath));
    RefuseOversizedSite(text.view(), bytes.size(), SourceName(strPath));
    return text;
}
