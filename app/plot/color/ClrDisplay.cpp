#include "plot/color/ClrDisplay.h"

DisplayChoice CLR_ChooseDisplayMode(const DisplayCaps *caps)
{
    DisplayChoice c = {};
    c.usable_colors = 256;
    if (caps->bits_per_pixel > 8) {
        c.depth = caps->bits_per_pixel;
        c.preview = 1;
        return c;
    }
    // A palette screen of fewer than 8 bits has too few slots for the
    // window colours: it runs in black-and-white mode like a screen without
    // a palette.
    if (caps->bits_per_pixel != 8 || !caps->has_palette) {
        c.depth = 1;
        c.warn_black_white = 1;
        return c;
    }
    c.depth = 8;
    c.preview = 1;
    c.shared_palettes = 1;
    c.palette_size = caps->palette_size > 0 ? caps->palette_size : 256;
    if (c.palette_size > 256)
        c.palette_size = 256;
    c.first_slot = CLR_SLOT_FIRST;
    c.last_slot = CLR_SLOT_LAST;
    c.usable_colors = CLR_SLOT_COUNT;
    return c;
}

const char *CLR_BlackWhiteWarningFormat(void)
{
    return "%s has detected that your video\nadapter, as currently configured, does not\nsupport:\n\n"
           "     8 bit color (with palettes enabled).\n\nIf possible, please re-configure it\n"
           "for 8 bit color.\n\n%s will now start in a limited\n(black and white) mode.";
}

const char *CLR_Needs8BitFormat(void)
{
    return "This operation requires 8 bit color suport\nfrom your video adapter.  %s\nhas detected that your system is not\n"
           "configured in 8 bit mode.";
}
