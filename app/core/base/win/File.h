// File (Win32 half): the native-path converter and the overwrite question.
#pragma once
#include <windows.h>

#include <cstddef>

// Makes FILE_NativePath turn Windows paths into Unix paths
// (wine_get_unix_file_name) for the native libraries.
void FILE_InstallWin32PathConverter(void);

// -1 for a null path; 1 when no file of that name can be opened; otherwise
// asks "Overwrite existing file \"%s\"?" (caption "Confirmation", Yes/No):
// No gives 0; Yes without a buffer 1; Yes with a buffer: an old backup
// (FILE_BackupName) is deleted, the file is copied to it (FILE_ReplaceCopy:
// the file itself stays at its name, a link stays a link), the backup name
// is left in backup (backup_size bytes) and 1 is returned; a device or pipe
// gets no backup (backup empty, 1). When the backup cannot be made the
// file is left alone and 0 is returned after a "Pathname error" message.
int FILE_ConfirmOverwrite(HWND owner, const char *path, char *backup, size_t backup_size);
