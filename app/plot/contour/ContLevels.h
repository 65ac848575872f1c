// ContLevels: the levels text of a contour window and its level list.
//
// The levels text is a list of items separated by commas, blanks around
// items ignored:
//   a            one level a
//   a : b        two levels a and b (b not below a)
//   a : b @ s    a, a + s, a + 2s, ... up to b (s above 0, at most 100 steps)
//   auto         (the whole text, any case) automatic levels
// An item is cut at its first ':' and its first '@'. A step of 0 is refused
// (it names no finite series), and so is a series whose step count is not a
// number (infinite ends).
#pragma once
#include <cstddef>

struct Plan;
struct ContourState;

enum { CONT_ITEM_MAX_STEPS = 100 };

// 1 and the item's type (1 one value, 2 two, 3 a series) and numbers, or 0
// for an invalid item; the outputs are written only on success.
int Cont_ParseLevelItem(const char *text, size_t length, int *type, float *a, float *b, float *s);
// Skips white space; 0 at the end of the text; else 1 with the item from
// *start up to the next comma or the end (length excludes the comma) and
// *rest past the comma (or at the end).
int Cont_NextLevelItem(const char *text, const char **start, size_t *length, const char **rest);
// Writes the item of type with the printf format (one float conversion)
// into out (out_size bytes): a; "a : b"; "a : b @ s"; then every white-space
// character removed.
void Cont_FormatLevelItem(char *out, size_t out_size, const char *format, int type, float a, float b, float s);
// Calls add(ctx, value) for each value of a valid item: a; a and b; a, a+s,
// ... while not above b (at most CONT_ITEM_MAX_STEPS + 1 values).
void Cont_ItemValues(int type, float a, float b, float s, void (*add)(void *ctx, float value), void *ctx);
// True when text is "auto" ignoring case, leading blanks and trailing white space.
bool Cont_IsAutoText(const char *text);

// The automatic specification for n levels (at least 1) over [min, max]
// into out (out_size bytes); returns the number of ticks it spans (0 when
// the range is not finite; out is then empty).
int Cont_DefaultLevelSpec(float min, float max, int n, char *out, size_t out_size);
// Frees all levels, lines and labels, writes the default specification into
// the levels text and makes its levels: from the first upward by the step
// while below the display maximum and fewer than the ticks; the level count
// and the automatic level count become the number made.
void Cont_SetDefaultLevels(Plan *plan);

// A value outside the window's display range, or NaN, is ignored; an
// existing level of exactly this value loses its delete flag; otherwise a
// new pending level goes to the head. 0, or -1 when no memory (reported).
int Cont_AddLevelValue(Plan *plan, float value);
// All or nothing: 0, changing nothing, when an item is invalid; else every
// level is flagged, the items' values added, the levels still flagged
// deleted with their lines and labels, and 1. Does not touch the text.
int Cont_ParseLevels(Plan *plan, const char *text);
// 1 when an item of the levels text (a single number) spells value as the
// dataset's data format prints it.
int Cont_HasLevelText(const Plan *plan, float value);
// Appends value (printed with the data format) to the levels text, after
// ", " when the text holds any non-blank character; squeezes out white
// space when it would not fit; "Insufficient space in string." and 0 when
// it still would not. 0 too when the value is already written. With add
// the value is added to the level list, with search the search runs. 1.
int Cont_AddLevel(Plan *plan, float value, int add, int search);

void Cont_FreeLevels(ContourState *cs);
void Cont_FlagAllLevels(ContourState *cs);
void Cont_DeleteFlaggedLevels(ContourState *cs);
void Cont_ClearPending(ContourState *cs);
// Every line or label whose level equals value exactly.
void Cont_RemoveLinesOfLevel(ContourState *cs, float value);
void Cont_RemoveLabelsOfLevel(ContourState *cs, float value);
void Cont_FreeLines(ContourState *cs);
void Cont_FreeLabels(ContourState *cs);
