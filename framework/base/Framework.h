// framework/base: the value layer that stands where the desktop class library
// stands for the module: UTF-16 strings, arrays, string maps, byte archives,
// run-time classes and the exceptions every failure is reported with. It is
// portable and lives in one shared library that the host tool and the module
// both link, so its objects can cross between them.
#pragma once

#include "framework/base/Archive.h"
#include "framework/base/Array.h"
#include "framework/base/Convert.h"
#include "framework/base/Exceptions.h"
#include "framework/base/File.h"
#include "framework/base/Map.h"
#include "framework/base/ObList.h"
#include "framework/base/Object.h"
#include "framework/base/String.h"
#include "framework/base/Types.h"
