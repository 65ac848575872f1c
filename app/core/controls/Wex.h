// Wex: the field logic of the numeric edit controls ("FloatEdit" and
// "IntegerEdit", win/Wex.h).
//
// A numeric field keeps a value, a range, a printf format for showing the
// value and a name for its error texts. What the user typed is read back by
// parsing the field's text (FLT_Parse, INT_Parse) and is accepted, corrected
// or refused by the read state machine (FLT_Read, INT_Read), which also
// says what the window side has to do next (show an error box, show the
// corrected value, put the focus back). Spin steps are FLT_Step and
// INT_Step. Everything here is plain code on the field records, so it runs
// natively under the sanitizers; the windows only carry the records.
//
// Float fields work in single precision throughout: the automatic spin
// steps are computed in float, so 0.7 steps up to 0.8 (10 * 0.7f + 1 is 8 in
// float, but 7.99999988 in double).
#pragma once
#include <cstddef>
#include <cstdint>

#include "res/resource.h"

// Result of parsing or reading a field.
enum EditFieldStatus {
    EFS_OK = 0,
    EFS_NOT_A_NUMBER = 1,   // IntegerEdit: not an integer
    EFS_BELOW_MIN = 2,
    EFS_ABOVE_MAX = 3,
    EFS_BLANK = 5,
};

// Style bits of both controls (the low bits of the window style): CCS_UPDOWN,
// CCS_NOTIFYONCHANGE, CCS_BORDER, CCS_WARPONERROR, CCS_ALLOWNANINPUT and
// CCS_ALLOWBLANK, defined with the resources (dialog templates use them).
enum { CCN_CHANGED = 1 };      // notification code of WM_COMMAND to the parent

enum {
    WEX_FORMAT_MAX = 20,   // bytes of a field's printf format
    WEX_TEXT_MAX = 128,    // bytes of a field's text
    WEX_NAME_MAX = 64,     // bytes of a field's name
};

// The field of a FloatEdit.
struct FloatField {
    float value;            // current value
    float min, max;         // range; -inf and +inf at creation
    float increment;        // spin step; 0 = automatic steps
    int warp, notify, allow_nan, allow_blank, has_arrows;   // from the style bits
    int no_range_check;     // always 0 (the range is always checked)
    int edited;             // the text changed since the value was last set
    int blank;              // the value is blank (only with CCS_ALLOWBLANK)
    char format[WEX_FORMAT_MAX];   // "%f" at creation
    char text[WEX_TEXT_MAX];       // text last put into the EDIT child
    char name[WEX_NAME_MAX];       // "Unnamed_Field" at creation
};

// The field of an IntegerEdit.
struct IntField {
    int32_t value;
    int32_t min, max;       // INT32_MIN and INT32_MAX at creation
    int warp, notify, has_arrows;
    int no_range_check;     // 0
    int edited;
    char format[WEX_FORMAT_MAX];   // "%d" at creation
    char text[WEX_TEXT_MAX];
    char name[WEX_NAME_MAX];
};

// What the window side does after a read. The record's value and text
// fields are already updated when show is set.
struct FieldReadActions {
    int show;     // put the record's text into the EDIT child (it holds a new value)
    int error;    // show the error box with error_text (task-modal, "Error!")
    int focus;    // select all text and put the focus into the EDIT child
    char error_text[320];
};

// Creation defaults from the style bits: value 0, range -inf..inf (float)
// or INT32_MIN..INT32_MAX, increment 0, format "%f" / "%d", name
// "Unnamed_Field", blank 1 when blanks are allowed; the text is the value
// as shown (empty when blank).
void FLT_InitField(FloatField *field, unsigned style);
void INT_InitField(IntField *field, unsigned style);

// Sets the value (and for a float field the blank flag, kept only when
// blanks are allowed), writes the text to show into the record and clears
// the edited flag.
void FLT_SetValue(FloatField *field, float value, int blank);
void INT_SetValue(IntField *field, int32_t value);
// Stores a format (at most 19 characters; null keeps the old one) and
// rebuilds the text from the value. The edited flag is left alone.
void FLT_SetFormat(FloatField *field, const char *format);
void INT_SetFormat(IntField *field, const char *format);
// Stores a name (at most 63 characters; null gives "Unnamed_Field").
void FLT_SetName(FloatField *field, const char *name);
void INT_SetName(IntField *field, const char *name);

// The text a float field shows: empty when blank, else the value through
// format_float with the field's format. Returns out.
char *FLT_FormatValue(const FloatField *field, float value, char *out, size_t out_size);
// The text an integer field shows: the value printed with the field's
// format (a format that is not one %d conversion prints as "%d"). Returns out.
char *INT_FormatValue(const IntField *field, int32_t value, char *out, size_t out_size);

// Parses the EDIT text (at most 127 characters are looked at) and returns
// its EditFieldStatus with the value in *out: the number, or on refusal the
// current value (not a number, blank), the minimum (below it, NaN
// included) or the maximum (above it). A text equal to the one last shown
// gives the current value unparsed, so no precision is lost.
int FLT_Parse(const FloatField *field, const char *text, float *out);
int INT_Parse(const IntField *field, const char *text, int32_t *out);

// Reads the field as CCM_GetValue does, text being the EDIT child's text.
// Returns 1 when an edited text was accepted (the record keeps its stored
// value and edited flag), 0 for an unedited field, -1 for a refused entry
// or a blank value; *status gets the EditFieldStatus and *value the value
// the owner should take (the corrected value for a refusal). A refusal with
// warp asks for the error box and the focus (a blank entry first gets the
// current value back into the text); without warp the corrected value
// becomes the field's value and is shown (an integer field's edited flag is
// cleared, a float field's stays set). A blank entry in a field that allows
// blanks is refused without a box.
int FLT_Read(FloatField *field, const char *text, int *status, float *value, FieldReadActions *actions);
int INT_Read(IntField *field, const char *text, int *status, int32_t *value, FieldReadActions *actions);

// The error text of a refusal, written into out (always terminated).
char *FLT_ErrorText(const FloatField *field, int status, char *out, size_t out_size);
char *INT_ErrorText(const IntField *field, int status, char *out, size_t out_size);

// The next value of a spin step from value, up or down. Float: value +-
// increment without a clamp when an increment is set; otherwise the next
// whole number, or the next tenth between -1 and 1, clamped to the range.
// Integer: value +- 1 within the range.
float FLT_Step(const FloatField *field, float value, int up);
int32_t INT_Step(const IntField *field, int32_t value, int up);

// The arrow repeat rule of the spin buttons: with 100 ms ticks a held arrow
// steps at the ticks 5, 8, 11, ... 29 and at every tick from 30 on.
bool ARROW_RepeatsAt(int tick);
