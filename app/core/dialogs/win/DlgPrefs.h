// DlgPrefs: the two preference dialogs. Preferences Settings (1104) shows
// the preferences macro in an edit box, with Factory Defaults, Last Saved,
// Import of another installation's file and Save Settings; OK runs the
// box's text, Cancel runs the text it opened with. Display Preferences
// (1120) sets the initial size of new windows and the two number formats.
#pragma once
#include <windows.h>

// Display Preferences (command 7).
void DlgDisp_RunDialog(HWND owner);
// Preferences Settings (command 17).
void DlgPrefs_RunDialog(HWND owner);
// The "Import Preferences" open-file dialog; non-zero with the chosen path
// in out (MAX_PATH bytes).
int Prefs_ChooseImportFile(HWND owner, char *out);
// Whether a preferences file to import belongs to this product: its
// upper-cased path holds "VPL" or "VELT", or one of its first four lines
// (up to 128 characters each) holds the product word. 1 yes; 0 no, after
// "Cannot open file %s." or "This file is for another product."
// (caption "Information", stop icon).
int DlgPrefs_CheckProduct(const char *path, const char *product);
