// main() for GoogleTest programs built with winelib. gtest must not see the
// Win32 macros (it would take its Windows branch), so it is included with
// them hidden; test files do the same through tests/wine/vp_gtest.h.
#include "vp_gtest.h"

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
