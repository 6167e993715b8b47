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
