// Win32 entry points of file modules that are not built yet.
// A stub a user reaches through a command or dialog says "Feature not
// implemented [name]." (MSG_NotImplemented); one called only from inside
// the program answers quietly, never with a success its caller would lose
// data by. The module that builds one moves its declaration to its own
// header and deletes the stub.
#pragma once
#include <windows.h>

// Built since, in their own headers; included here until their callers
// include those headers.
#include "io/import/win/DlgOpen.h"
#include "io/import/win/FileOpen.h"

struct Plan;
struct ImportJob;
struct ImportRequest;
struct ImportRecord;

// Import dialogs. Until the dialogs exist, each launcher answers as its
// dialog does when confirmed as it opens, so an interactive import runs on
// what the import_* variables and the identification put into the request
// (and the record and slice choices on import_record and import_3dslices).
// Each returns 0 (OK), -2 (cancelled) or -1 (the dialog could not start).
// The format choice, told whether the file is text (1) or binary (2).
int IMP_AskFormat(ImportJob *job, ImportRequest *request, int text_flag);
int IMP_AskBinaryMatrix(ImportJob *job, ImportRequest *request);
int IMP_AskBinaryColumns(ImportJob *job, ImportRequest *request);
int IMP_AskTextMatrix(ImportJob *job, ImportRequest *request);
int IMP_AskTextColumns(ImportJob *job, ImportRequest *request);
// Marks the chosen records of the table selected.
int IMP_AskRecords(ImportJob *job, ImportRequest *request, ImportRecord *records, int count, const char *title);
int IMP_AskSlices(ImportJob *job, ImportRequest *request);
// Copy As (19) / Paste As (20) with options.
void DlgCopyAs_RunDialog(HWND owner, Plan *plan, int command);

// Create Macro of a window.
void MAC_CreateMacro(Plan *plan);
