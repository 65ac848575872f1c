// DlgOpen: File > Open, the standard open-file dialog "Open Dataset" in the
// folder of file_directory; the chosen folder is stored back and the file
// handed to FILE_Open.
#pragma once
#include <windows.h>

#include <cstddef>

// Shows the dialog over owner. Cancel ends it; OK keeps the filter index
// for the next use, sets file_directory to the chosen file's folder and
// opens the file.
void DlgOpen_RunDialog(HWND owner);

// The dialog's first folder into out (size bytes): file_directory, with a
// backslash added to a bare drive ("C:" -> "C:\"); the program's folder
// when the variable does not exist.
void DlgOpen_InitialFolder(char *out, size_t size);
// The folder of a chosen path into out: the text before the file name
// (file_offset characters) without its final backslash.
void DlgOpen_FolderOf(const char *path, size_t file_offset, char *out, size_t size);
