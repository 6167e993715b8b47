/*
 * Gives the change count shared by CArray instantiations its single definition.
 */
#include "framework/base/Array.h"

// Constant-initialized, so static constructors can already change arrays.
std::atomic<uint64_t> g_nArrayChanges{0};
