/*
 * Turns a plan window into text in the macro language and stores it under a name. MAC_CreateMacro
 * gets the name by prompting, while w_savemacro takes window and name from a macro's arguments and
 * goes through MAC_SaveMacro. Both paths end in MAC_StoreWindowMacro, which generates the text,
 * takes a copy and hands that to the library. The built-in reaches its worker only after
 * MacGen_Register has run.
 */
#include "macro/gen/win/MacGen.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <windows.h>

#include "core/dialogs/win/DlgPrompt.h"
#include "core/feedback/win/MSG.h"
#include "core/model/Plan.h"
#include "core/process/win/AppState.h"
#include "core/symbols/Sym.h"
#include "macro/gen/MacroGen.h"
#include "macro/lang/Builtin.h"
#include "macro/lang/MacroNode.h"
#include "macro/lang/MacroStatus.h"
#include "macro/library/MacList.h"
#include "macro/text/MacroText.h"

namespace {

enum { BUILTIN_SAVEMACRO = 819, NAME_MAX_BYTES = 256 };

// An argument that is absent or carries no text reads as "", so the worker needs no null checks.
const char *text_of(const BuiltinCall *call, int i)
{
    const MacroNode *a = i < call->nargs ? call->args[i] : nullptr;
    return a && a->text ? a->text : "";
}

void w_savemacro(BuiltinCall *call)
{
    // Looked up here as well as in MAC_SaveMacro, whose -1 does not tell a missing window from a
    // failed store.
    if (!Plan_FindByName(text_of(call, 0))) {
        call->result->status = MS_WINDOW_NOT_FOUND;
        return;
    }
    if (MAC_SaveMacro(text_of(call, 0), text_of(call, 1)) != 0)
        call->result->status = MS_CANNOT_COMPLETE;
}

}  // namespace

int MAC_StoreWindowMacro(Plan *plan, const char *name)
{
    if (!plan || !name || !*name)
        return -1;
    MacroGen_SetScreenDpi(App_LogPixelsY());
    if (MacroGen_Window(plan, name) != 0)
        return -1;
    int length = 0;
    char *text = MacroText_Copy(&length);
    // The shared text can go as soon as the copy exists; from here on only the copy has to be
    // freed.
    MacroText_Free();
    if (!text)
        return -1;
    int ref = MAC_Store(name, text, length);
    std::free(text);
    return ref;
}

void MAC_CreateMacro(Plan *plan)
{
    if (!plan)
        return;
    // The suffix takes six characters and its terminator one, hence the extra bytes.
    char proposal[PLAN_NAME_MAX + 8];
    Plan_FormatName(proposal, plan, 1);
    std::strcat(proposal, "_macro");
    Sym_MakeValidName(proposal);
    char name[NAME_MAX_BYTES];
    std::snprintf(name, sizeof name, "%s", proposal);
    HWND owner = plan->window ? plan->window : App_Frame();
    for (;;) {
        char answer[NAME_MAX_BYTES];
        if (DlgPrompt_RunDialog(owner, "Enter a name for the macro to be created:", name, answer, sizeof answer) != 0)
            return;
        // The answer becomes the next default, so after a No the prompt opens with the refused
        // name.
        std::memcpy(name, answer, sizeof name);
        // Outside interactive mode the prompt answers its default without
        // asking, so a refused name would come back for ever: it is replaced.
        if (!MAC_Exists(name) || !Sym_GetBool("user_interactive"))
            break;
        char question[NAME_MAX_BYTES + 64];
        std::snprintf(question, sizeof question, "The macro '%s' exists, overwrite?", name);
        if (MSG_Box(owner, question, "Overwrite", MB_YESNO | MB_ICONWARNING) == IDYES)
            break;
    }
    if (MAC_StoreWindowMacro(plan, name) < 0)
        MSG_Box(owner, "The macro could not be stored.", "Error", MB_OK | MB_ICONWARNING);
}

int MAC_SaveMacro(const char *window, const char *name)
{
    Plan *plan = Plan_FindByName(window ? window : "");
    if (!plan)
        return -1;
    return MAC_StoreWindowMacro(plan, name) < 0 ? -1 : 0;
}

void MacGen_Register(void) { Builtin_SetWorker(BUILTIN_SAVEMACRO, w_savemacro); }
