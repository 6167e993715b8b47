// The site structure as the module read it, printed as JSON: each element
// with its name, attribute text, content, attributes (in name order) and
// children (in document order).
#pragma once

#include "site/XmlDocument.h"

#include <string>

// One line of compact JSON and a line feed. The walk keeps its own stack and
// the text has no indentation, so trees of any depth print in linear time.
std::string SiteToJson(const CXmlElement& root);
