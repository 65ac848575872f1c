// MacProject: loadhdfoverlay.
#include "io/project/win/MacProject.h"

#include <string>
#include <vector>

#include "core/base/File.h"
#include "core/base/Num.h"
#include "core/model/win/Plan.h"
#include "io/project/ProjectFile.h"
#include "macro/lang/Builtin.h"
#include "macro/lang/MacroNode.h"
#include "macro/lang/MacroStatus.h"
#include "io/project/win/MacSave.h"
#include "plot/windows/win/Overlay.h"

namespace {

enum { BUILTIN_LOADHDFOVERLAY = 829, TAG_OVERLAY = 802, TAG_OLD_OVERLAY = 800, TAG_OLD_PICTURE = 8006,
       NATIVE_MAX = 4096 };

// A missing argument, or one without text, becomes an empty string, so the callers get no null
// pointer.
const char *text_of(const BuiltinCall *call, int i)
{
    const MacroNode *a = i < call->nargs ? call->args[i] : nullptr;
    return a && a->text ? a->text : "";
}

void w_loadhdfoverlay(BuiltinCall *call)
{
    // The macro language passes the reference as a float; a missing argument counts as 0.
    float ref = call->nargs > 2 && call->args[2] ? call->args[2]->number : 0.0f;
    if (MAC_LoadHdfOverlay(text_of(call, 0), text_of(call, 1), float_to_int_sat(ref)) != 0)
        call->result->status = MS_FUNCTION_NOT_FOUND;
}

}  // namespace

// The window and the path are checked before the file is read. The three results of
// PROJ_ReadElement are kept apart: negative fails at once, 1 leads to the older tags, and
// otherwise the bytes go to the overlay loader.
int MAC_LoadHdfOverlay(const char *window, const char *file, int reference)
{
    Plan *plan = Plan_FindByName(window);
    char native[NATIVE_MAX];
    if (!plan || !file || !FILE_NativePath(file, native, sizeof native))
        return -1;
    std::vector<uint8_t> bytes;
    int got = PROJ_ReadElement(native, TAG_OVERLAY, reference, &bytes);
    if (got < 0)
        return -1;
    if (got == 1) {
        std::vector<uint8_t> other;
        // Only the presence of such an element counts: its bytes are dropped and the window is
        // left unchanged, yet the macro call succeeds.
        if (PROJ_ReadElement(native, TAG_OLD_OVERLAY, reference, &other) == 0
            || PROJ_ReadElement(native, TAG_OLD_PICTURE, reference, &other) == 0)
            return 0;
        return -1;
    }
    return Overlay_LoadHdf(plan, bytes.data(), bytes.size()) ? 0 : -1;
}

void MacProject_Register(void)
{
    Builtin_SetWorker(BUILTIN_LOADHDFOVERLAY, w_loadhdfoverlay);
    // Registering here means one call to MacProject_Register sets up the loading and the saving
    // built-ins.
    MacSave_Register();   // save, saveas
}
