// velplot3: program entry.
#include <windows.h>

#include "core/frame/win/App.h"

// App_Main's result becomes the process exit code.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR command_line, int show)
{
    return App_Main(instance, command_line, show);
}
