// ClipTables: the formats, sources and targets that Copy As and Paste As
// know, and which of them each window kind offers.
//
// Copy As lists sources (what to copy) and, for the chosen source, the
// clipboard formats it can take; Paste As lists the clipboard's formats
// and, for the chosen format, the targets it can go to. Each pair of
// choices maps to one action (CLIP_CopyAction, CLIP_PasteAction).
#pragma once

// The clipboard formats by their system numbers.
enum { CLIP_CF_TEXT = 1, CLIP_CF_BITMAP = 2, CLIP_CF_METAFILEPICT = 3, CLIP_CF_PALETTE = 9 };

// The sources of Copy As.
enum ClipCopySource {
    COPY_PLOT = 1,
    COPY_TOP_OVERLAY = 2,
    COPY_COLOR_TABLE = 3,
    COPY_SELECTION = 4,
    COPY_SELECTION_SCALES = 6,
    COPY_NOTEBOOK = 8,
    COPY_PLOT_OVERLAYS = 9,
};
// The targets of Paste As.
enum ClipPasteTarget {
    PASTE_MODIFY_DATASET = 1,
    PASTE_OVERLAY = 2,
    PASTE_NEW_DATASET = 3,
    PASTE_TEXT = 4,
    PASTE_COLOR_TABLE = 5,
};
// What a pair of choices does.
enum ClipAction {
    CLIP_ACT_NONE = 0,
    CLIP_ACT_COPY_BITMAP,            // the plot as a bitmap
    CLIP_ACT_COPY_BITMAP_OVERLAYS,   // the plot with its overlays as a bitmap
    CLIP_ACT_COPY_METAFILE,          // the plot as a picture
    CLIP_ACT_COPY_TOP_OVERLAY,       // the last overlay's picture
    CLIP_ACT_COPY_PALETTE,           // the colour table as a palette
    CLIP_ACT_COPY_TEXT,              // the selection as text
    CLIP_ACT_COPY_TEXT_SCALES,       // the selection with its scales
    CLIP_ACT_COPY_NOTEBOOK,          // the notebook's own Copy
    CLIP_ACT_PASTE_TEXT,             // text into the window's dataset
    CLIP_ACT_PASTE_BITMAP_OVERLAY,   // a bitmap as an overlay
    CLIP_ACT_PASTE_METAFILE_OVERLAY, // a picture as an overlay
    CLIP_ACT_PASTE_TEXT_DATASET,     // text as a new dataset
    CLIP_ACT_PASTE_BITMAP_DATASET,   // a bitmap as a new dataset
    CLIP_ACT_PASTE_NOTEBOOK,         // the notebook's own Paste
    CLIP_ACT_PASTE_PALETTE,          // a palette as a colour table
};

enum { CLIP_LIST_MAX = 8 };

// The list name of a clipboard format ("Bitmap", "Picture", "Palette",
// "Text"); "" for a format not listed.
const char *CLIP_FormatName(int format);
// The format of a list name; 0 for a name not listed.
int CLIP_FormatCode(const char *name);
// The same lookups for Copy As sources and Paste As targets.
const char *CLIP_SourceName(int source);
int CLIP_SourceCode(const char *name);
const char *CLIP_TargetName(int target);
int CLIP_TargetCode(const char *name);

// The sources Copy As offers for a window of that kind (PlanKind) with or
// without overlays, into out; their count.
int CLIP_CopySources(int kind, int has_overlays, int out[CLIP_LIST_MAX]);
// The formats a Copy As source can take; their count (0 for an unknown one).
int CLIP_CopyFormats(int source, int out[CLIP_LIST_MAX]);
// The targets Paste As offers for a format, for a window of that kind (0:
// no window); their count.
int CLIP_PasteTargets(int format, int kind, int out[CLIP_LIST_MAX]);

// The action of a Copy As source and format, or of a Paste As target and
// format; CLIP_ACT_NONE for a pair the tables do not hold.
int CLIP_CopyAction(int source, int format);
int CLIP_PasteAction(int target, int format);
