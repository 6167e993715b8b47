// Font size per responsive breakpoint: the only setting that differs between
// breakpoints.
#include "extension/OrvaneExtension.h"

#include "output/TextFormat.h"

namespace {

// The size stored for a breakpoint: the first "|"-separated field of the
// value, read as an integer (0 when it holds no number).
bool LookupFontSize(const CMapStringToString& map, int nBreakpoint, int& nSize)
{
    CString key;
    key.Format(_T("%d"), nBreakpoint);
    CString value;
    if (!map.Lookup(key, value))
        return false;
    CString field;
    AfxExtractSubString(field, value, 0, '|');
    nSize = WideToInt(field);
    return true;
}

} // namespace

void COrvaneExtension::LoadBreakpointData(int nBreakpoint, int)
{
    m_nCurrentBreakpoint = nBreakpoint;
    int size;
    if (LookupFontSize(m_mapBreakpoints, nBreakpoint, size))
        m_nFontSize = size;
}

CString COrvaneExtension::GetBreakPointCSS(int, int, int nBreakpoint, int)
{
    int size = 0;
    if (!LookupFontSize(m_mapBreakpoints, nBreakpoint, size) || size == 0)
        size = m_nFontSize;
    CString css(_T("#$ID$\r\n{\r\n   font-size: "));
    css += PointsToPixels(size);
    css += _T("px;\r\n}\r\n");
    return css;
}
