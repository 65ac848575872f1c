/*
 * Runs the Save As dialog for a window and writes the file type picked there. The window's kind
 * selects the data or picture filter list; filter index and folder are remembered, then name and
 * index go to the write step, which can also be called alone. That step completes the extension,
 * asks about overwriting and hands write_choice with a SaveJob to FILE_WriteAside. The index ties
 * it together: the entry order in both filter strings must match the cases in write_choice.
 */
#include "io/project/win/DlgSave.h"

#include <commdlg.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/base/win/File.h"
#include "core/feedback/MSG.h"
#include "core/feedback/win/MSG.h"
#include "core/model/Dataset.h"
#include "core/model/win/Plan.h"
#include "core/process/win/AppState.h"
#include "core/prefs/FilePath.h"
#include "core/symbols/Sym.h"
#include "io/export/win/ExpWin.h"
#include "io/project/win/SaveAside.h"
#include "io/project/win/SaveProject.h"

namespace {

// The filter lists: description and pattern, ended by an empty pair.
const char DATA_FILTERS[] = "Veltrix HDF (*.hdf)\0*.hdf\0"
                            "HDF Data (*.hdf)\0*.hdf\0"
                            "App. HDF DATA (*.hdf)\0*.hdf\0"
                            "ASCII Matrix File (*.txt)\0*.txt\0"
                            "Raw Binary Float (*.bin)\0*.bin\0";
const char PICTURE_FILTERS[] = "Veltrix HDF (*.hdf)\0*.hdf\0"
                               "HDF Image (*.hdf)\0*.hdf\0"
                               "App. HDF Image (*.hdf)\0*.hdf\0"
                               "TIFF Image (*.tif)\0*.tif\0"
                               "MetaFile (*.wmf)\0*.wmf\0"
                               "Bitmap (*.bmp)\0*.bmp\0";

enum { APPEND_INDEX = 3, BACKUP_MAX = FILE_PATH_MAX + 8 };

// Changed only after the dialog was confirmed, so a cancelled dialog keeps the former choice.
DWORD g_filter_index = 1;   // the one chosen last in either list

bool data_list(const Plan *p) { return p->kind == PK_TEXT || p->kind == PK_NOTE; }

// The pattern of filter index (from 1), or null.
const char *pattern_of(const char *filters, int index)
{
    // Strings are stepped over in pairs. For index 4 of the data list three pairs are skipped and
    // "*.txt" is returned; an empty description ends the walk.
    const char *f = filters;
    for (int i = 1; *f; ++i) {
        const char *pattern = f + std::strlen(f) + 1;
        if (i == index)
            return pattern;
        f = pattern + std::strlen(pattern) + 1;
    }
    return nullptr;
}

struct SaveJob {
    Plan *plan;
    const char *path;
    int data;    // the data list
    int index;
};

bool write_choice(void *context)
{
    const SaveJob *j = static_cast<const SaveJob *>(context);
    Plan *p = j->plan;
    if (j->index == 1)
        return HDF_SaveProject(p, j->path) == 0;
    if (j->data) {
        // Entries 2 and 3 share an appending writer. The difference lies in DlgSave_Write: for 2
        // the old file is moved aside, so the append starts a new file, while for 3 it stays in
        // place.
        switch (j->index) {
        case 2:
        case 3: return EXP_AppendHdfSds(p, j->path, 1) == 0;
        case 4: return EXP_WriteText(p, j->path) == 0;
        case 5: return EXP_WriteRaw(p, j->path) == 0;
        }
    } else {
        switch (j->index) {
        case 2:
        case 3: return EXP_AppendHdfImage(p, j->path, 1) == 0;
        case 4: return SaveWindowImage(p, j->path, 6) == 0;
        case 5: return WritePlaceableMetafile(p, j->path) == 0;
        case 6: return SaveWindowImage(p, j->path, 14) == 0;
        }
    }
    MSG_SystemError(0, MSG_LITERAL, "Filter index %d is not spported", j->index);
    return false;
}

// The folder to start in: file_savedirectory (a bare drive gets its
// backslash), else the program folder.
std::string initial_folder(void)
{
    const char *dir = Sym_GetString("file_savedirectory");
    std::string folder = dir && *dir ? dir : App_ProgramDir();
    // On Windows "C:" alone means the current folder of that drive; "C:\" is its root.
    if (folder.size() == 2 && folder[1] == ':')
        folder += '\\';
    return folder;
}

}  // namespace

int DlgSave_Write(Plan *p, const char *chosen, int index)
{
    if (!p || !chosen || !*chosen)
        return -1;
    const int data = data_list(p);
    std::string path = chosen;
    const char *base = IMP_BaseName(chosen);
    // Only the base name is searched, so a dot in a folder name does not count as an extension.
    // With index 4 "run" becomes "run.txt": pattern + 1 skips the asterisk.
    if (!std::strchr(base ? base : chosen, '.')) {
        const char *pattern = pattern_of(data ? DATA_FILTERS : PICTURE_FILTERS, index);
        if (pattern && *pattern)
            path += pattern + 1;
    }
    if (p->dataset)
        HDF_StoreNotebookText(p->dataset);
    // The job borrows path's buffer, so path must not change until the write is over.
    SaveJob job = {p, path.c_str(), data, index};
    bool written;
    if (index == APPEND_INDEX) {
        written = write_choice(&job);
    } else {
        char backup[BACKUP_MAX] = "";
        if (FILE_ConfirmOverwrite(p->window, path.c_str(), backup, sizeof backup) == 0)
            return -1;
        // The old file (kept as the backup too) is moved aside, not
        // deleted, so that a failed write leaves it in place.
        written = FILE_WriteAside(path.c_str(), write_choice, &job) == 0;
    }
    // The project save has said "Save Failed" with its reason already.
    if (!written && index != 1)
        MSG_Warning("Save Failed", p->window);
    return 0;
}

int DlgSave_RunDialog(Plan *p)
{
    if (!p)
        return -1;
    char file[FILE_PATH_MAX] = "";
    const std::string folder = initial_folder();
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = p->window;
    ofn.lpstrFilter = data_list(p) ? DATA_FILTERS : PICTURE_FILTERS;
    ofn.nFilterIndex = g_filter_index;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrInitialDir = folder.c_str();
    ofn.lpstrTitle = "Save As";
    // No OFN_FILEMUSTEXIST: a Save As must be able to name a new file.
    ofn.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    // Zero means cancelled or failed; both end here before any setting is changed.
    if (!GetSaveFileNameA(&ofn))
        return -1;
    g_filter_index = ofn.nFilterIndex;
    // nFileOffset is where the file name starts. "C:\data\run.hdf" gives 8, so "C:\data\" is cut
    // out and stored as "C:\data"; the size limit of 3 keeps the backslash of "C:\".
    if (ofn.nFileOffset > 0 && ofn.nFileOffset < sizeof file) {
        std::string dir(file, ofn.nFileOffset);
        while (dir.size() > 3 && dir.back() == '\\')
            dir.pop_back();
        Sym_SetString("file_savedirectory", dir.c_str());
    }
    return DlgSave_Write(p, file, static_cast<int>(ofn.nFilterIndex));
}
