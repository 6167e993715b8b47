// Files as the host tool reads and writes them: whole, named by UTF-8 paths,
// "-" standing for the standard streams. One include for the three jobs:
// reading inputs (InputFiles.h), their text encodings (TextEncoding.h) and
// replacing outputs safely (SafeWrite.h).
#pragma once

#include "host/files/InputFiles.h"
#include "host/files/SafeWrite.h"
#include "host/files/TextEncoding.h"
