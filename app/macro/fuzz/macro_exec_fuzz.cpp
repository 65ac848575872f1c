// Fuzz target of the interpreter and the dispatcher: the input is a macro
// text run against the in-memory host with two datasets and two stored
// macros. Files are not opened, and every run is cut short after a
// bounded number of evaluated nodes (the progress host reports a cancel),
// so loops cannot run long.
#include "core/base/AppExit.h"
#include "core/prefs/Prefs.h"
#include "core/symbols/Sym.h"
#include "macro/lang/Macro.h"
#include "macro/lang/MacroHost.h"
#include "macro/host/MacroMemHost.h"

#include <cstdint>
#include <cstring>

static FILE *no_file(const char *) { return nullptr; }

// Each concatenation may double a text; a bound on them keeps the texts of
// one run small (growth by repeated doubling is not what this target tests).
static bool too_many_concatenations(const uint8_t *data, size_t size)
{
    int n = 0;
    for (size_t i = 0; i + 1 < size; ++i)
        if ((data[i] == '/' && data[i + 1] == '/') ||
            (i + 2 < size && std::memcmp(data + i, "cat", 3) == 0))
            ++n;
    return n > 16;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 4096 || too_many_concatenations(data, size))
        return 0;
    Prefs_Install(Macro_ExecText);   // preference files run through the interpreter
    if (Sym_Init(".") != 0)
        return 0;
    MemHost_Install();
    MacroHost host = *Macro_GetHost();
    host.open_macro_file = no_file;
    Macro_SetHost(&host);
    MemHost_AddDataset("d", 3, 2, 1.5f);
    MemHost_AddDataset("e", 2, 2);
    MemHost_SetMacro("m", "n = n + 1\nprint n");
    MemHost_SetMacro("r", "call r");
    MemHost_CancelAfter(20000);

    Macro_ExecBuffer(reinterpret_cast<const char *>(data), size);

    MemHost_Clear();
    App_RunExitHandlers();
    return 0;
}
