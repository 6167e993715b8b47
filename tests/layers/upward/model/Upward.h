// A model file that reaches up into the host.
#include "framework/base/String.h"
#include "host/module/MenuFile.h"
