#include "TestProgram.h"

#include <windows.h>

#include "core/win/App.h"

bool TestProgram_Start(void)
{
    static int state = 0;   // 0 not yet, 1 up, -1 failed
    if (state == 0) {
        App_ReadEnvironment(GetModuleHandleA(nullptr));
        state = (App_RegisterClasses() && App_InitInstance(SW_HIDE)) ? 1 : -1;
    }
    return state == 1;
}

void TestProgram_Pump(void)
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}
