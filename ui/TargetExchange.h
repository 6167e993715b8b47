// The exchange of the item dialog's target value, an editable combo box.
#pragma once

#include "framework/win/DataExchange.h"

// Saving reads the edit text, as DDX_CBString does. Loading selects an entry
// only when it equals the value without regard to case, and otherwise puts
// the value into the edit field as it stands: a prefix match would turn a
// stored "_b" into "_blank" when the dialog merely opens and closes.
void DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value);
