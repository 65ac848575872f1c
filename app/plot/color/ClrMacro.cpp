/*
 * Connects two macro built-ins to the colour-table library. The registered workers unpack the
 * call's arguments and pass plain values on; each built-in fills a 768-byte stack buffer, which
 * CLR_AddTable copies into the library. A failure is reported only through the result node's
 * status, which success leaves untouched.
 */
#include "plot/color/ClrMacro.h"

#include <cstdint>

#include "core/base/Num.h"
#include "macro/lang/Builtin.h"
#include "macro/lang/MacroNode.h"
#include "macro/lang/MacroStatus.h"
#include "plot/color/ClrFile.h"
#include "plot/color/ClrLib.h"

enum { BUILTIN_CREATECOLORTABLE = 820, BUILTIN_LOADHDFPALETTE = 1007 };

void MAC_CreateColorTable(MacroNode *result, const MacroNode *array, const char *name)
{
    // Widened before multiplying, so large dimensions cannot overflow int.
    int64_t count = array ? static_cast<int64_t>(array->cols) * array->rows : 0;
    if (!array || !array->data || array->cols <= 0 || array->rows <= 0 || count < 768) {
        result->status = MS_DIMENSIONS;
        return;
    }
    uint8_t rgb[768];
    // For example 300.7 becomes 300 and is kept as 44, and -1 becomes 255.
    for (int i = 0; i < 768; ++i)
        rgb[i] = static_cast<uint8_t>(static_cast<unsigned>(float_to_int_sat(array->data[i])) & 0xFFu);
    if (CLR_AddTable(name ? name : "", rgb, 0) != 0)
        result->status = MS_NO_MEMORY;
}

void MAC_LoadHdfPalette(MacroNode *result, const char *path, int reference, const char *name)
{
    uint8_t rgb[768];
    if (!path || CLR_ReadHdfPalette(path, reference, rgb) != 0) {
        result->status = MS_FILE_ACCESS;
        return;
    }
    if (CLR_AddTable(name ? name : "", rgb, 0) != 0)
        result->status = MS_NO_MEMORY;
}

// A missing argument or one without text reads as an empty string, so callers never get null.
static const char *text_of(const BuiltinCall *call, int i)
{
    const MacroNode *a = i < call->nargs ? call->args[i] : nullptr;
    return a && a->text ? a->text : "";
}

static void w_createcolortable(BuiltinCall *call)
{
    MAC_CreateColorTable(call->result, call->nargs > 0 ? call->args[0] : nullptr, text_of(call, 1));
}

static void w_loadhdfpalette(BuiltinCall *call)
{
    // A missing reference becomes 0, which CLR_ReadHdfPalette refuses, so the call ends with
    // MS_FILE_ACCESS.
    float ref = call->nargs > 1 && call->args[1] ? call->args[1]->number : 0.0f;
    MAC_LoadHdfPalette(call->result, text_of(call, 0), float_to_int_sat(ref), text_of(call, 2));
}

void ClrMacro_Register(void)
{
    Builtin_SetWorker(BUILTIN_CREATECOLORTABLE, w_createcolortable);
    Builtin_SetWorker(BUILTIN_LOADHDFPALETTE, w_loadhdfpalette);
}
