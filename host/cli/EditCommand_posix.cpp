#include "host/cli/EditCommand.h"

#include "host/files/HostError.h"

void RunEdit(const Invocation&, std::string&)
{
    throw UsageError("edit: runs only on Windows, where the module has its property sheet");
}
