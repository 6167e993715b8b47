// A publishing file that reaches sideways into the JSON wing and up into the
// command line: the check must refuse both, and let the file layer pass.
#include "host/files/FileIO.h"
#include "host/json/MenuJson.h"
#include "host/cli/Commands.h"
