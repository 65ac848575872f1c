// File (Win32 half): Windows paths to native paths, and the overwrite
// question with its backup.
#include "core/base/File.h"
#include "core/base/Replace.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "core/feedback/MSG.h"
#include "core/base/win/File.h"
#include "core/feedback/win/MSG.h"

// wine_get_unix_file_name is exported by kernel32 under wine; it returns a
// heap string (HeapFree on the process heap) or null.
typedef char *(CDECL *UnixNameProc)(const WCHAR *dos_path);

static int to_unix(const char *path, char *out, size_t out_size)
{
    static UnixNameProc proc = reinterpret_cast<UnixNameProc>(
        reinterpret_cast<void *>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (!proc) {
        // Not under wine: the path is already what the C library opens.
        size_t len = std::strlen(path);
        if (len >= out_size)
            return 0;
        std::memcpy(out, path, len + 1);
        return 1;
    }
    int wide_len = MultiByteToWideChar(CP_ACP, 0, path, -1, nullptr, 0);
    if (wide_len <= 0 || wide_len > 32768)
        return 0;
    WCHAR *wide = static_cast<WCHAR *>(HeapAlloc(GetProcessHeap(), 0, static_cast<SIZE_T>(wide_len) * sizeof(WCHAR)));
    if (!wide)
        return 0;
    MultiByteToWideChar(CP_ACP, 0, path, -1, wide, wide_len);
    char *unix_path = proc(wide);
    HeapFree(GetProcessHeap(), 0, wide);
    if (!unix_path)
        return 0;
    size_t len = std::strlen(unix_path);
    int ok = len < out_size;
    if (ok)
        std::memcpy(out, unix_path, len + 1);
    HeapFree(GetProcessHeap(), 0, unix_path);
    return ok;
}

void FILE_InstallWin32PathConverter(void) { FILE_SetPathConverter(to_unix); }

int FILE_ConfirmOverwrite(HWND owner, const char *path, char *backup, size_t backup_size)
{
    if (!path)
        return -1;
    HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return 1;
    CloseHandle(h);
    char question[600];
    std::snprintf(question, sizeof question, "Overwrite existing file \"%s\"?", path);
    if (MSG_Box(owner, question, "Confirmation", MB_ICONQUESTION | MB_YESNO) != IDYES)
        return 0;
    if (!backup)
        return 1;
    char name[MAX_PATH * 2];
    if (!FILE_BackupName(path, name, sizeof name) || std::strlen(name) >= backup_size) {
        MSG_SystemError(0, IDS_PATHNAME, path);
        return 0;
    }
    // Without its backup the old file would be lost if the new write
    // failed. The backup is a copy: the file stays at its name (a link stays
    // a link, its target keeps its mode) for the caller to overwrite; a
    // device or pipe has nothing to keep and gets no backup.
    char native[MAX_PATH * 4], native_backup[MAX_PATH * 4];
    if (!FILE_NativePath(path, native, sizeof native) || !FILE_NativePath(name, native_backup, sizeof native_backup)) {
        MSG_SystemError(0, IDS_PATHNAME, path);
        return 0;
    }
    if (!FILE_IsRegular(native)) {
        backup[0] = 0;
        return 1;
    }
    DeleteFileA(name);
    if (FILE_ReplaceCopy(native, native_backup) != 0) {
        MSG_SystemError(GetLastError(), IDS_PATHNAME, name);
        return 0;
    }
    std::memcpy(backup, name, std::strlen(name) + 1);
    return 1;
}
