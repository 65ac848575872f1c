// ImportDlg (Win32): the dialogs of an interactive import: the format
// choice, the binary and text layouts, the record and slice choices and
// View File with its hex dump.
//
// Each launcher copies the request into the dialog copy, records the job,
// ends the "Working..." busy scope and runs its modal dialog over the
// request's owner; OK copies the dialog copy back, Cancel leaves the
// request alone. Each returns 0 after OK, -2 after Cancel and -1 when the
// dialog cannot be created (after "ERROR(%d) Cannot start dialog: %s").
#pragma once
#include <windows.h>

struct ImportJob;
struct ImportRequest;
struct ImportRecord;

// Import File Format, told whether the file is text (1) or binary (2);
// proposes the previous choice (the identified type the first time).
int IMP_AskFormat(ImportJob *job, ImportRequest *request, int text_flag);
int IMP_AskBinaryMatrix(ImportJob *job, ImportRequest *request);
int IMP_AskBinaryColumns(ImportJob *job, ImportRequest *request);
int IMP_AskTextMatrix(ImportJob *job, ImportRequest *request);
int IMP_AskTextColumns(ImportJob *job, ImportRequest *request);
// Multiple Records: the selected flags of the table are set for the chosen
// records (request is not read).
int IMP_AskRecords(ImportJob *job, ImportRequest *request, ImportRecord *records, int count, const char *title);
int IMP_AskSlices(ImportJob *job, ImportRequest *request);
// View File of path with text (null: the head of the file); the dialog's
// result.
int IMP_ViewFile(HWND owner, ImportJob *job, const char *path, const char *text);
// The hex dump of the job's file in View File.
void IMP_HexView(HWND owner, ImportJob *job);
