// The menu's style rules. Every selector starts with ".$ID$", the class of the
// markup's outer div; the host replaces the placeholder.
#include "output/StyleSheet.h"

#include "output/TextFormat.h"

namespace {

// The chevron of an item with children: an 8 by 11 SVG inlined as a data URL,
// percent-encoded, its fill being the text colour.
CString ArrowBackground(COLORREF clrText)
{
    // Six hex digits without a "#", because the literal before the path's fill already ends in
    // "%23", the encoded "#"; a bare one would start the URL's fragment and cut the image off. Red
    // is the lowest byte of a COLORREF, so 0x000080FF gives "FF8000".
    CString fill;
    fill.Format(_T("%02X%02X%02X"), GetRValue(clrText), GetGValue(clrText), GetBValue(clrText));
    // The URL stands in single quotes and the SVG's own double quotes are written "%22", so
    // nothing in the image ends the CSS string early.
    CString line(_T("   background: url('data:image/svg+xml,%3Csvg%20xmlns%3D%22"));
    line += _T("http%3A%2F%2Fwww.w3.org%2F2000%2Fsvg");
    line += _T("%22%20width%3D%228%22%20height%3D%2211%22%3E%3Cg%3E%3Cg%3E%3Cg%3E%3Cg%3E%3Cg%3E%3Cpath%20fill%3D%22%23");
    line += fill;
    // Closes the fill attribute and the path, then the five groups opened above; the counts must
    // stay equal or the SVG is not well-formed and is not drawn.
    line += _T("%22%20d%3D%22M8%205.5L1.9%2011%20.1%209.4l4.3-3.8L.1%201.8%202%20.1l6%205.4%22%2F%3E%3C%2Fg%3E%3C%2Fg%3E%3C%2Fg%3E%3C%2Fg%3E%3C%2Fg%3E%3C%2Fsvg%3E') no-repeat center center;");
    return line;
}

} // namespace

// Formats each line that depends on the settings into a local string, lists views of these among
// the fixed lines, then joins the list in one pass. The views point into the locals, so the
// strings must stay alive and unchanged until the join is done.
CString MenuStyleSheet(const CMenuSettings& settings)
{
    // Style 0 is plain, 1 italic, 2 bold and 3 both; a value above 3 is bold only, a negative one
    // plain.
    const bool bold = settings.m_nFontStyle >= 2;
    const bool italic = settings.m_nFontStyle == 1 || settings.m_nFontStyle == 3;
    // The CSS shorthand reads its four values clockwise from the top, so the order here matters:
    // 10, 20, 5 and 15 for top, right, bottom and left give "padding: 10px 20px 5px 15px;".
    CString padding;
    padding += _T("   padding: ");
    padding += IntToString(settings.m_nPaddingTop) + _T("px ");
    padding += IntToString(settings.m_nPaddingRight) + _T("px ");
    padding += IntToString(settings.m_nPaddingBottom) + _T("px ");
    padding += IntToString(settings.m_nPaddingLeft) + _T("px;");

    // The font name is the only free text among the values, so it alone needs escaping to stay
    // inside its quotes.
    const CString fontFamily = _T("   font-family: \"") + EscapeCssString(settings.m_strFontName) + _T("\";");
    const CString fontSize = _T("   font-size: ") + PointsToPixels(settings.m_nFontSize) + _T("px;");
    const CString background = _T("   background-color: ") + ColorToHex(settings.m_clrBackground) + _T(";");
    const CString color = _T("   color: ") + ColorToHex(settings.m_clrText) + _T(";");
    const CString hoverColor = _T("   color: ") + ColorToHex(settings.m_clrTextHover) + _T(";");
    const CString hoverBackground = _T("   background-color: ") + ColorToHex(settings.m_clrBackgroundHover) + _T(";");
    // Overrides the zero padding of the "ul" rule, since two classes outweigh a class and an
    // element. Nested sub-menus add up: with 15 the second one starts 30 pixels in.
    const CString subMenuPadding = _T("   padding-left: ") + IntToString(settings.m_nPaddingLeft) + _T("px;");
    // The colour is fixed inside the image, so the chevron keeps the normal text colour while the
    // link is hovered.
    const CString arrow = ArrowBackground(settings.m_clrText);

    // The lines in order; the fixed ones are literals, so the text is built
    // with one allocation for itself and a few for the values.
    const CString::View lines[] = {
        _T(".$ID$"),
        _T("{"),
        _T("   float: left;"),
        fontFamily.view(),
        CString::View(bold ? _T("   font-weight: bold;") : _T("   font-weight: normal;")),
        CString::View(italic ? _T("   font-style: italic;") : _T("   font-style: normal;")),
        fontSize.view(),
        _T("   position: relative;"),
        _T("   width: 100%;"),
        _T("}"),
        _T(".$ID$ a"),
        _T("{"),
        _T("   text-decoration: none;"),
        _T("}"),
        _T(".$ID$ ul "),
        _T("{"),
        background.view(),
        _T("   list-style: none;"),
        _T("   margin: 0;"),
        _T("   padding: 0;"),
        _T("}"),
        _T(".$ID$ li "),
        _T("{"),
        _T("   position: relative;"),
        _T("}"),
        _T(".$ID$ li a "),
        _T("{"),
        _T("   display: block;"),
        _T("   position: relative;"),
        padding.view(),
        color.view(),
        _T("   outline: none;"),
        _T("}"),
        _T(".$ID$ li a:hover "),
        _T("{"),
        hoverColor.view(),
        hoverBackground.view(),
        _T("}"),
        _T(".$ID$ .sub-menu"),
        _T("{"),
        _T("   padding-top: 0;"),
        subMenuPadding.view(),
        _T("   display: none;"),
        _T("}"),
        _T(".$ID$ .item-has-children > a "),
        _T("{"),
        _T("   position: relative;"),
        _T("}"),
        _T(".$ID$ .item-has-children > a::after "),
        _T("{"),
        arrow.view(),
        _T("   background-size: 8px 11px;"),
        _T("   bottom: auto;"),
        _T("   content: \"\";"),
        _T("   display: block;"),
        _T("   height: 11px;"),
        _T("   position: absolute;"),
        _T("   right: 1em;"),
        _T("   top: 50%;"),
        _T("   width: 8px;"),
        _T("   -webkit-transform: translateY(-50%);"),
        _T("   -moz-transform: translateY(-50%);"),
        _T("   -ms-transform: translateY(-50%);"),
        _T("   -o-transform: translateY(-50%);"),
        _T("   transform: translateY(-50%);"),
        _T("   -webkit-transition-property: -webkit-transform;"),
        _T("   -moz-transition-property: -moz-transform;"),
        _T("   transition-property: transform;"),
        _T("   -webkit-transition-duration: 0.2s;"),
        _T("   -moz-transition-duration: 0.2s;"),
        _T("   transition-duration: 0.2s;"),
        _T("}"),
        _T(".$ID$ .item-has-children > a.submenu-open::after "),
        _T("{"),
        _T("   -webkit-transform: translateY(-50%) rotate(90deg);"),
        _T("   -moz-transform: translateY(-50%) rotate(90deg);"),
        _T("   -ms-transform: translateY(-50%) rotate(90deg);"),
        _T("   -o-transform: translateY(-50%) rotate(90deg);"),
        _T("   transform: translateY(-50%) rotate(90deg);"),
        _T("}"),
    };
    // The count is promised in output/StyleSheet.h, so adding or removing a line means changing
    // both.
    static_assert(sizeof(lines) / sizeof(lines[0]) == 80);

    // The 2 is the CR LF that the second loop adds to every line, the last included; the two must
    // change together for the reserved size to fit.
    size_t length = 0;
    for (CString::View line : lines)
        length += line.size() + 2;
    CString css;
    css.Preallocate(static_cast<int>(length));
    for (CString::View line : lines) {
        css += line;
        css += _T("\r\n");
    }
    return css;
}
