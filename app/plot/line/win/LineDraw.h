// LineDraw: opening and drawing a line graph window.
#pragma once
#include <windows.h>

struct Plan;

// A line graph window (kind 32) for source's dataset ("Creating line plot
// window"); the new Plan, or null.
Plan *Line_Create(Plan *source);
// Draws the curve into hdc with a solid pen of the line colour and width
// (the image area at the origin) and marks the dataset modified.
void Line_DrawCurve(Plan *plan, HDC hdc);
// Builds the points and draws them as polylines of at most 10000 points
// that share their end points; stops at the first failing call. Out of
// memory: message 65288 with the byte count, nothing drawn. 1 drawn, 0 not.
int Line_Polyline(Plan *plan, HDC hdc);
