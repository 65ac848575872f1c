// DlgSupport: the Technical Support System Information dialog (992) and
// its report file.
#pragma once
#include <windows.h>

#include <string>

// Runs the dialog owned by owner; a dialog that cannot start reports 65289.
void DlgSupport_RunDialog(HWND owner);
// "&Save...": asks for a file (the save dialog starts in
// file_savedirectory, else the program directory) and writes the report.
void DlgSupport_SaveReport(HWND dialog);
// The report of the dialog's fields as it is written to the file, with
// CR LF line ends.
std::string DlgSupport_FormatReport(HWND dialog);
// Writes the report to path (Windows form) in full before it replaces an
// existing file; 1 ok, 0 after "Unable to create configuration save file.".
int DlgSupport_WriteReport(HWND dialog, const char *path);
// The screen-mode line "W x H at B bits (N colors)" for the given device
// figures; N is 2 to the power of B, computed in 64 bits.
std::string DlgSupport_VideoMode(int width, int height, int bits);
// The build date "Mmm dd, yyyy" from the compiler's date.
std::string DlgSupport_BuildDate(const char *compiler_date);
