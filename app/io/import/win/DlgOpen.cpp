/*
 * Asks for a dataset with the standard open-file dialog and passes the chosen path on to be
 * opened. The starting folder comes from the file_directory variable, and after OK the folder of
 * the chosen file is stored there for the next use. The two folder helpers fit together: one may
 * strip a root folder to a bare drive, and the other restores its backslash.
 */
#include "io/import/win/DlgOpen.h"

#include <commdlg.h>

#include <cstdio>
#include <cstring>

#include "core/symbols/Sym.h"
#include "core/process/win/AppState.h"
#include "io/import/win/FileOpen.h"

// Pairs of caption and pattern, ended by an empty pair (the dialog's
// double NUL).
static const char g_filters[] =
    "All Files (*.*)\0*.*\0"
    "HDF Files (*.hdf)\0*.hdf\0"
    "Text Files (*.txt)\0*.txt\0"
    "Binary Files (*.bin)\0*.bin\0"
    "GIF Files (*.gif)\0*.gif\0"
    "TIFF Files (*.tif)\0*.tif\0"
    "FITS Files (*.fit)\0*.fit\0"
    "MATLAB Files (*.mat)\0*.mat\0"
    "Bitmap Files (*.bmp)\0*.bmp\0";

// Counted from 1, as the dialog does; lasts as long as the program runs.
static DWORD g_filter_index = 1;

void DlgOpen_InitialFolder(char *out, size_t size)
{
    if (!out || size == 0)
        return;
    const char *folder = Sym_GetString("file_directory");
    if (!folder)
        folder = App_ProgramDir();
    // "C:" alone means the current folder of that drive, not its root.
    bool bare_drive = std::strlen(folder) == 2 && folder[1] == ':' &&
                      ((folder[0] >= 'A' && folder[0] <= 'Z') || (folder[0] >= 'a' && folder[0] <= 'z'));
    std::snprintf(out, size, "%s%s", folder, bare_drive ? "\\" : "");
}

void DlgOpen_FolderOf(const char *path, size_t file_offset, char *out, size_t size)
{
    if (!out || size == 0)
        return;
    out[0] = 0;
    if (!path)
        return;
    size_t n = std::strlen(path);
    if (file_offset > n)
        file_offset = n;
    // "C:\data\a.hdf" with offset 8 gives "C:\data".
    if (file_offset > 0 && path[file_offset - 1] == '\\')
        --file_offset;
    // A folder that does not fit with its final NUL leaves out empty instead of cut short.
    if (file_offset >= size)
        return;
    std::memcpy(out, path, file_offset);
    out[file_offset] = 0;
}

void DlgOpen_RunDialog(HWND owner)
{
    // Must start empty, since the dialog shows its content as the preset file name.
    char path[MAX_PATH] = "";
    char folder[MAX_PATH * 2];
    DlgOpen_InitialFolder(folder, sizeof folder);
    OPENFILENAMEA ofn;
    std::memset(&ofn, 0, sizeof ofn);
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = g_filters;
    ofn.nFilterIndex = g_filter_index;
    ofn.lpstrFile = path;
    ofn.nMaxFile = sizeof path;
    ofn.lpstrInitialDir = folder;
    ofn.lpstrTitle = "Open Dataset";
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
    if (!GetOpenFileNameA(&ofn))
        return;
    g_filter_index = ofn.nFilterIndex;
    char chosen[MAX_PATH];
    DlgOpen_FolderOf(path, ofn.nFileOffset, chosen, sizeof chosen);
    Sym_SetString("file_directory", chosen);
    FILE_Open(path);
}
