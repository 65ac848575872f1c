// MacSave: the save and saveas built-ins.
#pragma once

struct MacroNode;

// save(window, file), built-in 815: the window's dataset saved as a project
// file at file made absolute against file_savedirectory. -108 no such
// window, -112 the save failed.
void MAC_Save(MacroNode *node, const char *window, const char *file);
// saveas(window, file, type), 823: the window written as the type says (1
// project file; 2, 7 data set appended; 3 text; 4, 8 HDF image of the
// rendered window; 6 TIFF; 13 HDF image at the file's first image size; 14
// BMP; 15 placeable metafile; 16 raw floats; 17 the pixel buffer appended
// as HDF image; 18 the pixel buffer as TIFF; any other the Save As
// dialog). Types other than 7, 8, 13 and 17 first remove an existing
// file, after "OK to overwrite file: %s ?" when user_interactive. -108 no
// such window; -101 overwrite refused; -112 the file could not be removed,
// the writer failed or the dialog was cancelled.
void MAC_SaveAs(MacroNode *node, const char *window, const char *file, int type);

// Registers the workers (Builtin_SetWorker).
void MacSave_Register(void);
