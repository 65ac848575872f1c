/*
 * Carries a dataset's text between the portable text code and CF_TEXT, adding the memory blocks,
 * progress display and messages that Windows needs. Copying builds the whole text before the
 * clipboard is opened; pasting takes a private copy and closes the clipboard before parsing it. A
 * paste fills the window's dataset at its selection or, without one, creates a dataset sized to
 * the text. The copy and paste functions return 0 for success and -1 for failure, unlike the
 * picture functions with their 1 and 0.
 */
#include "io/clip/win/ClipTextWin.h"

#include <cstdlib>
#include <cstring>

#include "core/feedback/MSG.h"
#include "core/feedback/PROG.h"
#include "core/model/Dataset.h"
#include "core/model/Plan.h"
#include "io/clip/ClipText.h"

#include <windows.h>

// Fits PROG_Tick to the argument-free callback that CLIP_SelectionText calls after each row.
static void tick(void) { PROG_Tick(1); }

int VW_CopyFloat(Plan *plan, int with_scales)
{
    Dataset *d = plan ? plan->dataset : nullptr;
    if (!d)
        return -1;
    ProgressRecord record, *old = PROG_Push(&record, 0, "Copying text to clipboard...");
    int rows = d->sel_last_row - d->sel_first_row + 1;
    // Rows 3 to 7 give a range of 5; an empty selection would give 0 or less, so the range is held
    // at 1 or more.
    PROG_SetRange(0, 100, rows > 0 ? rows : 1);
    size_t length = 0;
    char *text = CLIP_SelectionText(d, with_scales, &length, tick);
    PROG_Pop(old);
    if (!text) {
        MSG_SystemError(0, IDS_NOMALLOC, static_cast<unsigned>(length + 1));
        return -1;
    }
    // The length leaves out the terminating zero, which CF_TEXT requires, hence the extra byte
    // here and in the copy.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, length + 1);
    char *p = block ? static_cast<char *>(GlobalLock(block)) : nullptr;
    if (!p) {
        if (block)
            GlobalFree(block);
        std::free(text);
        MSG_SystemError(0, IDS_NOMALLOC, static_cast<unsigned>(length + 1));
        return -1;
    }
    std::memcpy(p, text, length + 1);
    GlobalUnlock(block);
    std::free(text);
    bool put = false;
    if (OpenClipboard(plan->window)) {
        put = EmptyClipboard() && SetClipboardData(CF_TEXT, block) != nullptr;
        CloseClipboard();
    }
    if (!put) {
        // The system did not take the block, so it is freed here; after a successful hand-over it
        // must not be touched.
        GlobalFree(block);
        MSG_SystemError(MSG_LastError(), IDS_NOCOPY);
        return -1;
    }
    return 0;
}

// The clipboard's text in a new buffer (free), null when there is none.
static char *clipboard_text(HWND owner)
{
    if (!IsClipboardFormatAvailable(CF_TEXT))
        return nullptr;
    if (!OpenClipboard(owner)) {
        MSG_SystemError(MSG_LastError(), MSG_LITERAL, "Cannot OpenClipboard");
        return nullptr;
    }
    char *copy = nullptr;
    HANDLE h = GetClipboardData(CF_TEXT);
    const char *p = h ? static_cast<const char *>(GlobalLock(h)) : nullptr;
    if (p) {
        // The block may lack a terminator: read no further than its size.
        size_t size = GlobalSize(h), n = 0;
        while (n < size && p[n])
            ++n;
        copy = static_cast<char *>(std::malloc(n + 1));
        if (copy) {
            std::memcpy(copy, p, n);
            copy[n] = 0;
        } else {
            MSG_SystemError(0, IDS_NOMALLOC, static_cast<unsigned>(n + 1));
        }
        GlobalUnlock(h);
    }
    CloseClipboard();
    return copy;
}

int CLIP_PasteText(Plan *plan)
{
    HWND owner = plan ? plan->window : nullptr;
    char *text = clipboard_text(owner);
    if (!text)
        return -1;
    int result = -1, rows = 0, cols = 0;
    if (plan && plan->dataset) {
        int status = CLIP_PasteIntoDataset(plan->dataset, text, &rows, &cols);
        if (status == CLIP_PASTE_OK) {
            plan->dataset->modified = 1;
            Text_OnDatasetChanged(4, plan);
            result = 0;
        } else if (status == CLIP_PASTE_NO_MEMORY) {
            // CLIP_PasteIntoDataset sets rows and cols before it allocates, so the size can be
            // reported here: 1000 rows of 20 columns are 80000 bytes.
            MSG_SystemError(0, IDS_NOMALLOC, static_cast<unsigned>(sizeof(float) * rows * cols));
        } else {
            MSG_Warning(CLIP_PasteText_Of(status), owner);
        }
    } else {
        CLIP_MeasureText(text, &rows, &cols);
        char name[256];
        Dataset *d = nullptr;
        // Mind the argument order: new_dataset takes columns first, CLIP_ReadText rows first. The
        // text is measured beforehand so that the values array has exactly the room the reader
        // fills.
        if (rows == 0 || cols == 0)
            MSG_Warning(CLIP_PasteText_Of(CLIP_PASTE_BAD_DATA), owner);
        else if (unique_dataset_name(name, "Untitled", "") && (d = new_dataset(name, cols, rows)) != nullptr) {
            for (int c = 0; c < cols; ++c)
                d->col_scale[c] = static_cast<float>(c);
            for (int r = 0; r < rows; ++r)
                d->row_scale[r] = static_cast<float>(r);
            CLIP_ReadText(text, d->values, rows, cols);
            RangeMinMax(d->values, static_cast<size_t>(rows) * cols, &d->data_max, &d->data_min);
            d->display_max = d->data_max;
            d->display_min = d->data_min;
            d->modified = 1;
            if (open_text_window(d))
                result = 0;
            else
                Dataset_Release(d);
        }
    }
    std::free(text);
    return result;
}

bool CLIP_HasText(void) { return IsClipboardFormatAvailable(CF_TEXT) != 0; }
