// Print (Win32 half): the print job of a window and the page protocol the
// page routines use; the printer set-up record kept for the whole run.
//
// PRINT_Window asks the print dialog for a printer context, shows the
// modeless "Now Printing" dialog with the frame disabled, starts a document
// named after the window title and hands the context to the window's page
// routine (PRINT_Tiles for plots, the spreadsheet's and notebook's own).
// A page routine calls PRINT_SetPageTotal once, then per page
// PRINT_StartPage (which draws the header and footer) and PRINT_EndPage.
#pragma once
#include <windows.h>

struct Plan;

// Prints the window through page_routine(printer, window). Nothing is
// printed when the print dialog is cancelled or fails; a document that
// cannot start says "PRINT_Window could not StartDoc.".
void PRINT_Window(Plan *plan, int (*page_routine)(HDC printer, Plan *plan));
// The pages of the job (&P, and the "Now Printing" page text).
void PRINT_SetPageTotal(int pages);
// Counts the page and, unless the print dialog's page range leaves it out,
// starts it and draws the header (when the window font fits in the top
// margin) and the footer (when it fits below the printable bottom), with
// print_pageheaderleft/-right and print_pagefooterleft/-right expanded.
// -1 when the job was cancelled, 0 for a page outside the range (counted,
// not printed), 1 when the page was started. Outside a job (a page routine
// drawing on some other context) the page is counted and 1 returned.
int PRINT_StartPage(Plan *plan, int top, int left, int bottom, int right, int page_height);
// 0 when the job was cancelled, else ends the page and returns 1.
int PRINT_EndPage(void);
// The header or footer text with its &-codes replaced for the window and
// the current page, in a buffer of the print module.
const char *PRINT_ExpandHeader(Plan *plan, const char *text);
// The "Now Printing" page text, "Page %d of %d..." with the pages started
// and the total (empty before the first page), into the dialog's control
// 1058, redrawn at once.
void PRINT_ShowPageText(HWND dialog);
// The job's abort procedure: dispatches waiting messages (the "Now
// Printing" dialog's as dialog messages) until the queue is empty; FALSE
// once the job was cancelled.
BOOL CALLBACK PRINT_AbortProc(HDC printer, int code);

// The print dialog on the run's PRINTDLG record (made on first use, freed
// at exit): with want_dc it returns a printer context in the record. The
// dialog's result (non-zero for OK); 0 for Cancel or after "DlgPrnt_RunDialog:
// PrintDlg error %x".
int DlgPrnt_RunDialog(HWND owner, int want_dc);
// The printer context the print dialog chose, null when none.
HDC PRINT_GetPrinterDC(HWND owner);
// The Page Setup dialog (1072): margins, header and footer texts, crop
// marks, stored on OK.
void DlgPage_RunDialog(HWND owner);
