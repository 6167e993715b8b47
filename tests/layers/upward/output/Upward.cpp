// An output file that reaches up into the extension: the check must refuse it.
#include "extension/OrvaneExtension.h"
#include "model/MenuItem.h"
