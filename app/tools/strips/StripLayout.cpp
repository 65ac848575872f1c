#include "tools/strips/StripLayout.h"

#include <cstring>

static int even_up(int v) { return (v + 1) & ~1; }

static int width_of(const StripUnits *u, const char *text)
{
    if (!text || !*text)
        return 0;
    return u->text_width ? u->text_width(text, u->context) : 0;
}

int StripLayout_ButtonWidth(int kind, int count, int b)
{
    if (kind == SBK_MATRIX)
        return count * 18 + (count + 1) * b;
    return 18 + 2 * b;
}

int StripLayout_ButtonHeight(int b) { return 18 + 2 * b; }

int StripLayout_Top(int bar_h, int strip_h, int slot)
{
    return (bar_h - strip_h) / 2 - (StripSpec_IsRaised(slot) ? 1 : 0);
}

int StripLayout_BarHeight(const int *heights, int count, int b)
{
    int highest = 0;
    for (int i = 0; i < count; ++i)
        if (heights[i] > highest)
            highest = heights[i];
    return highest + 2 * b;
}

static void set_rect(StripRect *r, int l, int t, int rr, int bb)
{
    r->left = l;
    r->top = t;
    r->right = rr;
    r->bottom = bb;
}

static int field_width(const StripSpec *s, const StripUnits *u)
{
    return (s->field_du > 0 ? s->field_du : 50) * u->base_x / 4;
}

// The control of one cell at x in the row starting at top.
static void place_control(const StripSpec *s, const StripUnits *u, int kind, int x, int top, StripCellGeom *c)
{
    int b = u->b;
    if (kind == SCK_READOUT) {
        int chars = s->readout_w > 0 ? s->readout_w : 12;
        set_rect(&c->control, x, top, x + chars * u->W + 2 * b, top + u->C);
        c->box.outer = c->control;
        set_rect(&c->box.inner, x + b, top + b, c->control.right - b, c->control.bottom - b);
        c->box.frame = b;
        c->box.text_dx = 0;
        c->box.text_dy = (u->C - u->L) / 2;
    } else {
        set_rect(&c->control, x, top, x + field_width(s, u), top + u->C);
        if (kind == SCK_COMBO)
            c->drop_bottom = top + 60 * u->base_y / 8;
    }
}

// The contour-label strip: "Format:" at 4b, its edit combo 4b after it at
// y = 3b (dropped 60 dv), the label level with the edit part's text, the
// buttons after the combo.
static int layout_labels(const StripSpec *s, const StripUnits *u, StripGeom *g, int *x)
{
    int b = u->b;
    StripCellGeom *c = &g->cell[0][0];
    c->label_x = 4 * b;
    c->label_y = 3 * b + (u->H - u->L) / 2;
    int cx = c->label_x + width_of(u, s->column[0].row[0].label) + 4 * b;
    set_rect(&c->control, cx, 3 * b, cx + 50 * u->base_x / 4, 3 * b + u->H);
    c->drop_bottom = 3 * b + 60 * u->base_y / 8;
    *x = c->control.right;
    int h = 3 * b + 2 * u->H;
    if (h < 2 * b + 18)
        h = 2 * b + 18;
    return even_up(h);
}

// The surface strips: row 2 holds the row label at 16b and the fields, the
// first 4b after it and the others 4b apart; row 1 the single letters,
// each centred over its field.
static int layout_field_row(const StripSpec *s, const StripUnits *u, StripGeom *g, int *x)
{
    int b = u->b;
    const int top = u->C + 2 * b;
    g->row_label_x = 16 * b;
    g->row_label_y = top + (u->C - u->L) / 2 + (s->label_lower ? b : 0);
    int cx = g->row_label_x + width_of(u, s->row_label);
    for (int col = 0; col < s->columns && col < STRIP_COLUMNS_MAX; ++col) {
        StripCellGeom *c = &g->cell[col][1];
        cx += 4 * b;
        place_control(s, u, s->column[col].row[1].kind, cx, top, c);
        c->label_x = (c->control.left + c->control.right - width_of(u, s->column[col].row[1].label)) / 2;
        c->label_y = b + (u->C - u->L) / 2;
        cx = c->control.right;
    }
    *x = cx;
    int h = 3 * b + 2 * u->C;
    if (h < 2 * b + 18)
        h = 2 * b + 18;
    return even_up(h);
}

// The vector-component strip: its buttons first (toggle at 16b, matrix 16b
// after it), then 16b + 39 pixels after the matrix's left edge the two
// labels right-aligned, and 4b after them the name box (a combo's width,
// text 2b in, y = 2b) over the partner combo (y = C + 3b).
static int layout_vector(const StripSpec *s, const StripUnits *u, StripGeom *g)
{
    int b = u->b;
    int x = 16 * b;
    for (int i = 0; i < s->buttons && i < STRIP_BUTTONS_MAX; ++i) {
        if (i > 0)
            x += s->button[i].gap * b;
        g->button_x[i] = x;
        g->button_w[i] = StripLayout_ButtonWidth(s->button[i].kind, s->button[i].count, b);
        x += g->button_w[i];
    }
    int lx = g->button_x[s->buttons - 1] + 16 * b + 39;
    const StripColumnSpec &cs = s->column[0];
    int w0 = width_of(u, cs.row[0].label), w1 = width_of(u, cs.row[1].label);
    int wide = w0 > w1 ? w0 : w1;
    int cx = lx + wide + 4 * b;
    int combo_w = field_width(s, u);
    StripCellGeom *box = &g->cell[0][0];
    box->label_x = lx + wide - w0;
    box->label_y = 3 * b + (u->C - u->L) / 2;
    set_rect(&box->control, cx, 2 * b, cx + combo_w, 2 * b + u->C);
    box->box.outer = box->control;
    set_rect(&box->box.inner, cx + b, 3 * b, cx + combo_w - b, 2 * b + u->C - b);
    box->box.frame = b;
    box->box.text_dx = 2 * b;
    box->box.text_dy = (u->C - u->L) / 2;
    StripCellGeom *combo = &g->cell[0][1];
    combo->label_x = lx + wide - w1;
    combo->label_y = u->C + 3 * b + (u->C - u->L) / 2;
    set_rect(&combo->control, cx, u->C + 3 * b, cx + combo_w, 2 * u->C + 3 * b);
    combo->drop_bottom = u->C + 3 * b + 60 * u->base_y / 8;
    g->right = cx + combo_w;
    g->height = even_up(3 * b + 2 * u->C);
    return g->height;
}

int StripLayout_Compute(const StripSpec *s, const StripUnits *u, StripGeom *g)
{
    std::memset(g, 0, sizeof *g);
    if (!s || !u)
        return 0;
    int b = u->b;
    if (s->custom == STRIP_LAYOUT_VECTOR)
        return layout_vector(s, u, g);
    int x = (s->x_start > 0 ? s->x_start : 16) * b;   // running x: where the next item starts
    bool started = false;    // something placed already (the next gap counts from it)
    bool has_fields = false;
    int height = 0;
    if (s->custom == STRIP_LAYOUT_LABELS) {
        height = layout_labels(s, u, g, &x);
        started = true;
    } else if (s->custom == STRIP_LAYOUT_FIELD_ROW) {
        height = layout_field_row(s, u, g, &x);
        started = true;
    } else {
        const int shift = s->row_shift * b;
        const int row_top[STRIP_ROWS] = {b + shift, u->C + 2 * b + shift};
        for (int col = 0; col < s->columns && col < STRIP_COLUMNS_MAX; ++col) {
            const StripColumnSpec &cs = s->column[col];
            if (started && !s->tight_columns)
                x += 16 * b;
            // Both labels end where the wider one ends; the controls start 4b after.
            int w1 = width_of(u, cs.row[0].label);
            if (cs.row[1].kind != SCK_NONE && width_of(u, cs.row[1].label) > w1)
                w1 = width_of(u, cs.row[1].label);
            int cx = x + w1 + 4 * b;
            int right = x;
            for (int row = 0; row < STRIP_ROWS; ++row) {
                const StripCellSpec &cell = cs.row[row];
                if (cell.kind == SCK_NONE)
                    continue;
                StripCellGeom *c = &g->cell[col][row];
                c->label_x = x + w1 - width_of(u, cell.label);
                c->label_y = row_top[row] + (u->C - u->L) / 2 + (s->label_lower ? b : 0);
                place_control(s, u, cell.kind, cx, row_top[row], c);
                if (c->control.right > right)
                    right = c->control.right;
                has_fields = true;
            }
            x = right;
            started = true;
        }
        if (has_fields)
            height = even_up(3 * b + 2 * u->C + s->row_shift * b);
    }
    for (int i = 0; i < s->buttons && i < STRIP_BUTTONS_MAX; ++i) {
        const StripButtonSpec &bs = s->button[i];
        if (started)
            x += bs.gap * b;
        g->button_x[i] = x;
        g->button_w[i] = StripLayout_ButtonWidth(bs.kind, bs.count, b);
        x += g->button_w[i];
        started = true;
    }
    if (s->buttons > 0 && height < 2 * b + 18)
        height = even_up(2 * b + 18);
    g->right = x;
    g->height = height;
    return height;
}
