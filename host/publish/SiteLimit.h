// The largest site structure the tool reads. The reader makes an element for
// every start tag and every ">" outside a tag, whatever the text's length, so
// a text of such characters alone would take some sixty times its size. The
// tool refuses a structure of more elements than one per 20 bytes of the
// file, or 200,000 whatever its size, which keeps the memory of any site
// file within 16 times its size and 64 MB; a real site has far fewer.
#pragma once

#include "framework/base/String.h"

#include <cstddef>
#include <string>

constexpr size_t kSiteElementsAtAnySize = 200000;
constexpr size_t kSiteBytesPerElement = 20;

// The elements the reader makes of the text, or a few more: exact for tags
// that hold one "<", counted as elements for the rare tags with more.
size_t CountSiteElements(CString::View text);

// Raises InputError naming strName when the text, read from a file of
// nFileBytes, has more elements than the limit.
void RefuseOversizedSite(CString::View text, size_t nFileBytes, const std::string& strName);

// A site-structure file as UTF-16 text, a NUL and more elements than the
// limit refused.
CString ReadSiteText(const std::string& strPath);
