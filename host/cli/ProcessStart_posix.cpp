#include "host/cli/ProcessStart.h"

#include <malloc.h>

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

void ReturnLargeBlocks()
{
    // A fixed threshold also turns off its growth.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
}
