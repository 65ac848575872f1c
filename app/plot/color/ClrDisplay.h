// ClrDisplay: the display-mode decision taken once at start-up.
//
// The screen's capabilities go in as a record, so the three outcomes are the
// same routine natively and under Wine: true colour above 8 bits per pixel;
// palette mode on a palette device (one shared palette whose slots 10-245
// carry the active window's colours and are animated); otherwise
// black-and-white mode, in which the colour commands are refused.
#pragma once

// What the screen's device context reports.
struct DisplayCaps {
    int bits_per_pixel;    // BITSPIXEL
    int has_palette;       // RASTERCAPS has RC_PALETTE
    int palette_size;      // SIZEPALETTE
};

// The decision.
struct DisplayChoice {
    int depth;             // DisplayDepth: 1, 8 or the bits per pixel above 8; 0 left unset
    int usable_colors;     // UsableColorCount: 236 palette mode, 256 true colour
    int preview;           // ColorPreviewEnabled
    int shared_palettes;   // 1: build the identity and shared palettes
    int palette_size;      // entries of the identity palette (palette devices)
    int first_slot, last_slot;   // usable palette slots (10 and 245)
    int warn_black_white;  // 1: show the black-and-white warning
};

enum { CLR_SLOT_FIRST = 10, CLR_SLOT_LAST = 245, CLR_SLOT_COUNT = 236 };

// Above 8 bits: true colour (depth = bits, 256 colours, preview). Exactly 8
// bits with a palette: palette mode (depth 8, shared palettes, preview, 236
// usable colours in slots 10-245). Otherwise, a palette screen of fewer bits
// included: black-and-white mode (depth 1) with the warning.
DisplayChoice CLR_ChooseDisplayMode(const DisplayCaps *caps);
// The warning text of black-and-white mode and of a refused colour command
// (both name the product word).
const char *CLR_BlackWhiteWarningFormat(void);
const char *CLR_Needs8BitFormat(void);
