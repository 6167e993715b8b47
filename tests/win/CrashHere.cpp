// crash_here: writes one line to standard output and then writes through a
// null pointer, as a test program that faults does; WineSetupTest runs it to
// see how such a program ends in the test prefix.
#include <windows.h>

#include <cstdio>

int main()
{
    // As in the tests' own main: the fault ends the process, no dialog waits.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    std::fputs("crash_here: writing through a null pointer\n", stdout);
    std::fflush(stdout);
    volatile int* volatile nowhere = nullptr;
    *nowhere = 1;
    return 0;
}
