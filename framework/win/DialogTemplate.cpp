/*
 * Walks a dialog template's packed bytes at fixed header offsets, then steps over the variable
 * menu, class and title fields to reach the font. Plain and extended layouts share the walk and
 * differ only in offsets, chosen by IsExtended. A DialogTemplateInfo filled by
 * AfxReadDialogTemplate can go to AfxDialogUnitsToPixels, which builds a template in memory from
 * its font alone. The skip helpers share a byte offset that each moves on, so they must run in
 * field order.
 */
#include "framework/win/DialogTemplate.h"

#include <cstring>

namespace {

// Plain template: style, extended style, count, x, y, cx, cy. Extended:
// version 1, signature 0xFFFF, help id, extended style, style, count, x, y,
// cx, cy. Then menu, class, title and, with DS_SETFONT, the font.
constexpr size_t kPlainHeader = 18;
constexpr size_t kExtendedHeader = 26;

bool IsExtended(const BYTE* p, size_t cb)
{
    // The size test also covers the fixed extended fields, so callers may read offsets up to 25
    // once this is true.
    return cb >= kExtendedHeader && p[0] == 1 && p[1] == 0 && p[2] == 0xFF && p[3] == 0xFF;
}

WORD ReadWord(const BYTE* p)
{
    return static_cast<WORD>(p[0] | (p[1] << 8));
}

// Steps past a null-terminated text of 16-bit units; false at the end.
bool SkipText(const BYTE* p, size_t cb, size_t& nAt)
{
    // Both bytes of a unit must lie within cb, so text cut off before its terminator fails instead
    // of being read past the end.
    for (; nAt + 2 <= cb; nAt += 2) {
        if (ReadWord(p + nAt) == 0) {
            nAt += 2;
            return true;
        }
    }
    return false;
}

// A menu or class field: none (0x0000), an ordinal (0xFFFF, number) or a text.
bool SkipNameOrOrdinal(const BYTE* p, size_t cb, size_t& nAt)
{
    if (nAt + 2 > cb)
        return false;
    WORD nFirst = ReadWord(p + nAt);
    if (nFirst == 0x0000 || nFirst == 0xFFFF) {
        // An ordinal takes two words, so the step may pass the end; the test on the next line
        // catches that.
        nAt += nFirst == 0 ? 2 : 4;
        return nAt <= cb;
    }
    return SkipText(p, cb, nAt);
}

void AppendWord(std::vector<BYTE>& out, WORD n)
{
    out.push_back(static_cast<BYTE>(n & 0xFF));
    out.push_back(static_cast<BYTE>(n >> 8));
}

void AppendDword(std::vector<BYTE>& out, DWORD n)
{
    AppendWord(out, static_cast<WORD>(n & 0xFFFF));
    AppendWord(out, static_cast<WORD>(n >> 16));
}

INT_PTR CALLBACK MeasureDialogProc(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

} // namespace

BOOL AfxReadDialogTemplate(const void* pTemplate, DWORD cbTemplate, DialogTemplateInfo& info)
{
    const auto* p = static_cast<const BYTE*>(pTemplate);
    const size_t cb = cbTemplate;
    if (!p || cb < kPlainHeader)
        return FALSE;
    const bool bExtended = IsExtended(p, cb);
    // Copied bytewise because the resource bytes need not be aligned for a DWORD. The extended
    // style sits at 12, after version, signature, help id and extended style (2 + 2 + 4 + 4).
    std::memcpy(&info.dwStyle, p + (bExtended ? 12 : 0), sizeof(DWORD));
    const size_t nSize = bExtended ? 22 : 14;
    info.size.cx = static_cast<short>(ReadWord(p + nSize));
    info.size.cy = static_cast<short>(ReadWord(p + nSize + 2));
    size_t nAt = bExtended ? kExtendedHeader : kPlainHeader;
    // The two calls pass the menu and then the class; the title is plain text with no ordinal
    // form. Afterwards nAt is at the font fields, if there are any.
    if (!SkipNameOrOrdinal(p, cb, nAt) || !SkipNameOrOrdinal(p, cb, nAt) || !SkipText(p, cb, nAt))
        return FALSE;
    info.bFont = (info.dwStyle & DS_SETFONT) != 0;
    if (!info.bFont)
        return TRUE;
    // Extended: points, weight, italic and character set (2 + 2 + 1 + 1 bytes) come before the
    // face; plain has the points only.
    const size_t nFontHeader = bExtended ? 6 : 2;
    size_t nFace = nAt + nFontHeader;
    size_t nEnd = nFace;
    if (!SkipText(p, cb, nEnd))
        return FALSE;
    info.nPoints = ReadWord(p + nAt);
    if (bExtended) {
        info.nWeight = ReadWord(p + nAt + 2);
        info.bItalic = p[nAt + 4];
        info.nCharSet = p[nAt + 5];
    }
    info.strFace.Empty();
    // nEnd lies just past the terminator, so the strict test leaves the terminator out: for a
    // two-letter face nEnd is nFace + 6 and the loop runs twice.
    for (; nFace + 2 < nEnd; nFace += 2)
        info.strFace += static_cast<WCHAR>(ReadWord(p + nFace));
    return TRUE;
}

std::vector<BYTE> AfxDialogTemplateResized(const void* pTemplate, DWORD cbTemplate, SIZE size)
{
    const auto* p = static_cast<const BYTE*>(pTemplate);
    if (!p || cbTemplate < kPlainHeader)
        return {};
    std::vector<BYTE> out(p, p + cbTemplate);
    const size_t nSize = IsExtended(p, cbTemplate) ? 22 : 14;
    // The template stores 16-bit sizes, so larger values are cut to their low word.
    const short cx = static_cast<short>(size.cx);
    const short cy = static_cast<short>(size.cy);
    std::memcpy(out.data() + nSize, &cx, sizeof(cx));
    std::memcpy(out.data() + nSize + 2, &cy, sizeof(cy));
    return out;
}

SIZE AfxDialogUnitsToPixels(const DialogTemplateInfo& fontOf, SIZE units)
{
    // An extended template without controls: hidden, so nothing shows.
    std::vector<BYTE> bytes;
    AppendWord(bytes, 1);
    AppendWord(bytes, 0xFFFF);
    AppendDword(bytes, 0);
    AppendDword(bytes, 0);
    DWORD dwStyle = WS_POPUP | (fontOf.bFont ? DS_SETFONT | (fontOf.dwStyle & DS_FIXEDSYS) : 0);
    AppendDword(bytes, dwStyle);
    // The count comes first, then x, y, cx and cy.
    for (int i = 0; i < 5; ++i)
        AppendWord(bytes, 0); // no controls; x, y, cx, cy
    AppendWord(bytes, 0);     // no menu
    AppendWord(bytes, 0);     // the dialog class
    AppendWord(bytes, 0);     // no title
    if (fontOf.bFont) {
        AppendWord(bytes, fontOf.nPoints);
        AppendWord(bytes, fontOf.nWeight);
        bytes.push_back(fontOf.bItalic);
        bytes.push_back(fontOf.nCharSet);
        for (int i = 0; i < fontOf.strFace.GetLength(); ++i)
            AppendWord(bytes, static_cast<WORD>(fontOf.strFace[i]));
        AppendWord(bytes, 0);
    }
    // Padded to a multiple of four: a five-letter face gives 32 + 6 + 12 = 50 bytes, which become
    // 52.
    bytes.resize((bytes.size() + 3) & ~static_cast<size_t>(3), 0);
    HWND hDialog = CreateDialogIndirectParamW(GetModuleHandleW(nullptr),
        reinterpret_cast<const DLGTEMPLATE*>(bytes.data()), nullptr, MeasureDialogProc, 0);
    if (!hDialog)
        return {0, 0};
    RECT rect = {0, 0, units.cx, units.cy};
    // Needs the live dialog, whose font sets the scale, so it must come before DestroyWindow.
    MapDialogRect(hDialog, &rect);
    DestroyWindow(hDialog);
    return {rect.right, rect.bottom};
}
