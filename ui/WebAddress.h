// The web address field of the item dialog: the schemes it proposes, and the
// scheme an address typed without one gets. Window-free, so that it builds
// and is tested on every platform.
#pragma once

#include "framework/base/ModuleExport.h"
#include "framework/base/String.h"

// True when the field holds nothing but a scheme the dialog proposed
// ("http://", "mailto:"): typing goes on after it rather than replacing it.
TRESSLIN_API bool IsProposedScheme(const CString& strURL);

// An external web address as stored: one typed without a scheme (and not a
// path, a bookmark or a query: starting with "/", ".", "#" or "?") gets
// "http://", since a browser would otherwise read it as a page of the site.
// A colon after a host name that is followed by a digit is a port, not a
// scheme ("localhost:8080"). Empty text stays empty.
TRESSLIN_API CString CompleteWebAddress(const CString& strURL);
