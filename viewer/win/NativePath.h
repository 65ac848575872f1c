// NativePath: Windows-form program paths turned into Unix paths for the C
// library and native libraries (stdio, libpng), which under wine see the
// Unix file system.
#pragma once

#include <string>

namespace mirel {

// The Unix path of a program path (Z:\a\b -> /a/b); the path itself when
// wine cannot map it. Texts are UTF-8.
std::string UnixPath(const std::string &path);

// The program path of a Unix path (/a/b -> Z:\a\b); the path itself when
// wine cannot map it.
std::string WindowsPath(const std::string &unixPath);

// Installs UnixPath as the data side's native-path hook, so every file the
// portable code opens by a program path reaches the right file.
void InstallNativePath();

}  // namespace mirel
