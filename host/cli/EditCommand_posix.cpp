// edit MENU where the module has no property sheet: the browser editor only.
#include "host/cli/EditCommand.h"

#include "host/files/HostError.h"

bool HasPropertySheet()
{
    return false;
}

void RunSheetEdit(const Invocation&, std::string&)
{
    throw UsageError("edit: the property sheet runs only on Windows");
}
