// Builds without windows have no property sheet: editing a menu there does
// nothing (the Windows build runs the sheet, ui/PropertySheet.cpp).
#include "extension/OrvaneExtension.h"

void COrvaneExtension::Properties(HWND) {}
