// MacFile: the file built-ins of the macro language that velplot3 runs
// (open; the others join as their writers are built), registered with the
// built-in dispatcher by code.
#pragma once

struct MacroNode;

// open(file), built-in 808: file made absolute against file_directory and
// opened with FILE_Open; an empty name shows the Open dialog over the frame
// instead. user_interactive has its old value afterwards (a project file's
// startup record turns it off). Sets no status: the open routine has shown
// its own boxes.
void MAC_Open(MacroNode *node, const char *file);

// Registers the workers (Builtin_SetWorker); safe to call again.
void MacFile_Register(void);
