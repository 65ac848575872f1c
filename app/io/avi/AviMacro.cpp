/*
 * Connects built-in 1000 to AVI_MakeFromHdf: once AviMacro_Register has run, w_makeavi takes two
 * texts from the call and MAC_MakeAvi resolves them and makes the film.
 */
#include "io/avi/AviHdf.h"

#include "core/base/File.h"
#include "core/prefs/FilePath.h"
#include "macro/lang/Builtin.h"
#include "macro/lang/MacroNode.h"
#include "macro/lang/MacroStatus.h"

enum { BUILTIN_MAKEAVI = 1000 };

void MAC_MakeAvi(MacroNode *result, const char *hdf, const char *avi)
{
    char hdf_path[FILE_PATH_MAX], avi_path[FILE_PATH_MAX];
    char hdf_native[4096], avi_native[4096];
    // The chain stops at its first failure, so a path is resolved before it is turned native; on
    // success status is left untouched.
    if (!hdf || !*hdf || !avi || !*avi || FILE_ResolveOpenPath(hdf_path, hdf) != 0 ||
        FILE_ResolveSavePath(avi_path, avi) != 0 ||
        !FILE_NativePath(hdf_path, hdf_native, sizeof hdf_native) ||
        !FILE_NativePath(avi_path, avi_native, sizeof avi_native) ||
        !AVI_MakeFromHdf(hdf_native, avi_native))
        result->status = MS_FILE_ACCESS;
}

// Never returns null, even for an index past nargs or an argument without text.
static const char *text_of(const BuiltinCall *call, int i)
{
    const MacroNode *a = i < call->nargs ? call->args[i] : nullptr;
    return a && a->text ? a->text : "";
}

static void w_makeavi(BuiltinCall *call) { MAC_MakeAvi(call->result, text_of(call, 0), text_of(call, 1)); }

void AviMacro_Register(void) { Builtin_SetWorker(BUILTIN_MAKEAVI, w_makeavi); }
