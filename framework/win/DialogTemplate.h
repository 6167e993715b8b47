// A dialog template's header read from its bytes, a copy of a template with
// another size, and dialog units measured as the dialog manager lays them
// out in a given font. A property sheet sizes the place of its pages in the
// dialog units of its own font; a page in another font gets a template whose
// size, in those units, is the page's own.
#pragma once

#include "framework/base/String.h"

#include <vector>

struct DialogTemplateInfo {
    DWORD dwStyle = 0;
    SIZE size = {};    // cx and cy, in dialog units
    BOOL bFont = FALSE; // the template names a font (DS_SETFONT)
    CString strFace;
    WORD nPoints = 0;
    WORD nWeight = 0;  // given by an extended template only
    BYTE bItalic = 0;  // as nWeight
    BYTE nCharSet = 0; // as nWeight
};

// The template's header; FALSE when the bytes end inside it.
FW_API BOOL AfxReadDialogTemplate(const void* pTemplate, DWORD cbTemplate, DialogTemplateInfo& info);

// A copy of the template with another width and height (dialog units), its
// controls unchanged; empty when the header does not fit in cbTemplate.
FW_API std::vector<BYTE> AfxDialogTemplateResized(const void* pTemplate, DWORD cbTemplate, SIZE size);

// The pixels that the given dialog units take in a dialog with the font of
// fontOf (its face, size and DS_FIXEDSYS style), measured by a hidden dialog
// of that font; {0, 0} when none can be made.
FW_API SIZE AfxDialogUnitsToPixels(const DialogTemplateInfo& fontOf, SIZE units);
