// mirel: the simulation result viewer. The window side is in forms/.
#include <windows.h>

#include "unit1.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show)
{
    return mirel::RunMirel(instance, show);
}
