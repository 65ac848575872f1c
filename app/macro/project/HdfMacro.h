// HdfMacro: the reading side of velplot3's own project files and the notes
// kept in HDF files.
//
// A project file is an HDF file whose startup record, the first element of
// tag 8000, is a macro text that reopens the dataset with its windows,
// notes, overlays and palettes. HdfFile_OpenOwn decides whether a file is
// such a project file (its record carries the program's marker and the file
// holds no foreign objects) and runs the record; anything else is imported.
// Notes are the DFAN description of the scientific data group (tag 700)
// with the data set's reference; older files hold a raw element of tag 105
// with that reference whose first 4 bytes are a header.
//
// HDF4 is called only here (no windows.h); paths are in Windows form and
// reach HDF4 through FILE_NativePath. Files are opened and closed within
// each operation. Every file passes HdfCheck_File before HDF4 sees it: a
// damaged file reads as no file (no record, no notes, no foreign objects,
// so File > Open imports it and refuses it there), and a write into it
// fails leaving it as it is.
#pragma once

struct Plan;

enum {
    HDF_TAG_STARTUP = 8000,   // startup record
    HDF_TAG_NOTES_GROUP = 700,
    HDF_TAG_OLD_NOTES = 105,
};

// A new NUL-terminated copy of the first tag-8000 element (free() it), null
// when there is none or the file cannot be read.
char *HdfFile_ReadMacro(const char *path);
// 1 when the file, opened through the V interface, holds any Vdata or any
// lone Vgroup (objects of another program); 0 when it holds neither or
// cannot be opened that way.
int HdfFile_HasForeignObjects(const char *path);

// The question a record marked "#  Edited  " asks (Yes/No/Cancel, warning
// icon, owned by the active window); it returns 6 Yes, 7 No or 2 Cancel.
// The Win32 side installs it; without one the question answers Cancel.
typedef int (*HdfEditedQuestion)(const char *text, const char *caption);
void HdfFile_SetEditedQuestion(HdfEditedQuestion ask);
#define HDF_EDITED_TEXT                                                                                  \
    "This HDF file is no longer Veltrix specific.  Click Yes if you wish to open the file at the risk of " \
    "deleting objects that are not Veltrix specific.  Click No if you wish to import the data into a new " \
    "Veltrix specific file."
#define HDF_EDITED_CAPTION "Edited File"

// How a startup record is to be treated: 1 run it (a marked record in a
// file without foreign objects, or an edited one answered Yes), -1 import
// the file instead, -2 cancelled.
int HdfFile_Classify(const char *path, const char *record);
// Opens the file as a project file of the program: reads its startup
// record, classifies it, sets currentfile to path and runs the record
// (Macro_ExecText). 0 on success (the dataset named by currentdataset is
// then flagged as its own project file and not modified); -1 not a project
// file of the program (import it instead); -2 cancelled; or the status of
// the failing startup line (which has shown its box; what the lines before
// it opened stays open).
int HdfFile_OpenOwn(const char *path);

// Reads the notes of the data set with that reference into the dataset of
// plan's window: the DFAN description of tag 700 and the reference, else
// the tag-105 element of that reference without its 4-byte head. When the
// dataset has its spreadsheet window a notebook window is opened on it.
// 0, -1 when there are no notes, the file cannot be opened or memory runs
// out (the dataset's notes are then unchanged).
int Notes_ReadHdf(const char *path, int reference, Plan *plan);
// Writes the notes of plan's dataset (with their length) as the DFAN
// description of tag 700 and reference; nothing to write is success. 0,
// -1 when there is no window, no dataset or the write failed.
int Notes_WriteHdf(Plan *plan, const char *path, int reference);
// The text-level halves of the two: a new copy of the notes (free() it)
// with its length, null when none; and the write of length bytes.
char *HdfNotes_Read(const char *path, int reference, int *length);
int HdfNotes_Write(const char *path, int reference, const char *text, int length);
// Writes length bytes as a new element of tag with a new reference into the
// existing HDF file. The reference, or -1.
int Hdf_WriteElement(const void *data, int length, const char *path, int tag);
