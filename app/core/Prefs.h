// Prefs: the program defaults of every setting, and the preferences file.
//
// All settings are symbols of the program table (core/Sym.h); this module
// gives them their defaults in one fixed sequence.
#pragma once

// Screen figures some defaults derive from (full-screen client width and
// height); the Win32 start-up sets them before Sym_Init. 1024 x 768 until set.
void Prefs_SetScreenMetrics(int fullscreen_width, int fullscreen_height);
// Assigns every program default to the program table (numbers as their
// "%d" / "%g" text, booleans as "true"/"false").
void Prefs_SetDefaults(void);
// Runs the preferences file of the program directory; 0 when it ran cleanly
// (or none was read), else the failing macro status.
int Prefs_Load(void);
