// ClipText: a dataset's selection as clipboard text, and clipboard text
// read back into values (the portable half of Copy and Paste of text).
//
// Copy: one line per row ending in CR LF, values separated by a tab, in the
// dataset's data format; with scales a first line of a tab and the selected
// columns' scale values, and each row led by its row-scale value and a tab.
// Paste: values separated by any mix of blanks and tabs; CR, LF or a pair
// of them ends a line; lines of nothing but blanks and tabs are no rows; a
// blank or tab directly before a line end adds an empty field; empty fields
// and fields that are no number read as 0, and so do the missing fields of
// a short row.
#pragma once
#include <cstddef>

struct Dataset;

// The text of d's selection (clipped to the dataset) in a new buffer the
// caller frees (free), its length in *length when given. tick, when given,
// is called once per row written. Null when the selection is empty or
// memory runs out.
char *CLIP_SelectionText(const Dataset *d, int with_scales, size_t *length, void (*tick)(void));

// The rows and columns (the largest field count) of text. Both are 0 for a
// text without values.
void CLIP_MeasureText(const char *text, int *rows, int *cols);

// Reads text into out (rows x cols, row-major), rows and cols as
// CLIP_MeasureText gives them.
void CLIP_ReadText(const char *text, float *out, int rows, int cols);

// The results of CLIP_PasteIntoDataset, with their texts beside them.
#define CLIP_PASTE_LIST(X)                                      \
    X(CLIP_PASTE_OK, 0, "")                                     \
    X(CLIP_PASTE_BAD_DATA, -1, "Error: Bad Paste Data")         \
    X(CLIP_PASTE_NO_ROOM, -2, "Error: Not enough room to paste.") \
    X(CLIP_PASTE_NO_MEMORY, -3, "Cannot malloc 0x%x bytes.")
enum ClipPasteStatus {
#define X(name, value, text) name = value,
    CLIP_PASTE_LIST(X)
#undef X
};
// The text of a status, "" for one not listed.
const char *CLIP_PasteText_Of(int status);

// Pastes text into d at the first row and column of its selection. The
// block is checked against the room in the dataset before anything is
// written: a text without values gives CLIP_PASTE_BAD_DATA, a block that
// does not fit (or a selection starting before row or column 0)
// CLIP_PASTE_NO_ROOM, and d is then unchanged. *rows and *cols (when
// given) receive the block's size.
int CLIP_PasteIntoDataset(Dataset *d, const char *text, int *rows, int *cols);
