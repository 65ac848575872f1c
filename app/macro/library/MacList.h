// MacList: the sorted list of the macro library's names, the macro-list
// version that tells each Macros menu when to rebuild, and the four sample
// macros a new library receives.
//
// The list is a StringList of the names in the program's library (MacLib),
// sorted ascending ignoring case, built at start-up by MAC_LoadList and
// freed by an exit handler. Every store, delete and rename through this
// module increments the version.
#pragma once

struct StringList;

// Builds the name list (the library's names, sorted) and registers the exit
// handler that frees it. 0; -1 when the library cannot be read (the caller
// then installs the samples); MAC_LIBRARY_DAMAGED when the library exists
// but is damaged (the caller reports it and installs nothing: the file is
// left as it is).
enum { MAC_LIBRARY_DAMAGED = -2 };
int MAC_LoadList(void);
// Stores the four sample macros (Grayscale_Image, Import_Weather,
// MakeSaddleData, MakeWaves) with MAC_Store; returns the last result.
int MAC_InstallSamples(void);
// Stores text under name in the program's library with CR LF line ends
// (STR_ToCrLf; a text whose CR and LF counts already agree is stored as
// given). On success the version grows and the name joins the sorted list
// once. Returns the element reference or -1.
int MAC_Store(const char *name, const char *text, int length);
// 1 when the list holds exactly name (case-sensitive), else 0.
int MAC_Exists(const char *name);
// Deletes the macro from the library and the list (the worker of
// deletemacro: no status); the version grows.
void MAC_DeleteMacro(const char *name);
// Renames the macro in the library and the list; the version grows. 0, or
// -1 when the library refused (absent, or the new name exists).
int MAC_RenameMacro(const char *old_name, const char *new_name);
// The name list (null before MAC_LoadList) and the version.
const StringList *MAC_List(void);
int MAC_ListVersion(void);

// The sample macros as stored (CR LF line ends), for tests.
struct MacSample {
    const char *name;
    const char *text;
};
extern const MacSample MAC_Samples[4];
