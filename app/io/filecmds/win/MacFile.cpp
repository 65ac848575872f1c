#include "io/filecmds/win/MacFile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// The macro headers come before windows.h, whose min and max macros the
// standard headers they include cannot take.
#include "macro/lang/Builtin.h"
#include "macro/lang/MacroNode.h"

#include "core/symbols/Sym.h"
#include "core/process/win/AppState.h"
#include "core/prefs/FilePath.h"
#include "io/import/win/DlgOpen.h"
#include "io/import/win/FileOpen.h"
#include "io/readers/HdfDataset.h"

enum { BUILTIN_OPEN = 808 };

void MAC_Open(MacroNode *, const char *file)
{
    // The setting is kept as its text, so that it comes back exactly.
    char saved[64] = "";
    const char *now = Sym_GetString("user_interactive");
    bool had = now != nullptr;
    if (had)
        std::snprintf(saved, sizeof saved, "%s", now);
    if (file && *file) {
        char path[FILE_PATH_MAX];
        // A name too long for a path gives an empty one, which the open
        // routine refuses as an invalid filename.
        FILE_ResolveOpenPath(path, file);
        FILE_Open(path);
    } else {
        DlgOpen_RunDialog(App_Frame());
    }
    if (had)
        Sym_SetString("user_interactive", saved);
}

static void w_open(BuiltinCall *call)
{
    const MacroNode *arg = call->nargs > 0 ? call->args[0] : nullptr;
    MAC_Open(call->result, arg && arg->text ? arg->text : "");
}

void MacFile_Register(void)
{
    Builtin_SetWorker(BUILTIN_OPEN, w_open);
    HdfDataset_Register();
}
