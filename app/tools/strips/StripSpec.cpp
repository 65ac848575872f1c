/*
 * Describes the strips in one constant table and answers questions about it by slot number. Each
 * record is filled by position, with short macros for the button entries, so the values must
 * follow the field order of StripSpec. One lookup scans the table for a record, and another copies
 * the slot numbers into a zero-ended list on its first call. The raised slots stand in a list of
 * their own, so renumbering such a strip means changing both places. The pointers handed out refer
 * to static storage, which callers read and do not free.
 */
#include "tools/strips/StripSpec.h"

#include "res/resource.h"

// Buttons: a push or toggle button of one command, and a matrix.
#define PUSH(gap, cmd, img) {SBK_PUSH, gap, 1, {cmd}, {img}, 0}
// Takes the disabled picture as an argument, where 0 asks for the shared one. The
// IDM_SHOWSELECTION toggles pass 0, while both IDM_COLORBAR toggles pass 32677 and so carry a
// picture of their own.
#define TOGGLE(gap, cmd, img, dis) {SBK_TOGGLE, gap, 1, {cmd}, {img}, dis}
// A push button with its own disabled picture. One command can need either form: IDM_ROWAXIS uses
// PUSH in the axes strip and PUSHD with 32681 in the laxes strip, so the choice belongs to the
// strip.
#define PUSHD(gap, cmd, img, dis) {SBK_PUSH, gap, 1, {cmd}, {img}, dis}

// The counts before the columns and buttons must match the entries that follow, since unfilled
// entries are zero and nothing here checks them. The nine values that close a record run from
// label_lower to field_flags. In rowcol they are 1, 0, nullptr, 0, 0, 0, 16, 1, 0: lowered labels,
// common layout, no row label, default field width and start, no shift, readouts 16 characters
// wide, tight columns, no extra style bits. Slots 1 to 28 occur once each, and 0 must stay unused
// because it ends the slot list.
static const StripSpec kStrips[] = {
    {4, "sel", 0, {}, 1, {TOGGLE(16, IDM_SHOWSELECTION, 32640, 0)}, 0, 0, nullptr, 0, 0, 0, 0, 0, 0},
    {5, "iscale", 2,
     {{{{SCK_READOUT, 0, "Selection Min:"}, {SCK_READOUT, 0, "Max:"}}},
      {{{SCK_FLOAT, 356, "Data Min:"}, {SCK_FLOAT, 357, "Max:"}}}},
     4,
     {TOGGLE(16, IDM_SHOWSELECTION, 32640, 0), PUSH(16, IDM_RESETMINMAX, 32683),
      PUSH(4, IDM_OUTLIERCOLORS, 32685), PUSH(4, IDM_UPDATEALL, 32684)},
     1, 0, nullptr, 0, 0, 0, 0, 0, 0},
    {9, "isize", 2,
     {{{{SCK_INT, 352, "Left Margin:"}, {SCK_INT, 353, "Top Margin:"}}},
      {{{SCK_INT, 354, "Image Size H:"}, {SCK_INT, 355, "V:"}}}},
     3,
     {PUSH(16, IDM_FITTOWINDOW, 32654), PUSH(4, IDM_IMAGESIZEDLG, 32655), PUSH(4, IDM_FIXASPECT, 32673)},
     0, 0, nullptr, 0, 0, 0, 0, 0, 0},
    {10, "axes", 0, {}, 6,
     {TOGGLE(16, IDM_SHOWAXES, 32656, 0), PUSH(16, IDM_ROWAXIS, 32657), PUSH(4, IDM_COLUMNAXIS, 32658),
      TOGGLE(16, IDM_COLORBAR, 32667, 32677), PUSH(4, IDM_COLORBARAXIS, 32660), PUSH(16, IDM_IMAGETITLE, 32661)},
     0, 0, nullptr, 0, 0, 0, 0, 0, 0},
    {13, "overlay", 2,
     {{{{SCK_INT, 352, "Left Margin:"}, {SCK_INT, 353, "Top Margin:"}}},
      {{{SCK_INT, 354, "Overlay Size H:"}, {SCK_INT, 355, "V:"}}}},
     2, {PUSH(16, IDM_FITTOWINDOW, 32654), PUSH(4, IDM_FITOVERLAYS, 32679)}, 0, 0, nullptr, 0, 0, 0, 0, 0, 0},
    {19, "ctab", 0, {}, 2,
     {PUSH(16, IDM_RESTORECOLORTABLE, 32688),
      {SBK_MATRIX, 16, 5,
       {IDM_FIDDLE_STRETCH, IDM_FIDDLE_ROTATE, IDM_FIDDLE_WHITE, IDM_FIDDLE_BLACK, IDM_FIDDLE_DRAG},
       {32689, 32694, 32691, 32692, 32693}, 0}},
     0, 0, nullptr, 0, 0, 0, 0, 0, 0},
    {25, "contour", 2,
     {{{{SCK_READOUT, 0, "Data Value:"}, {}}}, {{{SCK_FLOAT, 367, "Dashes <"}, {}}}},
     4,
     {TOGGLE(32, IDM_CONTOURDASHES, 32646, 0), TOGGLE(4, IDM_CONTOURSMOOTH, 32707, 0),
      TOGGLE(4, IDM_CONTOURCOLOR, 32708, 0), PUSH(16, IDM_CONTOURLEVELS, 32709)},
     1, 0, nullptr, 0, 0, 0, 0, 0, 0},
    {7, "sparm", 3,
     {{{{}, {SCK_FLOAT, 361, "X"}}}, {{{}, {SCK_FLOAT, 362, "Y"}}}, {{{}, {SCK_FLOAT, 363, "Z"}}}},
     2,
     {PUSH(4, IDM_SURFACEPARAMS, 32653),
      {SBK_MATRIX, 16, 6,
       {IDM_SURF_WIREFRAME, IDM_SURF_BW, IDM_SURF_HIRESBW, IDM_SURF_COLOR, IDM_SURF_FRAMEDCOLOR, IDM_SURF_HIRESCOLOR},
       {32647, 32648, 32649, 32650, 32651, 32652}, 0}},
     0, STRIP_LAYOUT_FIELD_ROW, "Angle:", 30, 0, 0, 0, 0, 0},
    {8, "sscale", 1, {{{{SCK_FLOAT, 356, "Data Min:"}, {SCK_FLOAT, 357, "Max:"}}}}, 3,
     {PUSH(16, IDM_RESETMINMAX, 32683), PUSH(4, IDM_OUTLIERCOLORS, 32685), PUSH(4, IDM_UPDATEALL, 32684)}, 0, 0, nullptr, 0, 0, 0, 0, 0, 0},
    {11, "saxes", 0, {}, 8,
     {PUSH(16, IDM_ROWAXIS, 32657), PUSH(4, IDM_COLUMNAXIS, 32658), PUSH(4, IDM_DATAAXIS, 32659),
      TOGGLE(16, IDM_COLORBAR, 32667, 32677), PUSHD(4, IDM_COLORBARAXIS, 32660, 32676), PUSH(16, IDM_IMAGETITLE, 32661),
      PUSH(16, IDM_SURFACEDECOR, 32671),
      {SBK_MATRIX, 16, 5,
       {IDM_SURFAXIS_NONE, IDM_SURFAXIS_ORIGIN, IDM_SURFAXIS_LEFT, IDM_SURFAXIS_RIGHT, IDM_SURFAXIS_DOUBLE},
       {32662, 32663, 32664, 32665, 32666}, 0}},
     0, 0, nullptr, 0, 0, 0, 0, 0, 0},
    {12, "ssize", 3,
     {{{{}, {SCK_INT, 358, "X"}}}, {{{}, {SCK_INT, 359, "Y"}}}, {{{}, {SCK_INT, 360, "Z"}}}},
     3,
     {PUSH(4, IDM_SURFACESCALING, 32672), PUSH(4, IDM_FITTOWINDOW, 32654),
      {SBK_MATRIX, 16, 2, {IDM_MOVESURFACE, IDM_RESIZESURFACE}, {32669, 32670}, 0}},
     0, STRIP_LAYOUT_FIELD_ROW, "Size:", 30, 0, 0, 0, 0, 0},
    {14, "lsel", 0, {}, 3,
     {TOGGLE(16, IDM_SHOWSELECTION, 32640, 0), TOGGLE(16, IDM_LOCKSELECTION, 32641, 0),
      {SBK_MATRIX, 16, 2, {IDM_PLOTROW, IDM_PLOTCOLUMN}, {32642, 32643}, 0}},
     0, 0, nullptr, 0, 0, 0, 0, 0, 0},
    {15, "laxes", 0, {}, 5,
     {TOGGLE(16, IDM_SHOWAXES, 32656, 0), PUSH(16, IDM_DATAAXIS, 32659), PUSHD(4, IDM_ROWAXIS, 32657, 32681),
      PUSHD(4, IDM_COLUMNAXIS, 32658, 32682), PUSH(16, IDM_IMAGETITLE, 32661)},
     0, 0, nullptr, 0, 0, 0, 0, 0, 0},
    {16, "hist", 1, {{{{SCK_READOUT, 0, "Value:"}, {SCK_READOUT, 0, "Count:"}}}}, 1,
     {TOGGLE(16, IDM_COLORHISTOGRAM, 32686, 0)}, 1, 0, nullptr, 0, 0, 0, 0, 0, 0},
    {17, "hscale", 2,
     {{{{SCK_FLOAT, 356, "Data Min:"}, {SCK_FLOAT, 357, "Max:"}}},
      {{{SCK_READOUT, 0, "Low Outliers:"}, {SCK_READOUT, 0, "High:"}}}},
     3,
     {PUSH(16, IDM_RESETMINMAX, 32683), PUSH(4, IDM_OUTLIERCOLORS, 32685), PUSH(4, IDM_UPDATEALL, 32684)}, 0, 0, nullptr, 0, 0, 0, 0, 0, 0},
    {18, "haxes", 0, {}, 4,
     {TOGGLE(16, IDM_SHOWAXES, 32656, 0), PUSH(16, IDM_COUNTAXIS, 32695), PUSH(4, IDM_DATAAXIS, 32659),
      PUSH(16, IDM_IMAGETITLE, 32661)},
     0, 0, nullptr, 0, 0, 0, 0, 0, 0},
    {20, "sctab", 0, {}, 2,
     {PUSH(16, IDM_RESTORECOLORTABLE, 32688),
      {SBK_MATRIX, 16, 2, {IDM_FIDDLE_STRETCH, IDM_FIDDLE_ROTATE}, {32689, 32694}, 0}},
     0, 0, nullptr, 0, 0, 0, 0, 0, 0},
    {28, "psize", 2,
     {{{{SCK_INT, 352, "Left Margin:"}, {SCK_INT, 353, "Top Margin:"}}},
      {{{SCK_INT, 354, "Image Size H:"}, {SCK_INT, 355, "V:"}}}},
     1, {PUSH(16, IDM_FITTOWINDOW, 32654)}, 0, 0, nullptr, 0, 0, 0, 0, 0, 0},
    {1, "rowcol", 2,
     {{{{SCK_READOUT, 0, "Rows:"}, {SCK_READOUT, 0, "Cols:"}}}, {{{SCK_READOUT, 0, nullptr}, {SCK_READOUT, 0, nullptr}}}},
     0, {}, 1, 0, nullptr, 0, 0, 0, 16, 1, 0},
    {2, "value", 1, {{{{SCK_FLOAT, 364, "Data Value:"}, {}}}}, 0, {}, 0, 0, nullptr, 0, 0, 1, 0, 0,
     CCS_ALLOWNANINPUT | CCS_ALLOWBLANK},
    {3, "note", 1, {{{{SCK_COMBO, 0, "Datasets:"}, {SCK_COMBO, 0, "Scalars:"}}}}, 0, {}, 0, 0, nullptr, 75, 4, 0, 0, 0, 0},
    {6, "trange", 2,
     {{{{SCK_READOUT, 0, "Selection Min:"}, {SCK_READOUT, 0, "Max:"}}},
      {{{SCK_FLOAT, 356, "Data Min:"}, {SCK_FLOAT, 357, "Max:"}}}},
     3, {PUSH(16, IDM_DATASETMINMAX, 32645), PUSH(16, IDM_RESETMINMAX, 32683), PUSH(4, IDM_REPLOT, 32644)},
     1, 0, nullptr, 0, 0, 0, 0, 0, 0},
    {21, "vsel", 1, {{{{SCK_READOUT, 0, "Horizontal:"}, {SCK_COMBO, 0, "Vertical:"}}}}, 2,
     {TOGGLE(16, IDM_SHOWSELECTION, 32640, 0),
      {SBK_MATRIX, 16, 2, {IDM_VECT_HORIZONTAL, IDM_VECT_VERTICAL}, {32704, 32705}, 0}},
     0, STRIP_LAYOUT_VECTOR, nullptr, 75, 0, 0, 0, 0, 0},
    {22, "vscale", 1, {{{{SCK_FLOAT, 356, "Vector Min:"}, {SCK_FLOAT, 357, "Max:"}}}}, 2,
     {TOGGLE(16, IDM_SHOWSELECTION, 32640, 0), PUSH(4, IDM_RESETMINMAX, 32683)}, 0, 0, nullptr, 0, 0, 0, 0, 0, 0},
    {23, "vaxes", 0, {}, 4,
     {TOGGLE(16, IDM_SHOWAXES, 32656, 0), PUSH(16, IDM_ROWAXIS, 32657), PUSH(4, IDM_COLUMNAXIS, 32658),
      PUSH(16, IDM_IMAGETITLE, 32661)},
     0, 0, nullptr, 0, 0, 0, 0, 0, 0},
    {24, "arrow", 1, {{{{SCK_INT, 365, "# Across:"}, {SCK_FLOAT, 366, "Scale:"}}}}, 1,
     {{SBK_MATRIX, 16, 6,
       {IDM_ARROW_BLACKHEAD, IDM_ARROW_WHITEHEAD, IDM_ARROW_BLACKHEADSAME, IDM_ARROW_ROUNDHEAD, IDM_ARROW_WEDGE,
        IDM_ARROW_PLAIN},
       {32696, 32697, 32698, 32699, 32700, 32701}, 0}},
     0, 0, nullptr, 0, 0, 0, 0, 0, 0},
    {26, "labels", 1, {{{{SCK_EDITCOMBO, 0, "Format:"}, {}}}}, 1, {PUSH(16, IDM_CONTOURLABELFONT, 32710)}, 0, STRIP_LAYOUT_LABELS, nullptr, 0, 0, 0, 0, 0, 0},
    {27, "range", 2,
     {{{{SCK_READOUT, 0, "Selection Min:"}, {SCK_READOUT, 0, "Max:"}}},
      {{{SCK_FLOAT, 356, "Data Min:"}, {SCK_FLOAT, 357, "Max:"}}}},
     3,
     {TOGGLE(16, IDM_SHOWSELECTION, 32640, 0), PUSH(16, IDM_RESETMINMAX, 32683), PUSH(4, IDM_UPDATEALL, 32684)},
     1, 0, nullptr, 0, 0, 0, 0, 0, 0},
};

#undef PUSH
#undef TOGGLE
#undef PUSHD

const StripSpec *StripSpec_Of(int slot)
{
    // The table cannot be indexed by slot: it opens with 4, 5, 9, and slot 1 comes after slot 28.
    // Slots are unique, so the first match is the right one.
    for (const StripSpec &s : kStrips)
        if (s.slot == slot)
            return &s;
    // Reached for 0, 29 or any other number without a record, so callers must test the result
    // before reading it.
    return nullptr;
}

// Builds the list from kStrips itself, so a new record joins it without a second edit. Slots come
// in table order: 4, 5, 9 and so on, with 27 last.
const int *StripSpec_Slots(void)
{
    // One element more than there are records, 29 for 28 strips. Static storage starts as zeros
    // and the loop stops short of the last element, which therefore remains the end mark.
    static int slots[sizeof kStrips / sizeof kStrips[0] + 1];
    // The first element doubles as the filled mark. That works because the first record's slot is
    // 4; a slot of 0 there would refill the array on each call, and elsewhere would end the list
    // early.
    if (!slots[0])
        for (unsigned i = 0; i < sizeof kStrips / sizeof kStrips[0]; ++i)
            slots[i] = kStrips[i].slot;
    return slots;
}

bool StripSpec_IsRaised(int slot)
{
    // Kept apart from the records, so a new or renumbered strip that should stand higher must be
    // entered here too. The order does not matter to the search.
    static const int raised[] = {4, 7, 10, 11, 12, 14, 15, 16, 18, 19, 20, 21, 23, 26};
    for (int r : raised)
        if (r == slot)
            return true;
    return false;
}
