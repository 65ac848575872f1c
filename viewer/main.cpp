#include <windows.h>
#include <cstdio>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    std::fprintf(stderr, "mirel: the viewer is not built yet\n");
    return 1;
}
