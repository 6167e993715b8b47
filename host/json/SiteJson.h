// The site structure as the module read it, printed as JSON: each element
// with its name, attribute text, content, attributes (in name order) and
// children (in document order).
#pragma once

#include "site/XmlDocument.h"

#include <string>

// Appends one line of compact JSON and a line feed to out. The walk keeps its
// own stack and the text has no indentation, so trees of any depth print in
// linear time; the text is written where it is kept, never copied whole.
void AppendSiteJson(std::string& out, const CXmlElement& root);
