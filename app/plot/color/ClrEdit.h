// ClrEdit: the edits of a window's colour table and the colour searches of
// picture export.
//
// The Fiddle and Contour tools edit private 768-byte copies of a window's
// table (red, green, blue per entry) within the window's colour range, lo =
// first_index to hi = last_index, and store the result back. Edits that
// paint entries are slot-aware: with more indexes in use than palette slots,
// every index that shares the painted index's slot (PlanColors.map) is
// painted too. Entries outside the range never change.
#pragma once
#include <cstdint>

struct Plan;

// Shift and stretch of the range by the pointer position (x, y) in a client
// area of width w and height h: sideways the table slides through the range,
// in the lower half it is compressed, in the upper half stretched. The
// pointer is clamped into the client area, and the factors are clamped
// before they divide, so a pointer on the range's edge or a range of one
// entry gives finite entries. src and dst may be the same only when they do
// not overlap partially (equal or disjoint).
void CLR_FiddleRange(int lo, int hi, int w, int h, int x, int y, const uint8_t *src, uint8_t *dst);
// Rotates entries lo..hi of the range by n places (entry i moves to
// lo + (i - lo + n) mod size); n is first reduced as n mod 256 keeping its
// sign; n = 0 copies the whole table.
void CLR_RotateRange(int lo, int hi, int n, const uint8_t *src, uint8_t *dst);
// CLR_RotateRange over plan's colour range.
void CLR_RotateTable(const Plan *plan, int n, const uint8_t *src, uint8_t *dst);
// Copies src to dst (when they differ), then for each index i from
// min(a, b) to max(a, b) inside the range gives every index j of the range
// whose slot equals i's the colour src[entry].
void CLR_PaintRange(const Plan *plan, const uint8_t *src, uint8_t *dst, int a, int b, int entry);
// For each index i from min(a, b) to max(a, b) inside the range copies
// src[j] to dst[j] for every j of the range that shares i's slot.
void CLR_CopyRange(const Plan *plan, const uint8_t *src, uint8_t *dst, int a, int b);

// The export palette's forced ends: the darkest entry (by R + G + B) is made
// black when it is not and the brightest white when it is not, in out (768
// bytes, a copy of rgb with those two entries changed). *darkest and
// *brightest get their indexes (-1 when none was chosen).
void CLR_ExportColors(const uint8_t *rgb, uint8_t *out, int *darkest, int *brightest);
// Replaces each of count colours (quads of blue, green, red, reserved) by the
// table entry nearest to it in red, green and blue (the first of equally
// near entries; the search stops at an exact match); the reserved byte is
// kept.
void CLR_SnapQuads(const uint8_t *rgb, uint8_t *quads, int count);
