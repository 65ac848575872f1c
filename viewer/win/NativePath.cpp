#include "NativePath.h"

#include <vector>

#include "common.h"

#include <windows.h>

namespace mirel {

std::string UnixPath(const std::string &path)
{
    typedef char *(CDECL * UnixNameFn)(LPCWSTR);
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
    HeapFree(GetProcessHeap(), 0, unix);
    return out;
}

void InstallNativePath() { SetNativePathHook(&UnixPath); }

}  // namespace mirel
