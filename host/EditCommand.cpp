// edit MENU: the property sheet, which only the Windows module has.
#include "host/Commands.h"
#include "host/HostError.h"

namespace {

void RunEdit(const Invocation&, std::string&)
{
#ifdef _WIN32
    throw UsageError("edit: the property sheet cannot be run from this build of tresslin yet");
#else
    throw UsageError("edit: runs only on Windows, where the module has its property sheet");
#endif
}

} // namespace

extern const CommandInfo kEditCommand = {
    "edit", "MENU", "Windows only: edits the menu in the property sheet and, on OK, writes it back", nullptr,
    1, 1, {}, RunEdit,
};
