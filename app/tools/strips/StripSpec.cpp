#include "tools/strips/StripSpec.h"

#include "res/resource.h"

// Buttons: a push or toggle button of one command, and a matrix.
#define PUSH(gap, cmd, img) {SBK_PUSH, gap, 1, {cmd}, {img}, 0}
#define TOGGLE(gap, cmd, img, dis) {SBK_TOGGLE, gap, 1, {cmd}, {img}, dis}

static const StripSpec kStrips[] = {
    {4, "sel", 0, {}, 1, {TOGGLE(16, IDM_SHOWSELECTION, 32640, 0)}, 0, 0},
    {5, "iscale", 2,
     {{{{SCK_READOUT, 0, "Selection Min:"}, {SCK_READOUT, 0, "Max:"}}},
      {{{SCK_FLOAT, 356, "Data Min:"}, {SCK_FLOAT, 357, "Max:"}}}},
     4,
     {TOGGLE(16, IDM_SHOWSELECTION, 32640, 0), PUSH(16, IDM_RESETMINMAX, 32683),
      PUSH(4, IDM_OUTLIERCOLORS, 32685), PUSH(4, IDM_UPDATEALL, 32684)},
     1, 0},
    {9, "isize", 2,
     {{{{SCK_INT, 352, "Left Margin:"}, {SCK_INT, 353, "Top Margin:"}}},
      {{{SCK_INT, 354, "Image Size H:"}, {SCK_INT, 355, "V:"}}}},
     3,
     {PUSH(16, IDM_FITTOWINDOW, 32654), PUSH(4, IDM_IMAGESIZEDLG, 32655), PUSH(4, IDM_FIXASPECT, 32673)},
     0, 0},
    {10, "axes", 0, {}, 6,
     {TOGGLE(16, IDM_SHOWAXES, 32656, 0), PUSH(16, IDM_ROWAXIS, 32657), PUSH(4, IDM_COLUMNAXIS, 32658),
      TOGGLE(16, IDM_COLORBAR, 32667, 32677), PUSH(4, IDM_COLORBARAXIS, 32660), PUSH(16, IDM_IMAGETITLE, 32661)},
     0, 0},
    {13, "overlay", 2,
     {{{{SCK_INT, 352, "Left Margin:"}, {SCK_INT, 353, "Top Margin:"}}},
      {{{SCK_INT, 354, "Overlay Size H:"}, {SCK_INT, 355, "V:"}}}},
     2, {PUSH(16, IDM_FITTOWINDOW, 32654), PUSH(4, IDM_FITOVERLAYS, 32679)}, 0, 0},
    {19, "ctab", 0, {}, 2,
     {PUSH(16, IDM_RESTORECOLORTABLE, 32688),
      {SBK_MATRIX, 16, 5,
       {IDM_FIDDLE_STRETCH, IDM_FIDDLE_ROTATE, IDM_FIDDLE_WHITE, IDM_FIDDLE_BLACK, IDM_FIDDLE_DRAG},
       {32689, 32694, 32691, 32692, 32693}, 0}},
     0, 0},
    {25, "contour", 2,
     {{{{SCK_READOUT, 0, "Data Value:"}, {}}}, {{{SCK_FLOAT, 367, "Dashes <"}, {}}}},
     4,
     {TOGGLE(32, IDM_CONTOURDASHES, 32646, 0), TOGGLE(4, IDM_CONTOURSMOOTH, 32707, 0),
      TOGGLE(4, IDM_CONTOURCOLOR, 32708, 0), PUSH(16, IDM_CONTOURLEVELS, 32709)},
     1, 0},
    {26, "labels", 1, {{{{SCK_EDITCOMBO, 0, "Format:"}, {}}}}, 1, {PUSH(16, IDM_CONTOURLABELFONT, 32710)}, 0, 1},
    {27, "range", 2,
     {{{{SCK_READOUT, 0, "Selection Min:"}, {SCK_READOUT, 0, "Max:"}}},
      {{{SCK_FLOAT, 356, "Data Min:"}, {SCK_FLOAT, 357, "Max:"}}}},
     3,
     {TOGGLE(16, IDM_SHOWSELECTION, 32640, 0), PUSH(16, IDM_RESETMINMAX, 32683), PUSH(4, IDM_UPDATEALL, 32684)},
     1, 0},
};

#undef PUSH
#undef TOGGLE

const StripSpec *StripSpec_Of(int slot)
{
    for (const StripSpec &s : kStrips)
        if (s.slot == slot)
            return &s;
    return nullptr;
}

const int *StripSpec_Slots(void)
{
    static int slots[sizeof kStrips / sizeof kStrips[0] + 1];
    if (!slots[0])
        for (unsigned i = 0; i < sizeof kStrips / sizeof kStrips[0]; ++i)
            slots[i] = kStrips[i].slot;
    return slots;
}

bool StripSpec_IsRaised(int slot)
{
    static const int raised[] = {4, 7, 10, 11, 12, 14, 15, 16, 18, 19, 20, 21, 23, 26};
    for (int r : raised)
        if (r == slot)
            return true;
    return false;
}
