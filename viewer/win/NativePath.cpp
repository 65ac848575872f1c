/*
 * Converts program paths between Windows and Unix form through two functions that wine adds to
 * kernel32.dll, found by name at run time. Where an export is absent, as on real Windows, or a
 * conversion fails, the input text comes back unchanged. InstallNativePath hands UnixPath to the
 * portable code as its path hook.
 */
#include "NativePath.h"

#include <vector>

#include "common.h"

#include <windows.h>

namespace mirel {

std::string UnixPath(const std::string &path)
{
    typedef char *(CDECL * UnixNameFn)(LPCWSTR);
    // Looked up once, on the first call; a null result is kept too.
    static UnixNameFn fn = reinterpret_cast<UnixNameFn>(
        reinterpret_cast<void *>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (!fn || path.empty())
        return path;
    int n = MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, nullptr, 0);
    if (n <= 0)
        return path;
    std::vector<WCHAR> wide(static_cast<size_t>(n));
    MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, wide.data(), n);
    char *unix = fn(wide.data());
    if (!unix)
        return path;
    std::string out(unix);
    // The export allocates from the process heap, so the text is copied before this.
    HeapFree(GetProcessHeap(), 0, unix);
    return out;
}

std::string WindowsPath(const std::string &unixPath)
{
    typedef WCHAR *(CDECL * DosNameFn)(const char *);
    static DosNameFn fn = reinterpret_cast<DosNameFn>(
        reinterpret_cast<void *>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_dos_file_name")));
    if (!fn || unixPath.empty())
        return unixPath;
    WCHAR *dos = fn(unixPath.c_str());
    if (!dos)
        return unixPath;
    int n = WideCharToMultiByte(CP_UTF8, 0, dos, -1, nullptr, 0, nullptr, nullptr);
    // n counts the closing null: Z:\a\b gives 7, so out gets 6.
    std::string out(n > 0 ? size_t(n - 1) : 0, '\0');
    if (n > 1)
        WideCharToMultiByte(CP_UTF8, 0, dos, -1, &out[0], n, nullptr, nullptr);
    HeapFree(GetProcessHeap(), 0, dos);
    return out;
}

void InstallNativePath() { SetNativePathHook(&UnixPath); }

}  // namespace mirel
