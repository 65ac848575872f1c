// Overlay: the overlay list of a plot window.
//
// Overlays are metafile pictures laid over the plot, drawn in list order
// (the last is on top), all stretched to the window's one overlay
// rectangle. The first overlay added sets that rectangle to the image
// rectangle; removing the last one sets it to zeros. Each node owns a copy
// of its metafile.
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <vector>

struct Plan;

struct Overlay {
    LONG mapping, xext, yext;   // the picture record (extents 0 for pictures the program makes)
    HMETAFILE metafile;         // owned memory metafile
    int reference;              // element of the last project save, 0 until then, -1 when its write failed
    Overlay *next;
};

// Appends a copy of the picture (the caller keeps its metafile). The new
// node, or null (reported) when memory or the copy fails.
Overlay *Overlay_Add(Plan *plan, const METAFILEPICT *picture);
void Overlay_RemoveLast(Plan *plan);
void Overlay_RemoveAll(Plan *plan);
// Draws every overlay into target: clipped to the overlay rectangle less
// the scroll position, or while printing placed at the tile's overlay
// origin and clipped to the printable area as well.
void Overlay_DrawAll(Plan *plan, HDC target);
// The element bytes (picture record, then the metafile bits) of an overlay;
// empty when the bits cannot be read.
std::vector<uint8_t> Overlay_Record(const Overlay *o);
// Adds the overlay stored in an element. Null when the element is too short
// or holds no metafile, or the metafile cannot be made.
Overlay *Overlay_LoadHdf(Plan *plan, const uint8_t *bytes, size_t length);
int Overlay_Count(const Plan *plan);

// Fills the eight grab handles of r with the black brush.
void DrawHandles(const RECT *r, HDC dc);
// A black frame 1 pixel outside r (less the scroll position) with its
// handles, drawn straight into the window.
void DrawHandleFrame(Plan *plan, const RECT *r);
