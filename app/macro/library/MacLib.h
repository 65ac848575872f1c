// MacLib: the macro library, an HDF4 file "macros.qvn" in the program
// directory that stores macros by name. Each macro is an element of tag
// 8005 (its bytes, no terminating NUL) named by a data identifier label
// (tag 104, written with DFANputlabel for tag 8005 and the element's
// reference: the labelled tag and reference, two bytes each big-endian,
// then the name). A macro is found by the first label whose text equals the
// name exactly (case-sensitive) and whose labelled tag is 8005; other
// objects in the file are ignored. Before every access a legacy library
// "macros.qzl" is renamed to "macros.qvn" (when that exists, both stay).
//
// The file is opened and closed around every operation. Paths are in
// Windows form; HDF4 gets them through FILE_NativePath. A library that
// fails HdfCheck_File is never handed to HDF4: it reads as absent and
// every store, delete or rename into it fails, leaving the file as it is
// (never replaced by a new library). This module is the
// only one that holds HDF4 calls for the library; it includes no windows.h.
#pragma once

struct StringList;

enum { MACLIB_TAG_TEXT = 8005, MACLIB_TAG_LABEL = 104, MACLIB_PATH_MAX = 260 };

#define MACLIB_FILE_NAME "macros.qvn"
#define MACLIB_LEGACY_NAME "macros.qzl"

// Every label of an HDF file (tag 104).
struct MacroDirectory {
    int count;            // labels read
    char *pool;           // all label texts, each NUL-terminated
    char **texts;         // count pointers into pool
    int pool_size;        // bytes of pool
    int *label_refs;      // each label's own element reference
    int *object_refs;     // the labelled object's reference
    int *object_tags;     // the labelled object's tag
    int hdf_error;        // the last HDF error code (HEvalue(1)), 0 when none
};

// 1 when the library at path exists but fails the structure check
// (HdfCheck_File): it is then never opened or written. 0 otherwise.
int MacLib_IsDamaged(const char *path);
// The start-up report of a damaged library; %s is its path.
#define MACLIB_DAMAGED_TEXT "The macro library %s is damaged and cannot be opened. It is left unchanged."

// Builds the program folder, a backslash and "macros.qvn" into buffer
// (MACLIB_PATH_MAX bytes), renaming a legacy "macros.qzl" first. Returns
// buffer (empty when the path does not fit).
char *MacLib_Path(char *buffer);
// A new directory of all tag-104 labels of the file, or null when it cannot
// be opened or memory runs out; a label that cannot be read stops the
// reading, keeping the entries read so far and the HDF error. Free it with
// MacLib_FreeDirectory.
MacroDirectory *MacLib_Directory(const char *path);
void MacLib_FreeDirectory(MacroDirectory *directory);
// Reference of the tag-8005 element labelled with name; -1 when there is
// none, the file holds no tag-8005 element or cannot be opened.
int MacLib_Find(const char *name, const char *path);
// A new NUL-terminated copy of the macro's text (free() it); null when the
// macro is absent or unreadable. Its length into *length when given.
char *MacLib_ReadText(const char *name, const char *path, int *length = nullptr);
// Stores length bytes of text under name, creating the file when missing.
// An existing macro keeps its reference and label and gets the new text
// (written in full before the old text is given up); a new one gets a new
// reference and its label. Returns the reference, -1 on any failure (a
// macro stored before stays readable).
int MacLib_Store(const char *name, const char *text, int length, const char *path);
// Deletes the macro's element and its label. 0, or -1 when the macro is
// absent or the file cannot be changed.
int MacLib_Delete(const char *name, const char *path);
// Gives the macro's element the label new_name. 0, or -1 when the macro is
// absent, new_name is empty, a macro of new_name exists already (two
// labels of one name would hide one of them) or the file cannot be changed.
int MacLib_Rename(const char *name, const char *path, const char *new_name);
// Runs the macro's text (Macro_ExecText) and returns its status; -105 when
// the macro is absent, with *found (when given) 0, else 1.
int MacLib_RunFrom(const char *name, const char *path, int *found = nullptr);
// MacLib_RunFrom on the program's library.
int Macro_RunNamed(const char *name);
// Adds every non-empty macro name (labels of tag-8005 elements) of the
// program's library to list. 0, -1 when the library cannot be read.
int MacLib_ListNames(StringList *list);
// Adds the names of the library at path to list; 0 or -1.
int MacLib_ListNamesOf(const char *path, StringList *list);
// Copies into the program's library every macro of the library in the
// folder of path (the part before its last backslash) that it lacks: the
// other library is "macros.qzl" when the file name part contains "qzl" or
// "QZL", else "macros.qvn". 1 done, 0 when the path holds no folder or that
// library cannot be read.
int MacLib_ImportFrom(const char *path);
