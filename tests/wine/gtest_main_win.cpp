// main() for GoogleTest programs built with winelib. gtest must not see the
// Win32 macros (it would take its Windows branch), so it is included with
// them hidden; test files do the same through tests/wine/vp_gtest.h.
#include "vp_gtest.h"

#include <cstdio>

#include <windows.h>

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    int rc = RUN_ALL_TESTS();
    // The result leaves through ExitProcess: on the way out through the C
    // library's exit, a program whose windows are still being torn down
    // could end the process with 0 and hide a failure.
    std::fflush(stdout);
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(rc));
    return rc;
}
