// framework/win: the windowing layer on Windows. The application object with
// its profile, the resource search chain of the loaded modules, windows with
// message maps, dialogs from templates with data exchange, property sheets,
// the standard controls, image lists, the OLE clipboard, the file and colour
// dialogs, and the report of exceptions that leave a message handler.
#pragma once

#include "framework/win/App.h"
#include "framework/win/ComboItemBlocks.h"
#include "framework/win/CommonDialogs.h"
#include "framework/win/Controls.h"
#include "framework/win/DataExchange.h"
#include "framework/win/Dialog.h"
#include "framework/win/ExceptionReport.h"
#include "framework/win/GdiObjects.h"
#include "framework/base/Geometry.h"
#include "framework/win/ImageList.h"
#include "framework/win/MessageMap.h"
#include "framework/win/OleData.h"
#include "framework/win/PaintDC.h"
#include "framework/win/PropertySheet.h"
#include "framework/win/ResourceChain.h"
#include "framework/win/Wnd.h"
