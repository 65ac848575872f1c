// MacFile: the file built-ins of the macro language that velplot3 runs
// (open, getnthfilename, getfilecount, prompt, exechdfmacro), registered
// with the built-in dispatcher by code.
#pragma once

struct MacroNode;

// open(file), built-in 808: file made absolute against file_directory and
// opened with FILE_Open; an empty name shows the Open dialog over the frame
// instead. user_interactive has its old value afterwards (a project file's
// startup record turns it off). Sets no status: the open routine has shown
// its own boxes.
void MAC_Open(MacroNode *node, const char *file);
// getnthfilename(n), 811: the name of the n-th plain file (from 1) of
// file_directory as the node's string. -117 when there is none (n < 1
// too), -119 when the folder cannot be listed.
void MAC_GetNthFileName(MacroNode *node, int n);
// getfilecount(), 812: the number of plain files of file_directory; 0
// with -119 when the folder cannot be listed.
void MAC_GetFileCount(MacroNode *node);
// prompt(text, default), 825: the one-line prompt over the frame (the
// default is the answer outside interactive mode). The answer (at most 255
// characters) becomes the node's string. -200 when the node is not a
// string, -101 cancelled, -102 no memory.
void MAC_Prompt(MacroNode *node, const char *text, const char *default_text);
// exechdfmacro(name, file), 828: runs the macro stored under name (a
// tag-8005 element) in the HDF file. -105 when the file holds no such
// macro; the status of the macro's own run is not passed on (its failing
// line has shown its box).
void MAC_ExecHdfMacro(MacroNode *node, const char *name, const char *file);

// Registers the workers (Builtin_SetWorker) and the macro message boxes;
// safe to call again.
void MacFile_Register(void);
