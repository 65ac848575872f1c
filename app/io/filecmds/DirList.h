// DirList: the plain files of a folder, in the order the file system lists
// them (directories skipped), for the getnthfilename and getfilecount
// built-ins. Folders are in Windows form and reach the file system through
// FILE_NativePath.
#pragma once
#include <string>

// The name (without folder) of the n-th plain file, counted from 1, into
// *name. 0 found; 1 there is no n-th file (also for n < 1); -1 the folder
// cannot be listed.
int DIR_NthPlainFile(const char *folder, int n, std::string *name);
// The number of plain files into *count. 0, or -1 (count 0) when the folder
// cannot be listed.
int DIR_CountPlainFiles(const char *folder, int *count);
