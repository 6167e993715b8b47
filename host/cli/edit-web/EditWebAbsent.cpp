/*
 * Refuses each browser-editor request with a UsageError naming the alternative.
 */
#include "host/cli/edit-web/EditWeb.h"

#include "host/files/HostError.h"

void RunWebEdit(const Invocation&)
{
    throw UsageError("edit --web: this build of the tool has no browser editor; edit runs the property sheet");
}
