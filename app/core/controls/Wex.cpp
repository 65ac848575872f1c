/*
 * Turns numbers into field text and typed text back into numbers, without touching a window. A
 * record's text member holds what was last shown, and the parsers compare typed text with it, so
 * the functions that change a value, format or blank state rebuild it afterwards. The read
 * functions look at the edited flag first, parse when it is set, then accept, correct or refuse,
 * and hand the remaining window work back in FieldReadActions. The init functions must run before
 * the others, because they supply the format, range and name.
 */
#include "core/controls/Wex.h"

#include "core/base/Num.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

static const char kDefaultName[] = "Unnamed_Field";

// Cuts the text to fit and terminates it; null counts as empty text.
static void copy_text(char *out, size_t size, const char *text)
{
    std::snprintf(out, size, "%s", text ? text : "");
}

static bool is_blank(char c) { return c == ' ' || c == '\t'; }

// True when fmt is one "%d" conversion with optional flags and width, the
// only shape an integer field prints with.
static bool is_int_conversion(const char *fmt)
{
    if (!fmt || *fmt != '%')
        return false;
    const char *p = fmt + 1;
    // The test of *p is needed because strchr also finds the terminating zero, which would carry p
    // past the end of the format.
    while (*p && std::strchr("-+ 0#", *p))
        ++p;
    while (*p >= '0' && *p <= '9')
        ++p;
    // The d must end the string: "%05d" passes, while "%ld", "%.3d" and "%d mm" do not.
    return p[0] == 'd' && p[1] == 0;
}

// ---- float fields -------------------------------------------------------

char *FLT_FormatValue(const FloatField *field, float value, char *out, size_t out_size)
{
    if (!out || out_size == 0)
        return out;
    // The blank flag of the record wins over the value argument, so callers set the flag before
    // they format.
    if (field->blank)
        out[0] = 0;
    else
        format_float(out, out_size, field->format, value);
    return out;
}

void FLT_InitField(FloatField *field, unsigned style)
{
    std::memset(field, 0, sizeof *field);
    field->min = float_neg_inf();
    field->max = float_pos_inf();
    field->has_arrows = (style & CCS_UPDOWN) != 0;
    field->notify = (style & CCS_NOTIFYONCHANGE) != 0;
    field->warp = (style & CCS_WARPONERROR) != 0;
    field->allow_nan = (style & CCS_ALLOWNANINPUT) != 0;
    field->allow_blank = (style & CCS_ALLOWBLANK) != 0;
    // A field that may be blank starts out blank.
    field->blank = field->allow_blank;
    copy_text(field->format, sizeof field->format, "%f");
    copy_text(field->name, sizeof field->name, kDefaultName);
    // Comes last because the text depends on the format and the blank flag set above.
    FLT_FormatValue(field, field->value, field->text, sizeof field->text);
}

// The value is stored as given, without a range check. A blank request is dropped when the field
// does not allow blanks.
void FLT_SetValue(FloatField *field, float value, int blank)
{
    field->value = value;
    field->blank = field->allow_blank ? (blank != 0) : 0;
    FLT_FormatValue(field, value, field->text, sizeof field->text);
    field->edited = 0;
}

void FLT_SetFormat(FloatField *field, const char *format)
{
    if (format)
        copy_text(field->format, sizeof field->format, format);
    FLT_FormatValue(field, field->value, field->text, sizeof field->text);
}

void FLT_SetName(FloatField *field, const char *name)
{
    copy_text(field->name, sizeof field->name, name ? name : kDefaultName);
}

// The order of tests matters: blank first, then the text as shown, then the number and its range.
// A blank field shows an empty text, which would otherwise match the shown text and pass as
// EFS_OK.
int FLT_Parse(const FloatField *field, const char *text, float *out)
{
    char buf[WEX_TEXT_MAX];
    copy_text(buf, sizeof buf, text);
    size_t n = std::strlen(buf);
    // Trailing blanks are cut off in the copy, while leading ones are only skipped, so the
    // comparison with the shown text below still sees them.
    while (n > 0 && is_blank(buf[n - 1]))
        buf[--n] = 0;
    const char *p = buf;
    while (is_blank(*p))
        ++p;
    *out = field->value;
    if (!*p)
        return EFS_BLANK;
    if (std::strcmp(buf, field->text) == 0)
        return EFS_OK;   // the text as shown: the stored value, unparsed
    float v;
    if (!parse_float(&v, p, field->allow_nan))
        return EFS_NOT_A_NUMBER;
    // An accepted NaN skips the range check, since no comparison with min or max could succeed for
    // it.
    bool accepted_nan = field->allow_nan && std::isnan(v);
    if (!field->no_range_check && !accepted_nan) {
        // Written as a negation so that a NaN fails it too and becomes the minimum.
        if (!(v >= field->min)) {
            *out = field->min;
            return EFS_BELOW_MIN;
        }
        if (v > field->max) {
            *out = field->max;
            return EFS_ABOVE_MAX;
        }
    }
    *out = v;
    return EFS_OK;
}

// The limits are printed with the field's own format, so they look like the values the field
// shows. An unknown status, EFS_OK included, gives an empty text.
char *FLT_ErrorText(const FloatField *field, int status, char *out, size_t out_size)
{
    char a[64], b[64];
    switch (status) {
    case EFS_NOT_A_NUMBER:
        std::snprintf(out, out_size, "Field '%s' must contain a valid floating point number.", field->name);
        break;
    case EFS_BELOW_MIN:
    case EFS_ABOVE_MAX:
        format_float(a, sizeof a, field->format, field->min);
        format_float(b, sizeof b, field->format, field->max);
        std::snprintf(out, out_size, "Value of field '%s' must be between\n%s and %s.", field->name, a, b);
        break;
    case EFS_BLANK:
        format_float(a, sizeof a, field->format, field->value);
        std::snprintf(out, out_size, "Field '%s' was left blank; the default\nvalue (%s) has been substituted.",
                      field->name, a);
        break;
    default:
        if (out_size)
            out[0] = 0;
        break;
    }
    return out;
}

static void clear_actions(FieldReadActions *actions)
{
    actions->show = actions->error = actions->focus = 0;
    actions->error_text[0] = 0;
}

// An unedited field is answered from the record without parsing. For an edited one, *value is
// filled in before the outcome is decided, so a refusal also delivers a usable number.
int FLT_Read(FloatField *field, const char *text, int *status, float *value, FieldReadActions *actions)
{
    clear_actions(actions);
    *value = field->value;
    if (!field->edited) {
        *status = field->blank ? EFS_BLANK : EFS_OK;
        return field->blank ? -1 : 0;
    }
    float v;
    int st = FLT_Parse(field, text, &v);
    *status = st;
    *value = v;
    if (st == EFS_OK)
        return 1;
    if (st == EFS_BLANK && field->allow_blank)
        return -1;   // a legal blank: refused without a box
    // With warp the typed text stays in place for the user to correct, and field->value is
    // unchanged; just a blank entry is refilled.
    if (field->warp) {
        if (st == EFS_BLANK) {
            FLT_FormatValue(field, field->value, field->text, sizeof field->text);
            actions->show = 1;
        }
        FLT_ErrorText(field, st, actions->error_text, sizeof actions->error_text);
        actions->error = 1;
        actions->focus = 1;
        return -1;
    }
    // The corrected value is stored and shown; the text changed, so the
    // field stays edited (its next read takes the shown text unparsed).
    field->value = v;
    field->blank = 0;
    FLT_FormatValue(field, v, field->text, sizeof field->text);
    actions->show = 1;
    return -1;
}

// With increment 0, 2.5 steps up to 3 and down to 2, and 0.25 steps up to 0.3 and down to 0.2.
float FLT_Step(const FloatField *field, float value, int up)
{
    if (std::isnan(value))
        return value;   // an accepted NaN has no neighbour to step to
    if (field->increment != 0.0f)
        return up ? value + field->increment : value - field->increment;
    // T rounds toward the next whole number below, U toward the one above:
    // T(x) = trunc(x) and U(x) = trunc(x + 0.9) for x >= 0, T(x) = -U(-x)
    // and U(x) = -T(-x) below 0; all in single precision.
    struct Round {
        static float T(float x) { return x >= 0.0f ? std::trunc(x) : -std::trunc(-x + 0.9f); }
        static float U(float x) { return x >= 0.0f ? std::trunc(x + 0.9f) : -std::trunc(-x); }
    };
    float r;
    if (up) {
        // The bounds are uneven so that leaving 1 or -1 toward zero uses tenths: up from 1 gives
        // 2, but up from -1 gives T(-9) / 10 = -0.9.
        if (value >= 1.0f || value < -1.0f)
            r = Round::T(value + 1.0f);
        else
            r = Round::T(10.0f * value + 1.0f) / 10.0f;
        if (r > field->max)
            r = field->max;
    } else {
        // The mirror case: down from 1 gives U(9) / 10 = 0.9, down from -1 gives U(-2) = -2.
        if (value > 1.0f || value <= -1.0f)
            r = Round::U(value - 1.0f);
        else
            r = Round::U(10.0f * value - 1.0f) / 10.0f;
        if (!(r >= field->min))
            r = field->min;
    }
    return r;
}

// ---- integer fields -----------------------------------------------------

char *INT_FormatValue(const IntField *field, int32_t value, char *out, size_t out_size)
{
    if (!out || out_size == 0)
        return out;
    // The format goes straight to snprintf with one int argument, so a format that would expect
    // anything else is replaced by "%d".
    const char *fmt = is_int_conversion(field->format) ? field->format : "%d";
    std::snprintf(out, out_size, fmt, static_cast<int>(value));
    return out;
}

void INT_InitField(IntField *field, unsigned style)
{
    std::memset(field, 0, sizeof *field);
    field->min = INT32_MIN;
    field->max = INT32_MAX;
    field->has_arrows = (style & CCS_UPDOWN) != 0;
    field->notify = (style & CCS_NOTIFYONCHANGE) != 0;
    field->warp = (style & CCS_WARPONERROR) != 0;
    copy_text(field->format, sizeof field->format, "%d");
    copy_text(field->name, sizeof field->name, kDefaultName);
    INT_FormatValue(field, field->value, field->text, sizeof field->text);
}

// Stores the value without a range check; callers clamp it first when that matters.
void INT_SetValue(IntField *field, int32_t value)
{
    field->value = value;
    INT_FormatValue(field, value, field->text, sizeof field->text);
    field->edited = 0;
}

void INT_SetFormat(IntField *field, const char *format)
{
    if (format)
        copy_text(field->format, sizeof field->format, format);
    INT_FormatValue(field, field->value, field->text, sizeof field->text);
}

void INT_SetName(IntField *field, const char *name)
{
    copy_text(field->name, sizeof field->name, name ? name : kDefaultName);
}

int INT_Parse(const IntField *field, const char *text, int32_t *out)
{
    char buf[WEX_TEXT_MAX];
    copy_text(buf, sizeof buf, text);
    *out = field->value;
    // Compared before the blanks are cut off, because the format may add them itself: with "%-5d"
    // the value 42 is shown as "42   ", and that text still matches.
    if (std::strcmp(buf, field->text) == 0)
        return EFS_OK;
    size_t n = std::strlen(buf);
    while (n > 0 && is_blank(buf[n - 1]))
        buf[--n] = 0;
    const char *p = buf;
    while (is_blank(*p))
        ++p;
    if (!*p)
        return EFS_BLANK;
    // A sign or digit first, digits only after it; a lone sign reads as 0.
    if (!std::strchr("0123456789-+", *p))
        return EFS_NOT_A_NUMBER;
    for (const char *q = p + 1; *q; ++q)
        if (*q < '0' || *q > '9')
            return EFS_NOT_A_NUMBER;
    bool negative = *p == '-';
    const char *digits = (*p == '-' || *p == '+') ? p + 1 : p;
    int64_t v = 0;
    // Saturating keeps a long row of digits from overflowing the 64-bit sum: v stops at
    // 2147483648, one more than an int32_t can hold.
    for (const char *q = digits; *q; ++q) {
        v = v * 10 + (*q - '0');
        if (v > (int64_t)INT32_MAX + 1)
            v = (int64_t)INT32_MAX + 1;   // saturate: beyond the int range either way
    }
    if (negative)
        v = -v;
    if (!field->no_range_check) {
        if (v < field->min) {
            *out = field->min;
            return EFS_BELOW_MIN;
        }
        if (v > field->max) {
            *out = field->max;
            return EFS_ABOVE_MAX;
        }
    }
    // Reached with a value this large only when the range check is off, since max itself fits 32
    // bits.
    if (v > INT32_MAX)
        v = INT32_MAX;
    *out = static_cast<int32_t>(v);
    return EFS_OK;
}

char *INT_ErrorText(const IntField *field, int status, char *out, size_t out_size)
{
    char a[64], b[64];
    switch (status) {
    case EFS_NOT_A_NUMBER:
        std::snprintf(out, out_size, "Field '%s' must contain an integer value.", field->name);
        break;
    case EFS_BELOW_MIN:
    case EFS_ABOVE_MAX:
        // Built by parts, so a '%' in a field name stays text.
        INT_FormatValue(field, field->min, a, sizeof a);
        INT_FormatValue(field, field->max, b, sizeof b);
        std::snprintf(out, out_size, "Value of field '%s' must be between %s and %s.", field->name, a, b);
        break;
    case EFS_BLANK:
        INT_FormatValue(field, field->value, a, sizeof a);
        std::snprintf(out, out_size, "Field '%s' was left blank; the default\nvalue (%s) has been substituted.",
                      field->name, a);
        break;
    default:
        if (out_size)
            out[0] = 0;
        break;
    }
    return out;
}

// Works like FLT_Read without the blank state: an empty entry is a refusal like the others, and
// the value delivered for it is the stored one.
int INT_Read(IntField *field, const char *text, int *status, int32_t *value, FieldReadActions *actions)
{
    clear_actions(actions);
    *value = field->value;
    if (!field->edited) {
        *status = EFS_OK;
        return 0;
    }
    int32_t v;
    int st = INT_Parse(field, text, &v);
    *status = st;
    *value = v;
    if (st == EFS_OK)
        return 1;
    if (field->warp) {
        if (st == EFS_BLANK) {
            INT_FormatValue(field, field->value, field->text, sizeof field->text);
            actions->show = 1;
        }
        INT_ErrorText(field, st, actions->error_text, sizeof actions->error_text);
        actions->error = 1;
        actions->focus = 1;
        return -1;
    }
    INT_SetValue(field, v);   // shown; an integer field's edited flag is cleared
    actions->show = 1;
    return -1;
}

// The sum is made in 64 bits, so a step up from INT32_MAX reaches 2147483648 and is then cut back
// to max instead of overflowing. Just the limit in the direction of the step is tested.
int32_t INT_Step(const IntField *field, int32_t value, int up)
{
    int64_t v = static_cast<int64_t>(value) + (up ? 1 : -1);
    if (up && v > field->max)
        v = field->max;
    if (!up && v < field->min)
        v = field->min;
    return static_cast<int32_t>(v);
}

// With 100 ms ticks the first repeat comes after half a second, then roughly three a second, and
// from three seconds on ten a second.
bool ARROW_RepeatsAt(int tick)
{
    return tick >= 30 || (tick >= 5 && (tick - 5) % 3 == 0);
}
