// The drawing layer without GDI: Cairo image surfaces, fonts found through
// fontconfig and rasterised by FreeType. An HDC is a Context below, an HGDIOBJ
// an FwGdiObject. Everything is drawn with integer coordinates and without
// antialiasing except glyphs, so rectangles and pixels land exactly where GDI
// puts them.
#include "framework/canvas/Canvas.h"

#include "framework/base/Convert.h"
#include "framework/base/Exceptions.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <new>
#include <utility>

struct FwGdiObject {
    enum Kind { kFont, kPen, kBrush, kRegion };

    explicit FwGdiObject(Kind k, bool bStock = false) : kind(k), stock(bStock) {}
    FwGdiObject(const FwGdiObject&) = delete;
    FwGdiObject& operator=(const FwGdiObject&) = delete;
    virtual ~FwGdiObject() = default;

    const Kind kind;
    const bool stock;
    int selections = 0;         // contexts that have it selected
    bool deletePending = false; // deleted while selected: goes when deselected
};

namespace {

struct FontObject : FwGdiObject {
    explicit FontObject(const LOGFONTW& lf, bool bStock = false) : FwGdiObject(kFont, bStock), logFont(lf) {}
    ~FontObject() override
    {
        if (scaledFont)
            cairo_scaled_font_destroy(scaledFont);
    }

    LOGFONTW logFont;
    // Realised on first use: fontconfig is not asked until something is
    // measured or drawn.
    bool realised = false;
    cairo_scaled_font_t* scaledFont = nullptr;
    int ascent = 0;
    int descent = 0;
};

struct PenObject : FwGdiObject {
    PenObject(int nStyle, int nWidth, COLORREF clr, bool bStock = false)
        : FwGdiObject(kPen, bStock), style(nStyle), width(nWidth < 1 ? 1 : nWidth), color(clr) {}
    int style;
    int width;
    COLORREF color;
};

struct BrushObject : FwGdiObject {
    BrushObject(bool bNull, COLORREF clr, bool bStock = false) : FwGdiObject(kBrush, bStock), null(bNull), color(clr) {}
    bool null;
    COLORREF color;
};

struct RegionObject : FwGdiObject {
    explicit RegionObject(const RECT& rc) : FwGdiObject(kRegion), rect(rc) {}
    RECT rect;
};

struct Context {
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    int width = 0;
    int height = 0;
    // The selected objects; each slot holds an object of its kind.
    FwGdiObject* font = nullptr;
    FwGdiObject* pen = nullptr;
    FwGdiObject* brush = nullptr;
    FontObject* Font() const { return static_cast<FontObject*>(font); }
    PenObject* Pen() const { return static_cast<PenObject*>(pen); }
    BrushObject* Brush() const { return static_cast<BrushObject*>(brush); }
    COLORREF textColor = 0x000000;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    bool hasClip = false;
    RECT clip{0, 0, 0, 0};
};

Context* ToContext(HDC hDC)
{
    return reinterpret_cast<Context*>(hDC);
}

HDC ToHandle(Context* context)
{
    return reinterpret_cast<HDC>(context);
}

LOGFONTW MakeLogFont(LONG height, LONG weight, const char16_t* face)
{
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = DEFAULT_CHARSET;
    std::char_traits<WCHAR>::copy(lf.lfFaceName, face, std::char_traits<WCHAR>::length(face));
    return lf;
}

FwGdiObject* StockObject(int nIndex)
{
    // 8 points at 96 dots per inch in the desktop's sans-serif face, like the
    // Windows dialog font.
    static FontObject guiFont(MakeLogFont(-11, FW_NORMAL, u"Sans"), true);
    // A new context's pen and brush.
    static BrushObject whiteBrush(false, 0xFFFFFF, true);
    static PenObject blackPen(PS_SOLID, 1, 0x000000, true);
    static BrushObject nullBrush(true, 0, true);
    switch (nIndex) {
    case DEFAULT_GUI_FONT: return &guiFont;
    case WHITE_BRUSH: return &whiteBrush;
    case BLACK_PEN: return &blackPen;
    case NULL_BRUSH: return &nullBrush;
    default: return nullptr;
    }
}

void Retain(FwGdiObject* object)
{
    if (object)
        ++object->selections;
}

void Release(FwGdiObject* object)
{
    if (object && --object->selections == 0 && object->deletePending)
        delete object;
}

// Cairo takes colours as doubles; v / 255 comes back as exactly v in an
// 8-bit surface. A high byte (a palette index or "no colour" marker) is not
// a colour and is dropped.
void SetSourceColor(cairo_t* cr, COLORREF clr)
{
    cairo_set_source_rgb(cr, GetRValue(clr) / 255.0, GetGValue(clr) / 255.0, GetBValue(clr) / 255.0);
}

RECT Intersect(const RECT& a, const RECT& b)
{
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    if (r.right <= r.left || r.bottom <= r.top)
        r = RECT{0, 0, 0, 0};
    return r;
}

bool IsEmpty(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

// What a drawing call may touch: the image, the clip region and (for text) the
// text's own rectangle.
RECT PaintableArea(const Context* c, const RECT* pExtra = nullptr)
{
    RECT area{0, 0, c->width, c->height};
    if (c->hasClip)
        area = Intersect(area, c->clip);
    if (pExtra)
        area = Intersect(area, *pExtra);
    return area;
}

// Saves the cairo state and clips it to the area; the destructor restores.
class CairoClip {
public:
    CairoClip(cairo_t* cr, const RECT& area) : m_cr(cr)
    {
        cairo_save(cr);
        cairo_reset_clip(cr);
        cairo_rectangle(cr, area.left, area.top, area.right - area.left, area.bottom - area.top);
        cairo_clip(cr);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    }
    CairoClip(const CairoClip&) = delete;
    CairoClip& operator=(const CairoClip&) = delete;
    ~CairoClip() { cairo_restore(m_cr); }

private:
    cairo_t* m_cr;
};

void FillRect(cairo_t* cr, int x, int y, int w, int h)
{
    if (w > 0 && h > 0) {
        cairo_rectangle(cr, x, y, w, h);
        cairo_fill(cr);
    }
}

std::string FaceNameUtf8(const LOGFONTW& lf)
{
    int length = 0;
    while (length < LF_FACESIZE - 1 && lf.lfFaceName[length])
        ++length;
    return WideToUtf8(CString::View(lf.lfFaceName, static_cast<size_t>(length)));
}

// The vertical metrics GDI reports for a TrueType or OpenType face: the
// Windows ascent and descent of the OS/2 table (the horizontal header's when
// the table has none), in font units.
void DesignAscentDescent(FT_Face face, double& ascent, double& descent)
{
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        ascent = os2->usWinAscent;
        descent = os2->usWinDescent;
    } else {
        ascent = face->ascender;
        descent = -face->descender;
    }
}

cairo_scaled_font_t* CreateScaledFont(cairo_font_face_t* face, double pixels, const LOGFONTW& lf)
{
    cairo_matrix_t fontMatrix;
    cairo_matrix_init_scale(&fontMatrix, pixels, pixels);
    cairo_matrix_t ctm;
    cairo_matrix_init_identity(&ctm);
    cairo_font_options_t* options = cairo_font_options_create();
    // Grey antialiasing for every smoothing quality: subpixel rendering would
    // make images depend on the screen they are meant for.
    cairo_font_options_set_antialias(options, lf.lfQuality == NONANTIALIASED_QUALITY ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    // Whole-pixel advances and extents, as GDI measures.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_scaled_font_t* scaled = cairo_scaled_font_create(face, &fontMatrix, &ctm, options);
    cairo_font_options_destroy(options);
    return scaled;
}

void RealiseFont(FontObject* font)
{
    if (font->realised)
        return;
    font->realised = true;
    const LOGFONTW& lf = font->logFont;

    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        AfxThrowMemoryException();
    const std::string family = FaceNameUtf8(lf);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    const int weight = lf.lfWeight <= 0 ? FW_NORMAL : std::min<int>(lf.lfWeight, 1000);
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(pattern, FC_SLANT, lf.lfItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return; // no font at all: text measures 0 and draws nothing
    // The desktop's rendering preferences would make images differ between
    // machines; the font options below decide instead.
    for (const char* key : {FC_ANTIALIAS, FC_HINTING, FC_HINT_STYLE, FC_AUTOHINT, FC_RGBA, FC_LCD_FILTER})
        FcPatternDel(match, key);
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(match);
    FcPatternDestroy(match);

    // Negative heights are the character (em) height, positive ones the cell
    // height (ascent plus descent), 0 the default size.
    double pixels = lf.lfHeight < 0 ? -static_cast<double>(lf.lfHeight) : (lf.lfHeight == 0 ? 12.0 : 0.0);
    double ascentUnits = 0;
    double descentUnits = 0;
    double unitsPerEm = 0;
    cairo_scaled_font_t* probe = CreateScaledFont(face, pixels > 0 ? pixels : 100.0, lf);
    if (FT_Face ftFace = cairo_ft_scaled_font_lock_face(probe)) {
        DesignAscentDescent(ftFace, ascentUnits, descentUnits);
        unitsPerEm = ftFace->units_per_EM;
        cairo_ft_scaled_font_unlock_face(probe);
    }
    if (pixels == 0) {
        pixels = ascentUnits + descentUnits > 0 ? std::round(lf.lfHeight * unitsPerEm / (ascentUnits + descentUnits))
                                                : lf.lfHeight;
        if (pixels < 1)
            pixels = 1;
        cairo_scaled_font_destroy(probe);
        probe = CreateScaledFont(face, pixels, lf);
    }
    cairo_font_face_destroy(face);
    if (cairo_scaled_font_status(probe) != CAIRO_STATUS_SUCCESS) {
        cairo_scaled_font_destroy(probe);
        return;
    }
    font->scaledFont = probe;
    if (unitsPerEm > 0) {
        font->ascent = static_cast<int>(std::floor(ascentUnits * pixels / unitsPerEm + 0.5));
        font->descent = static_cast<int>(std::floor(descentUnits * pixels / unitsPerEm + 0.5));
    } else {
        cairo_font_extents_t extents;
        cairo_scaled_font_extents(probe, &extents);
        font->ascent = static_cast<int>(std::ceil(extents.ascent));
        font->descent = static_cast<int>(std::ceil(extents.descent));
    }
}

// GDI's prefix rule: "&&" is one "&", any other "&" marks the next character
// and is not shown (the mark's underline is not drawn here).
CString StripPrefixes(const CString& str)
{
    CString out;
    const auto& s = str.Str();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '&') {
            if (i + 1 < s.size() && s[i + 1] == '&')
                out += WCHAR('&');
            ++i;
            if (i < s.size() && s[i] != '&')
                out += s[i];
            continue;
        }
        out += s[i];
    }
    return out;
}

struct GlyphRun {
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    GlyphRun() = default;
    GlyphRun(const GlyphRun&) = delete;
    GlyphRun& operator=(const GlyphRun&) = delete;
    ~GlyphRun() { cairo_glyph_free(glyphs); }
};

// Glyphs of the text with the pen at (x, baseline); returns the advance.
int LayOut(FontObject* font, const CString& str, double x, double baseline, GlyphRun* pRun)
{
    if (!font->scaledFont || str.IsEmpty())
        return 0;
    const std::string utf8 = WideToUtf8(str);
    GlyphRun local;
    GlyphRun& run = pRun ? *pRun : local;
    cairo_status_t status = cairo_scaled_font_text_to_glyphs(font->scaledFont, x, baseline, utf8.data(), static_cast<int>(utf8.size()),
                                                             &run.glyphs, &run.count, nullptr, nullptr, nullptr);
    if (status != CAIRO_STATUS_SUCCESS || run.count == 0)
        return 0;
    cairo_text_extents_t extents;
    cairo_scaled_font_glyph_extents(font->scaledFont, run.glyphs, run.count, &extents);
    // Advances are whole pixels: the run ends where the last glyph's pen stops.
    return static_cast<int>(std::lround(run.glyphs[0].x - x + extents.x_advance));
}

Context* NewContext(int width, int height)
{
    auto* c = new (std::nothrow) Context;
    if (!c)
        AfxThrowMemoryException();
    c->width = width;
    c->height = height;
    c->surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    c->cr = cairo_create(c->surface);
    if (cairo_surface_status(c->surface) != CAIRO_STATUS_SUCCESS || cairo_status(c->cr) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(c->cr);
        cairo_surface_destroy(c->surface);
        delete c;
        AfxThrowMemoryException();
    }
    c->font = StockObject(DEFAULT_GUI_FONT);
    c->pen = StockObject(BLACK_PEN);
    c->brush = StockObject(WHITE_BRUSH);
    Retain(c->font);
    Retain(c->pen);
    Retain(c->brush);
    return c;
}

void FreeContext(Context* c)
{
    if (!c)
        return;
    Release(c->font);
    Release(c->pen);
    Release(c->brush);
    cairo_destroy(c->cr);
    cairo_surface_destroy(c->surface);
    delete c;
}

} // namespace

int MulDiv(int nNumber, int nNumerator, int nDenominator)
{
    if (nDenominator == 0)
        return -1;
    int64_t product = static_cast<int64_t>(nNumber) * nNumerator;
    int64_t divisor = nDenominator;
    if (divisor < 0) {
        product = -product;
        divisor = -divisor;
    }
    const int64_t result = product >= 0 ? (product + divisor / 2) / divisor : (product - divisor / 2) / divisor;
    if (result > INT32_MAX || result < -INT32_MAX)
        return -1;
    return static_cast<int>(result);
}

// --- GDI objects ---

BOOL CGdiObject::CreateStockObject(int nIndex)
{
    return Attach(StockObject(nIndex));
}

BOOL CGdiObject::DeleteObject()
{
    FwGdiObject* object = m_hObject;
    m_hObject = nullptr;
    if (!object)
        return FALSE;
    if (object->stock)
        return TRUE;
    if (object->selections > 0)
        object->deletePending = true;
    else
        delete object;
    return TRUE;
}

BOOL CFont::CreateFontIndirect(const LOGFONTW* lpLogFont)
{
    if (!lpLogFont)
        return FALSE;
    LOGFONTW lf = *lpLogFont;
    lf.lfFaceName[LF_FACESIZE - 1] = 0;
    auto* font = new (std::nothrow) FontObject(lf);
    if (!font)
        AfxThrowMemoryException();
    return Attach(font);
}

BOOL CFont::GetLogFont(LOGFONTW* lpLogFont) const
{
    if (!m_hObject || m_hObject->kind != FwGdiObject::kFont || !lpLogFont)
        return FALSE;
    *lpLogFont = static_cast<FontObject*>(m_hObject)->logFont;
    return TRUE;
}

BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor)
{
    if (nPenStyle != PS_SOLID && nPenStyle != PS_INSIDEFRAME)
        return FALSE;
    auto* pen = new (std::nothrow) PenObject(nPenStyle, nWidth, crColor);
    if (!pen)
        AfxThrowMemoryException();
    return Attach(pen);
}

BOOL CBrush::CreateSolidBrush(COLORREF crColor)
{
    auto* brush = new (std::nothrow) BrushObject(false, crColor);
    if (!brush)
        AfxThrowMemoryException();
    return Attach(brush);
}

BOOL CRgn::CreateRectRgn(int x1, int y1, int x2, int y2)
{
    RECT rect{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    auto* region = new (std::nothrow) RegionObject(rect);
    if (!region)
        AfxThrowMemoryException();
    return Attach(region);
}

// --- device context ---

int CDC::GetClipBox(RECT* lpRect) const
{
    const RECT area = PaintableArea(ToContext(m_hDC));
    if (lpRect)
        *lpRect = area;
    return IsEmpty(area) ? NULLREGION : SIMPLEREGION;
}

int CDC::SelectClipRgn(CRgn* pRgn)
{
    Context* c = ToContext(m_hDC);
    if (!pRgn || !pRgn->m_hObject) {
        c->hasClip = false;
        return SIMPLEREGION;
    }
    if (pRgn->m_hObject->kind != FwGdiObject::kRegion)
        return RGN_ERROR;
    c->hasClip = true;
    c->clip = static_cast<RegionObject*>(pRgn->m_hObject)->rect;
    return IsEmpty(PaintableArea(c)) ? NULLREGION : SIMPLEREGION;
}

HGDIOBJ CDC::SelectObject(HGDIOBJ hObject)
{
    if (!hObject || !m_hDC || hObject->kind == FwGdiObject::kRegion)
        return nullptr; // regions are selected with SelectClipRgn
    auto selectInto = [hObject](HDC hDC) -> HGDIOBJ {
        Context* c = ToContext(hDC);
        FwGdiObject** slot = hObject->kind == FwGdiObject::kFont ? &c->font
                             : hObject->kind == FwGdiObject::kPen  ? &c->pen
                                                                   : &c->brush;
        FwGdiObject* previous = *slot;
        Retain(hObject);
        *slot = hObject;
        Release(previous);
        return previous;
    };
    HGDIOBJ previous = selectInto(m_hDC);
    if (m_hAttribDC && m_hAttribDC != m_hDC)
        previous = selectInto(m_hAttribDC);
    return previous;
}

HGDIOBJ CDC::SelectStockObject(int nIndex)
{
    FwGdiObject* object = StockObject(nIndex);
    return object ? SelectObject(object) : nullptr;
}

HGDIOBJ CDC::GetCurrentObject(UINT nObjectType) const
{
    const Context* c = ToContext(m_hDC);
    switch (nObjectType) {
    case OBJ_FONT: return c->font;
    case OBJ_PEN: return c->pen;
    case OBJ_BRUSH: return c->brush;
    default: return nullptr;
    }
}

COLORREF CDC::SetTextColor(COLORREF crColor)
{
    return std::exchange(ToContext(m_hDC)->textColor, crColor);
}

COLORREF CDC::GetTextColor() const
{
    return ToContext(m_hDC)->textColor;
}

COLORREF CDC::SetBkColor(COLORREF crColor)
{
    return std::exchange(ToContext(m_hDC)->bkColor, crColor);
}

COLORREF CDC::GetBkColor() const
{
    return ToContext(m_hDC)->bkColor;
}

int CDC::SetBkMode(int nBkMode)
{
    if (nBkMode != TRANSPARENT && nBkMode != OPAQUE)
        return 0;
    return std::exchange(ToContext(m_hDC)->bkMode, nBkMode);
}

int CDC::GetBkMode() const
{
    return ToContext(m_hDC)->bkMode;
}

BOOL CDC::Rectangle(int x1, int y1, int x2, int y2)
{
    Context* c = ToContext(m_hDC);
    // The corners may lie anywhere in the int range: sizes are worked out in
    // 64 bits, and each strip is cut to the paintable area before it is
    // filled (which changes no pixel, as the fill is clipped there anyway).
    const int64_t left = std::min(x1, x2);
    const int64_t right = std::max(x1, x2);
    const int64_t top = std::min(y1, y2);
    const int64_t bottom = std::max(y1, y2);
    const RECT area = PaintableArea(c);
    CairoClip clip(c->cr, area);
    auto fill = [&](int64_t x, int64_t y, int64_t w, int64_t h) {
        const int64_t l = std::max<int64_t>(x, area.left);
        const int64_t t = std::max<int64_t>(y, area.top);
        const int64_t r = std::min<int64_t>(x + w, area.right);
        const int64_t b = std::min<int64_t>(y + h, area.bottom);
        if (r > l && b > t)
            FillRect(c->cr, static_cast<int>(l), static_cast<int>(t), static_cast<int>(r - l), static_cast<int>(b - t));
    };
    if (!c->Brush()->null) {
        SetSourceColor(c->cr, c->Brush()->color);
        fill(left, top, right - left, bottom - top);
    }
    {
        // Every pen frames inside the rectangle, which for width 1 is where
        // GDI puts a solid pen too.
        const int64_t w = c->Pen()->width;
        SetSourceColor(c->cr, c->Pen()->color);
        if (2 * w >= right - left || 2 * w >= bottom - top) {
            fill(left, top, right - left, bottom - top);
        } else {
            fill(left, top, right - left, w);
            fill(left, bottom - w, right - left, w);
            fill(left, top + w, w, bottom - top - 2 * w);
            fill(right - w, top + w, w, bottom - top - 2 * w);
        }
    }
    return TRUE;
}

BOOL CDC::Rectangle(const RECT* lpRect)
{
    return Rectangle(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

COLORREF CDC::SetPixel(int x, int y, COLORREF crColor)
{
    Context* c = ToContext(m_hDC);
    const RECT area = PaintableArea(c);
    if (x < area.left || x >= area.right || y < area.top || y >= area.bottom)
        return CLR_INVALID;
    CairoClip clip(c->cr, area);
    SetSourceColor(c->cr, crColor);
    FillRect(c->cr, x, y, 1, 1);
    return crColor & 0xFFFFFF;
}

int CDC::DrawText(const CString& str, RECT* lpRect, UINT nFormat)
{
    if (!lpRect)
        return 0;
    Context* c = ToContext(m_hDC);
    const CString text = (nFormat & DT_NOPREFIX) ? str : StripPrefixes(str);
    RealiseFont(c->Font());
    const RECT rc = *lpRect;
    const CSize size = GetTextExtent(text);
    // A rectangle may lie anywhere in the int range: the origin is worked
    // out in 64 bits, and text that starts past the paintable area is not
    // laid out at all.
    int64_t x = rc.left;
    if (nFormat & DT_CENTER)
        x = (int64_t(rc.left) + rc.right - size.cx) / 2;
    else if (nFormat & DT_RIGHT)
        x = int64_t(rc.right) - size.cx;
    int64_t y = rc.top;
    if (nFormat & DT_VCENTER)
        y = rc.top + (int64_t(rc.bottom) - rc.top) / 2 - size.cy / 2;
    else if (nFormat & DT_BOTTOM)
        y = int64_t(rc.bottom) - size.cy;
    const int64_t height = (nFormat & (DT_VCENTER | DT_BOTTOM)) ? y - rc.top + size.cy : size.cy;
    const int result = static_cast<int>(std::clamp<int64_t>(height, INT_MIN, INT_MAX));

    // Glyphs may reach a little past their box (italic overhang), so the
    // test keeps a margin of one text height.
    const RECT area = PaintableArea(c, (nFormat & DT_NOCLIP) ? nullptr : &rc);
    const int64_t margin = size.cy;
    if (x >= area.right + margin || y >= area.bottom + margin || x + size.cx + margin <= area.left ||
        y + size.cy + margin <= area.top)
        return result;
    CairoClip clip(c->cr, area);
    if (c->bkMode == OPAQUE) {
        SetSourceColor(c->cr, c->bkColor);
        FillRect(c->cr, static_cast<int>(x), static_cast<int>(y), size.cx, size.cy);
    }
    GlyphRun run;
    LayOut(c->Font(), text, static_cast<double>(x), static_cast<double>(y + c->Font()->ascent), &run);
    if (run.count > 0) {
        cairo_set_scaled_font(c->cr, c->Font()->scaledFont);
        SetSourceColor(c->cr, c->textColor);
        cairo_show_glyphs(c->cr, run.glyphs, run.count);
    }
    return result;
}

CSize CDC::GetTextExtent(const CString& str) const
{
    Context* c = ToContext(m_hAttribDC);
    RealiseFont(c->Font());
    CSize size;
    size.cx = LayOut(c->Font(), str, 0, 0, nullptr);
    size.cy = c->Font()->ascent + c->Font()->descent;
    return size;
}

int CDC::GetDeviceCaps(HDC hDC, int nIndex)
{
    if (!hDC)
        return 0;
    switch (nIndex) {
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    default: return 0;
    }
}

// --- contexts that own their pixels ---

CClientDC::CClientDC(HWND)
{
    // There are no windows here: every client DC is a screen context, a small
    // image with the screen's resolution that is measured with, not shown.
    Attach(ToHandle(NewContext(1, 1)));
}

CClientDC::~CClientDC()
{
    FreeContext(ToContext(Detach()));
}

CDrawingSurface::CDrawingSurface(int nWidth, int nHeight) : m_nWidth(nWidth), m_nHeight(nHeight)
{
    if (nWidth < 1 || nHeight < 1)
        AfxThrowInvalidArgException();
    Context* c = NewContext(nWidth, nHeight);
    m_hDC = ToHandle(c);
    m_pImpl = c;
    Fill(0xFFFFFF);
}

CDrawingSurface::~CDrawingSurface()
{
    FreeContext(static_cast<Context*>(m_pImpl));
}

void CDrawingSurface::Flush() const
{
    cairo_surface_flush(static_cast<Context*>(m_pImpl)->surface);
}

const uint32_t* CDrawingSurface::Row(int y) const
{
    cairo_surface_t* surface = static_cast<Context*>(m_pImpl)->surface;
    const unsigned char* data = cairo_image_surface_get_data(surface);
    return reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * cairo_image_surface_get_stride(surface));
}

uint32_t* CDrawingSurface::Row(int y)
{
    return const_cast<uint32_t*>(static_cast<const CDrawingSurface*>(this)->Row(y));
}

void CDrawingSurface::Fill(COLORREF crColor)
{
    Flush();
    const uint32_t pixel = (uint32_t{GetRValue(crColor)} << 16) | (uint32_t{GetGValue(crColor)} << 8) | GetBValue(crColor);
    for (int y = 0; y < m_nHeight; ++y)
        std::fill_n(Row(y), m_nWidth, pixel);
    cairo_surface_mark_dirty(static_cast<Context*>(m_pImpl)->surface);
}

COLORREF CDrawingSurface::GetPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight)
        return CLR_INVALID;
    Flush();
    const uint32_t pixel = Row(y)[x];
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

CByteBuffer CDrawingSurface::EncodePng() const
{
    Flush();
    cairo_surface_t* surface = static_cast<Context*>(m_pImpl)->surface;
    return EncodePngRgb(m_nWidth, m_nHeight, Row(0), static_cast<size_t>(cairo_image_surface_get_stride(surface)) / 4);
}
