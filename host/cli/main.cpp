// tresslin: the project's own host of the module (see RunTool).
#include "host/cli/Commands.h"
#include "host/cli/ProcessStart.h"
#include "host/files/FileIO.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    TurnOffErrorDialogs();
    ReturnLargeBlocks();
    // Set before RunTool, so that no input or output passes in text mode.
    SetBinaryStandardStreams();
    std::string out;
    int status = RunTool(ArgumentWords(argc, argv), out);
    if (status != 0)
        return status;
    // fwrite may only fill the buffer; an error such as a full disk can first show in fflush.
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0) {
        std::fputs("tresslin: cannot write to standard output\n", stderr);
        return 1;
    }
    return 0;
}
