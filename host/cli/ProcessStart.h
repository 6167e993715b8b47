// What main asks of the platform before the tool runs (ProcessStart_posix.cpp,
// ProcessStart_win.cpp).
#pragma once

#include <string>
#include <vector>

// The words after the program's name, in UTF-8.
std::vector<std::string> ArgumentWords(int argc, char** argv);

// A fault, or a file on a drive that is not there, ends the tool with a
// status instead of waiting on an error dialog (Windows; nothing elsewhere).
void TurnOffErrorDialogs();

// Large blocks (a site's pages, a record) go back to the system when they
// are freed. Left to itself, the C library's allocator raises the size from
// which it maps blocks once the first mapped one is freed, and then keeps
// freed blocks in the arena of the thread that used them, so that a site
// publish on several threads would hold a few large pages per thread
// (Linux; nothing elsewhere).
void ReturnLargeBlocks();
