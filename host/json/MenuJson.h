// The JSON form of a menu (export and import): the fields of the extension
// record by name, in record order, with the item tree nested.
#pragma once

#include "host/module/ModuleLoader.h"

#include <cstdint>
#include <string>

// What export writes as "$schema": the name of the JSON Schema of the form,
// which the packages install beside the tool's other shared files.
inline constexpr char kMenuSchemaName[] = "tresslin-menu.schema.json";

// The loaded object as JSON; nVersion is the version its record carried.
std::string MenuToJson(COrvaneExtension& object, int32_t nVersion);

// The record of an object built from JSON text (UTF-8): a new object whose
// fields the JSON names are replaced, stored with Serialize. A text that is
// not JSON or does not fit the form raises InputError naming strName and the
// key path. The text is freed, with what was read of it, before the record
// is loaded and stored again.
std::string MenuFromJson(const Module& module, std::string utf8, const std::string& strName);
