// MacroWin: window names, the way macros, project files and the other
// subsystems address windows. A spreadsheet window is named after its
// dataset ("d"); a notebook "d.notebook"; a plot "d.contour2": the dataset
// name, a point, the kind word and its instance number. The window list is
// reached through the macro host (window_first / window_next /
// window_info / find_text_window).
#pragma once

struct Plan;

enum { MACRO_WINDOW_NAME_MAX = 256 };

// The kind word of a window kind: 2 "image", 4 "interpolated", 32 "line",
// 128 "vector", 256 "contour", 512 "surface", 4096 "histogram", 16
// "notebook", 64 "colorbar", any other "unknown" (1, the spreadsheet, has
// none and gives "").
const char *MacroWin_KindWord(int kind);
// The kind a word names, ignoring case: "image" and "simple" 2, ...,
// "text" and "" 1, "notebook" 16; 0 for a word that names no kind.
int MacroWin_KindFromWord(const char *word);

// Writes a window's name into out (MACRO_WINDOW_NAME_MAX bytes, cut to
// fit): the dataset name ("Unknown" for null); for kinds other than 1 a
// point and the kind word; with with_number, for kinds other than notebook
// and colorbar, the instance number. Returns out.
char *MacroWin_FormatName(char *out, const char *dataset_name, int kind, int instance,
                          int with_number);

// The window a name addresses: the part after the last point names the
// kind and (from its first digit) the instance number, the part before it
// the dataset (without a point the whole name is both). Among the windows
// of that kind on that dataset the one with that number, else the one with
// the highest number (the first found among equals); failing that the
// spreadsheet window of the dataset named by the whole name. Null when
// none. Only the first 255 characters of the name are read.
Plan *MacroWin_FindByName(const char *name);
