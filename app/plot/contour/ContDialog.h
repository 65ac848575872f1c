// ContDialog: the computations of the Contour Levels dialog, apart from its
// controls: checking an edited levels text, the one-row level preview and
// applying an accepted text to the window.
#pragma once
#include <cstddef>
#include <cstdint>

struct Plan;

// Checks the items of text in turn. An empty item is removed by turning its
// comma into a blank (text is changed in place). Returns 1 when every item
// is valid; else 0 with the first invalid item at text + *bad_start,
// *bad_length characters long (its comma excluded).
int Cont_ValidateLevelText(char *text, size_t *bad_start, size_t *bad_length);

// Bytes of one preview row of width pixels: the row is kept one pixel
// wider, so that a level at the maximum (pixel width) stays inside it, and
// padded to 32 bits as a DIB row.
size_t Cont_PreviewRowBytes(int width);
// Clears the row (Cont_PreviewRowBytes(width) bytes) and sets, for every
// level value of every valid item of text (a; a and b; a, a + s, ... while
// not above b), the pixel x = trunc((value - min) width / (max - min)) when
// 0 <= x <= width, bits from the most significant one of each byte.
void Cont_PreviewRow(const char *text, float min, float max, int width, uint8_t *row);

// The display minimum or maximum as the dialog shows it: printed with the
// dataset's data format, leading blanks removed.
void Cont_RangeText(const Plan *plan, float value, char *out, size_t out_size);

// An accepted text (after OK): when it differs from the levels text and
// Cont_ParseLevels takes it, it becomes the levels text, the search runs for
// the new levels and the window is flagged for recompute; returns 1 then,
// else 0 with nothing changed.
int Cont_ApplyLevelText(Plan *plan, const char *text);

// The Contour Levels dialog is opened from the Contour tool, which stands
// below the contour window: the window side hands its dialog routine over
// at start-up.
void Cont_SetLevelsDialog(void (*run)(void *owner, Plan *plan));
// Runs the handed-over dialog over owner (a window) for plan; without one
// "Feature not implemented [DlgCont_RunDialog]."
void Cont_RunLevelsDialog(void *owner, Plan *plan);
