// The menu's style sheet. Every selector starts with ".$ID$", the class of the
// markup's outer div; the host replaces the placeholder.
#pragma once

#include "framework/base/ModuleExport.h"
#include "framework/base/String.h"
#include "model/MenuSettings.h"

// The 80 lines of the style sheet for these settings, each ending in CR LF.
TRESSLIN_API CString MenuStyleSheet(const CMenuSettings& settings);
