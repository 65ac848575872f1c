#include "io/import/win/Pending.h"

#include "core/feedback/MSG.h"

#include <cstdio>
#include <cstring>

#include "core/feedback/PROG.h"
#include "core/symbols/Sym.h"
#include "io/import/Import.h"

// ---- import dialogs answered without a window --------------------------------

// The format dialog's proposal carries over from one import to the next.
static int g_last_type = -1;

static bool in_format_list(int type)
{
    return type == IMP_TYPE_TEXT_MATRIX || type == IMP_TYPE_BIN_MATRIX || type == IMP_TYPE_TEXT_COLUMNS ||
           type == IMP_TYPE_BIN_COLUMNS || type == IMP_TYPE_MATLAB || type == IMP_TYPE_ASCII_SPECIAL;
}

int IMP_AskFormat(ImportJob *, ImportRequest *r, int text_flag)
{
    PROG_EndWorking();
    if (g_last_type == -1)
        g_last_type = static_cast<int>(r->file_type);
    int proposal = g_last_type;
    if (text_flag == 1) {
        if (proposal == IMP_TYPE_BIN_MATRIX || proposal == IMP_TYPE_UNKNOWN)
            proposal = IMP_TYPE_TEXT_MATRIX;
        else if (proposal == IMP_TYPE_BIN_COLUMNS)
            proposal = IMP_TYPE_TEXT_COLUMNS;
    } else {
        if (proposal == IMP_TYPE_TEXT_MATRIX || proposal == IMP_TYPE_UNKNOWN)
            proposal = IMP_TYPE_BIN_MATRIX;
        else if (proposal == IMP_TYPE_TEXT_COLUMNS)
            proposal = IMP_TYPE_BIN_COLUMNS;
    }
    // The list shows its first row when the proposal is not one of its own.
    if (!in_format_list(proposal))
        proposal = IMP_TYPE_TEXT_MATRIX;
    r->file_type = static_cast<uint32_t>(proposal);
    r->columns = proposal == IMP_TYPE_BIN_COLUMNS || proposal == IMP_TYPE_TEXT_COLUMNS;
    g_last_type = proposal;
    return 0;
}

static int32_t at_least(int32_t value, int32_t low) { return value < low ? low : value; }

int IMP_AskBinaryMatrix(ImportJob *, ImportRequest *r)
{
    PROG_EndWorking();
    r->skip = at_least(r->skip, 0);
    r->x = at_least(r->x, 1);
    r->y = at_least(r->y, 1);
    r->z = r->is_3d ? at_least(r->z, 1) : 1;
    return 0;
}

int IMP_AskBinaryColumns(ImportJob *, ImportRequest *r)
{
    PROG_EndWorking();
    r->skip = at_least(r->skip, 0);
    r->x = at_least(r->x, 1);
    r->y = at_least(r->y, 1);
    return 0;
}

int IMP_AskTextMatrix(ImportJob *, ImportRequest *r)
{
    PROG_EndWorking();
    r->skip = at_least(r->skip, 0);
    r->x = at_least(r->x, 1);
    r->y = at_least(r->y, 1);
    r->z = r->is_3d ? at_least(r->z, 1) : 1;
    r->file_type = r->table_format ? IMP_TYPE_TEXT_SCALED : IMP_TYPE_TEXT_MATRIX;
    return 0;
}

int IMP_AskTextColumns(ImportJob *, ImportRequest *r)
{
    PROG_EndWorking();
    r->skip = at_least(r->skip, 0);
    r->x = at_least(r->x, 1);
    r->y = at_least(r->y, 1);
    return 0;
}

int IMP_AskRecords(ImportJob *, ImportRequest *, ImportRecord *records, int count, const char *)
{
    PROG_EndWorking();
    if (!records || count < 1)
        return 0;
    if (count > IMP_RECORDS_MAX)
        count = IMP_RECORDS_MAX;
    int chosen = Sym_GetInt("import_record");
    if (chosen < 1 || chosen > count)
        chosen = 1;   // the dialog starts with the first record selected
    for (int i = 0; i < count; ++i)
        records[i].selected = i == chosen - 1;
    return 0;
}

int IMP_AskSlices(ImportJob *, ImportRequest *r)
{
    PROG_EndWorking();
    const char *s = Sym_GetString("import_3dslices");
    while (s && (*s == ' ' || *s == '\t'))
        ++s;
    if (s && ((*s >= '0' && *s <= '9') || !std::strncmp(s, "all", 3)))
        std::snprintf(r->slices, sizeof r->slices, "%s", s);
    else
        std::snprintf(r->slices, sizeof r->slices, "0");   // the first slice, selected at start
    return 0;
}

// ---- other file modules ---------------------------------------------------------
// The stand-ins a user reaches through a command say so ("Feature not
// implemented [name]."); the internal ones answer quietly but never claim
// a success a caller would lose data by.
// Nothing can be saved before the project writer exists: both report a
// failure, so a save question answered Yes keeps the window open.
void DlgCopyAs_RunDialog(HWND, Plan *, int) { MSG_NotImplemented("DlgCopyAs_RunDialog"); }
void MAC_CreateMacro(Plan *) { MSG_NotImplemented("MAC_CreateMacro"); }
