// Display: the display mode chosen once at start-up.
//
// CLR_DetectDisplay (the colour module) sets both values from the screen;
// everything that makes bitmaps or colour maps reads them here. Before it
// runs DisplayDepth is 0 (no colour mode known: no bitmaps are made).
#pragma once

// 1 black-and-white mode; 8 palette mode; above 8 true-colour mode (the
// screen's bits per pixel); 0 not yet detected.
extern int DisplayDepth;
// Palette slots a window may use: 236 in palette mode, 256 in true colour.
extern int UsableColorCount;

inline bool DISP_IsPaletteMode() { return DisplayDepth == 8; }
inline bool DISP_IsTrueColor() { return DisplayDepth > 8; }
