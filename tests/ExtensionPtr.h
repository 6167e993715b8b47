// Objects of the module owned as the host owns them: made by the exported
// factory, destroyed by the exported destroyer.
#pragma once

#include "extension/OrvaneExtension.h"

#include <memory>

struct ExtensionDeleter {
    void operator()(COrvaneExtension* p) const { DeleteExtensionObject(p); }
};
using ExtensionPtr = std::unique_ptr<COrvaneExtension, ExtensionDeleter>;

inline ExtensionPtr NewExtension()
{
    return ExtensionPtr(CreateExtensionObject());
}
