#include "framework/base/EntityEncoding.h"

namespace {

struct AppendTo {
    CString& strOut;
    void Put(const WCHAR* p, size_t n) { strOut.Str().append(p, n); }
};

} // namespace

void AppendEntityEncoded(CString& strOut, CString::View text, CString::View space)
{
    AppendTo sink{strOut};
    EncodeEntities(sink, text, space);
}
