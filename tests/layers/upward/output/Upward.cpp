// An output file that reaches up into the extension and into the site reader
// beyond its document: the check must refuse both, and let the document pass.
#include "extension/OrvaneExtension.h"
#include "model/MenuItem.h"
#include "site/SiteStructure.h"
#include "site/XmlDocument.h"
