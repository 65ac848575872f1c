/*
 * Implements the two macro calls that save a window, one as a project file and one in a format
 * picked by a type number. The workers unpack the macro arguments and call the public functions,
 * which find the window by name, resolve the path and report failure through the node's status; on
 * success the status is left untouched. The typed save also settles overwriting, then runs its
 * writer directly for appending types or through FILE_WriteAside for the rest.
 */
#include "io/project/win/MacSave.h"

#include <cstdio>

// The macro headers come before windows.h (its min and max macros).
#include "macro/lang/Builtin.h"
#include "macro/lang/MacroNode.h"
#include "macro/lang/MacroStatus.h"

#include "core/base/Num.h"
#include "core/feedback/win/MSG.h"
#include "core/model/win/Plan.h"
#include "core/prefs/FilePath.h"
#include "core/symbols/Sym.h"
#include "io/export/win/ExpWin.h"
#include "io/project/win/DlgSave.h"
#include "io/project/win/SaveAside.h"
#include "io/project/win/SaveProject.h"

namespace {

// The question buffer has 64 characters beyond a full path for the fixed words; snprintf cuts a
// longer text.
enum { BUILTIN_SAVE = 815, BUILTIN_SAVEAS = 823, QUESTION_MAX = FILE_PATH_MAX + 64 };

const char *text_arg(const BuiltinCall *call, int i)
{
    const MacroNode *a = i < call->nargs ? call->args[i] : nullptr;
    return a && a->text ? a->text : "";
}

void w_save(BuiltinCall *call) { MAC_Save(call->result, text_arg(call, 0), text_arg(call, 1)); }
void w_saveas(BuiltinCall *call)
{
    const MacroNode *t = call->nargs > 2 ? call->args[2] : nullptr;
    MAC_SaveAs(call->result, text_arg(call, 0), text_arg(call, 1), float_to_int_sat(t ? t->number : 0.0f));
}

// Types 2 and 4 are left out although they use the same writers as 7 and 8: their old file is
// moved aside first, so the append begins a new file.
bool appends(int type) { return type == 7 || type == 8 || type == 13 || type == 17; }

bool file_exists(const char *path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

// The writer of a type: true when it succeeded.
bool write_type(Plan *p, const char *path, int type)
{
    switch (type) {
    case 1: return HDF_SaveProject(p, path) == 0;
    case 2:
    case 7: return EXP_AppendHdfSds(p, path) == 0;
    case 3: return EXP_WriteText(p, path) == 0;
    case 4:
    case 8: return EXP_AppendHdfImage(p, path, 1) == 0;
    case 6:
    case 14: return SaveWindowImage(p, path, type) == 0;
    case 13: return EXP_AppendHdfImageSized(p, path) == 0;
    case 15: return WritePlaceableMetafile(p, path) == 0;
    case 16: return EXP_WriteRaw(p, path) == 0;
    // The two raw image writers report success as 1, while the other writers here use 0.
    case 17: return EXP_AppendRawImageHdf(p, path) == 1;
    case 18: return EXP_WriteRawImageTiff(p, path) == 1;
    default: return DlgSave_RunDialog(p) == 0;   // a dialog run to its end counts as written
    }
}

}  // namespace

void MAC_Save(MacroNode *node, const char *window, const char *file)
{
    Plan *p = Plan_FindByName(window);
    if (!p) {
        node->status = MS_WINDOW_NOT_FOUND;
        return;
    }
    char path[FILE_PATH_MAX];
    // The path is resolved first, and a failure there skips the save, so path is not used
    // unfilled. No overwrite question is asked on this route.
    if (FILE_ResolveSavePath(path, file) != 0 || HDF_SaveProject(p, path) < 0)
        node->status = MS_FILE_ACCESS;
}

void MAC_SaveAs(MacroNode *node, const char *window, const char *file, int type)
{
    Plan *p = Plan_FindByName(window);
    if (!p) {
        node->status = MS_WINDOW_NOT_FOUND;
        return;
    }
    char path[FILE_PATH_MAX];
    if (FILE_ResolveSavePath(path, file) != 0) {
        node->status = MS_FILE_ACCESS;
        return;
    }
    if (!appends(type) && file_exists(path)) {
        // Without user_interactive an existing file is replaced with no question, so an unattended
        // macro does not stop here.
        if (Sym_GetBool("user_interactive")) {
            char question[QUESTION_MAX];
            std::snprintf(question, sizeof question, "OK to overwrite file: %s ?", file ? file : "");
            if (MSG_Box(p->window, question, "Veltrix", MB_YESNO) != IDYES) {
                node->status = MS_USER_INTERRUPT;
                return;
            }
        }
    }
    // The old file is moved aside rather than deleted first, so that a
    // failed write (or a cancelled dialog) leaves it in place.
    struct Job {
        Plan *plan;
        const char *path;
        int type;
    } job = {p, path, type};
    // A lambda without captures converts to the plain function pointer FILE_WriteAside takes; the
    // job therefore travels through the void pointer.
    auto run = [](void *c) {
        const Job *j = static_cast<const Job *>(c);
        return write_type(j->plan, j->path, j->type);
    };
    // Appending types need the old content in place, so they bypass the move aside. Either way the
    // writer runs before this line ends, while job and path still exist.
    const bool written = appends(type) ? run(&job) : FILE_WriteAside(path, run, &job) == 0;
    if (!written)
        node->status = MS_FILE_ACCESS;
}

void MacSave_Register(void)
{
    Builtin_SetWorker(BUILTIN_SAVE, w_save);
    Builtin_SetWorker(BUILTIN_SAVEAS, w_saveas);
}
