#include "host/cli/ProcessStart.h"

std::vector<std::string> ArgumentWords(int argc, char** argv)
{
    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i)
        words.emplace_back(argv[i]);
    return words;
}

void TurnOffErrorDialogs()
{
}
