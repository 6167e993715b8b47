// Files as the host tool reads and writes them: whole, named by UTF-8 paths,
// "-" standing for the standard streams. One include for the three jobs:
// reading inputs (InputFiles.h), their text encodings (TextEncoding.h) and
// replacing outputs safely (SafeWrite.h).
#pragma once

#include "host/InputFiles.h"
#include "host/SafeWrite.h"
#include "host/TextEncoding.h"
