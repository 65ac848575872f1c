/*
 * Connects five macro built-ins to the file, dialog and macro library routines. The dispatcher
 * calls a small worker by its code; the worker unpacks the arguments and passes them with the
 * result node to a MAC_ routine, which reports through that node's value and status.
 * MacFile_Register has to run before macros can reach these workers. The two listing built-ins
 * look up file_directory anew on each call, so a changed setting takes effect at once.
 */
#include "io/filecmds/win/MacFile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// The macro headers come before windows.h, whose min and max macros the
// standard headers they include cannot take.
#include "macro/lang/Builtin.h"
#include "macro/lang/MacroNode.h"
#include "macro/lang/MacroStatus.h"
#include "macro/library/MacLib.h"
#include "core/base/Num.h"

#include "core/symbols/Sym.h"
#include "core/process/win/AppState.h"
#include "core/prefs/FilePath.h"
#include "core/dialogs/win/DlgPrompt.h"
#include "io/filecmds/DirList.h"
#include "io/filecmds/win/MacMsg.h"
#include "io/import/win/DlgOpen.h"
#include "io/import/win/FileOpen.h"
#include "io/readers/HdfDataset.h"

namespace {

enum {
    BUILTIN_OPEN = 808,
    BUILTIN_GETNTHFILENAME = 811,
    BUILTIN_GETFILECOUNT = 812,
    BUILTIN_PROMPT = 825,
    BUILTIN_EXECHDFMACRO = 828,
    PROMPT_ANSWER_MAX = 256,
};

const char *text_arg(const BuiltinCall *call, int i)
{
    // A missing argument reads as an empty text, so open without a name takes the dialog branch of
    // MAC_Open.
    const MacroNode *a = i < call->nargs ? call->args[i] : nullptr;
    return a && a->text ? a->text : "";
}

float number_arg(const BuiltinCall *call, int i)
{
    const MacroNode *a = i < call->nargs ? call->args[i] : nullptr;
    return a ? a->number : 0.0f;
}

// file_directory with its closing backslash (the program folder when the
// variable is not set); empty when it does not fit.
std::string open_folder(void)
{
    char folder[FILE_PATH_MAX];
    // The empty text is refused by the folder walk, so this failure reaches the macro as
    // MS_BAD_DIRECTORY.
    if (FILE_ResolveOpenPath(folder, nullptr) != 0)
        return "";
    return folder;
}

void w_open(BuiltinCall *call) { MAC_Open(call->result, text_arg(call, 0)); }
void w_getnthfilename(BuiltinCall *call) { MAC_GetNthFileName(call->result, float_to_int_sat(number_arg(call, 0))); }
void w_getfilecount(BuiltinCall *call) { MAC_GetFileCount(call->result); }
void w_prompt(BuiltinCall *call) { MAC_Prompt(call->result, text_arg(call, 0), text_arg(call, 1)); }
void w_exechdfmacro(BuiltinCall *call) { MAC_ExecHdfMacro(call->result, text_arg(call, 0), text_arg(call, 1)); }

}  // namespace

void MAC_Open(MacroNode *, const char *file)
{
    // The setting is kept as its text, so that it comes back exactly.
    char saved[64] = "";
    // The text is copied before opening because the open may change the variable. When the
    // variable was not set beforehand, nothing is put back.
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

void MAC_GetNthFileName(MacroNode *node, int n)
{
    std::string name;
    // The temporary folder string lives until the end of this statement, so its c_str() stays
    // valid throughout the call.
    int got = DIR_NthPlainFile(open_folder().c_str(), n, &name);
    if (got < 0)
        node->status = MS_BAD_DIRECTORY;
    else if (got > 0)
        node->status = MS_OUT_OF_RANGE;
    else if (MacroNode_SetString(node, name.c_str()) != 0)
        node->status = MS_NO_MEMORY;
    else
        node->status = 0;
}

void MAC_GetFileCount(MacroNode *node)
{
    int count = 0;
    if (DIR_CountPlainFiles(open_folder().c_str(), &count) != 0)
        node->status = MS_BAD_DIRECTORY;
    MacroNode_SetNumber(node, static_cast<float>(count));
}

void MAC_Prompt(MacroNode *node, const char *text, const char *default_text)
{
    // Checked before the dialog, so the user is not asked for an answer the node cannot take.
    if (!MacroNode_IsString(node)) {
        node->status = MS_INTERNAL;
        return;
    }
    char answer[PROMPT_ANSWER_MAX] = "";
    // Cancelling returns before the node's string is touched.
    if (DlgPrompt_RunDialog(App_Frame(), text, default_text, answer, sizeof answer) != 0) {
        node->status = MS_USER_INTERRUPT;
        return;
    }
    if (MacroNode_SetString(node, answer) != 0)
        node->status = MS_NO_MEMORY;
}

void MAC_ExecHdfMacro(MacroNode *node, const char *name, const char *file)
{
    // Starts at 0, so a run that never sets it ends as MS_FUNCTION_NOT_FOUND.
    int found = 0;
    MacLib_RunFrom(name, file, &found);
    if (!found)
        node->status = MS_FUNCTION_NOT_FOUND;
}

void MacFile_Register(void)
{
    Builtin_SetWorker(BUILTIN_OPEN, w_open);
    Builtin_SetWorker(BUILTIN_GETNTHFILENAME, w_getnthfilename);
    Builtin_SetWorker(BUILTIN_GETFILECOUNT, w_getfilecount);
    Builtin_SetWorker(BUILTIN_PROMPT, w_prompt);
    Builtin_SetWorker(BUILTIN_EXECHDFMACRO, w_exechdfmacro);
    HdfDataset_Register();
    // Replaces callbacks in the macro host that is current now, so that host must already be in
    // place.
    MacMsg_Install();
}
