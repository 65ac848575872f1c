// Note: the notebook window's record and the rules it works by that need
// no window: which text an evaluation runs and where its output goes, the
// createcolortable argument fix, the close guard, and the text a notebook
// prints. The window itself is core/win/Note.h.
//
// Module state: the output notebook (the notebook Plan that receives output
// lines: each notebook once its window exists, else the one evaluating;
// cleared when any notebook window is destroyed), the evaluating flag and
// the output start of the running evaluation.
#pragma once
#include <cstddef>

#include "core/base/W32Types.h"

struct Plan;

// The kind record of a notebook Plan.
struct NoteState {
    int modified;      // edited since the text was last stored into the dataset
    int initial_w;     // initial window size (pref_windowh, pref_windowv)
    int initial_h;
    HWND edit;         // the EDIT child (id 32623)
};

enum { NOTE_EDIT_ID = 32623 };

#define NOTE_REFUSE_CLOSE "* A notebook cannot be closed from within itself."
#define NOTE_REFUSE_CLOSEALL "* call closeall is not allowed from within a notebook."

// The output notebook (null when none) and its setter.
Plan *Note_OutputNotebook(void);
void Note_SetOutputNotebook(Plan *plan);
// Whether an evaluation is running the interpreter, and its setter.
bool Note_IsEvaluating(void);
void Note_SetEvaluating(bool flag);

// 1 when plan may close, 0 when not. With none: 1 unless an evaluation
// runs. With a Plan: 0 only during an evaluation when plan shows the output
// notebook's dataset and is its text sheet (kind 1) or the output notebook
// itself.
int Note_MayClose(Plan *plan);

// What an evaluation of the text runs, given the selection [start, end):
// with a caret (start == end) the line around it (from after the previous
// CR or LF, looking from the character before the caret when the caret
// stands on a CR or LF, to the next CR or LF), the caret moving to the
// line's end; with a selection the selected characters. *code_start and
// *code_end bound the code, *output_start is where output lines go.
void Note_FindCode(const char *text, size_t length, size_t start, size_t end, size_t *code_start,
                   size_t *code_end, size_t *output_start);
// After the first "createcolortable" in code, blanks and "(" are skipped;
// when a double quote follows, it and the next double quote become blanks.
void Note_FixColorTableArg(char *code);

// The text a notebook prints. From text (its soft line breaks CR CR LF as
// the EDIT control gives them with EM_FMTLINES on), a new text (free() it)
// in which a tab becomes blanks up to the next multiple of 8 columns, a
// soft break and a CR LF become one LF, and a lone CR or LF is dropped;
// *selection (an offset into text, or null) is moved to the same place in
// the new text. Null when out of memory.
char *Note_PrintText(const char *text, size_t length, size_t *selection, size_t *out_length);
// Lines of a printed text: its LF count, plus one when the last line is
// not empty.
int Note_CountLines(const char *text, size_t length);
