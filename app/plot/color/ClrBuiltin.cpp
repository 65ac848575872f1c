/*
 * Expands short lists of colour points into full 256-entry RGB tables. kRows ties each name to its
 * point list and, for some rows, to a shape function that supplies the waves or stripes between
 * the points. The first call of CLR_BuiltinTables runs generate over the rows and keeps the result
 * in g_tables, and later calls return that same array. The name and point lookups read kRows
 * directly, so they work without the expansion. A point list must rise in index and end with -1,
 * because generate walks it in pairs until it meets that end mark.
 */
#include "plot/color/ClrBuiltin.h"

#include <cmath>
#include <cstring>

namespace {

// A channel's shape for the shaped rows: value(i) = shape(i) corrected by the
// straight line through the samples' residuals (additive), or the straight
// line through sample / shape scaled by the shape (multiplicative).
enum ShapeKind { SHAPE_NONE, SHAPE_ADD, SHAPE_MUL };
// The channel is 0 for red, 1 for green and anything else for blue, as in channel_of. The pointer
// is null in SHAPE_NONE rows, where generate does not call it.
typedef double (*ShapeFn)(int index, int channel);

// The kind alone decides how generate fills the gaps; anchored is only handed on by
// CLR_BuiltinPoints. The two are independent: Ether has anchored 0 and yet no shape.
struct RowDef {
    const char *name;
    const ClrPoint *points;   // ended by index -1
    int anchored;             // 1 anchors, 0 samples with a shape
    ShapeKind kind;
    ShapeFn shape;
};

const double kPi = 3.14159265358979323846;

// ---- anchored rows ---------------------------------------------------------------

const ClrPoint kGray[] = {{1, 0, 0, 0}, {254, 255, 255, 255}, {-1, 0, 0, 0}};
// A falling channel needs no special case, since the slope is simply negative. Entry 127 is 255 -
// 255 * 126 / 253 = 128.004, stored as 128.
const ClrPoint kGrayInv[] = {{1, 255, 255, 255}, {254, 0, 0, 0}, {-1, 0, 0, 0}};
// Points at neighbouring indexes make a hard step, because no entry lies between them: red falls
// from 52 at entry 2 to 2 at entry 3, then climbs evenly to 250 at entry 144.
const ClrPoint kHotMetal[] = {{1, 46, 0, 0},     {2, 52, 0, 0},     {3, 2, 0, 0},       {144, 250, 0, 0},
                              {152, 255, 0, 0},  {238, 255, 253, 0}, {254, 255, 253, 0}, {-1, 0, 0, 0}};
// Entry 15 lies halfway between the points at 1 and 29, so it becomes (62, 1, 255).
const ClrPoint kRainbow[] = {{1, 124, 0, 255},   {29, 0, 2, 255},   {85, 0, 254, 255}, {142, 1, 254, 0},
                             {187, 204, 255, 0}, {199, 255, 252, 0}, {254, 255, 5, 0}, {-1, 0, 0, 0}};
const ClrPoint kRainbowInv[] = {{1, 255, 5, 0},     {57, 253, 255, 0}, {113, 1, 255, 0},   {170, 0, 253, 254},
                                {224, 0, 10, 254}, {227, 3, 0, 255},  {254, 124, 0, 255}, {-1, 0, 0, 0}};
const ClrPoint kRose[] = {{1, 54, 0, 54},      {2, 58, 0, 58},       {22, 127, 0, 127},  {62, 255, 0, 127},
                          {102, 255, 127, 255}, {254, 255, 253, 255}, {-1, 0, 0, 0}};
const ClrPoint kSuperNova[] = {{1, 1, 155, 100},    {10, 5, 160, 161},    {35, 19, 18, 177},  {60, 193, 34, 193},
                               {85, 209, 53, 53},   {86, 210, 61, 53},    {127, 236, 236, 89}, {139, 204, 244, 100},
                               {140, 231, 244, 102}, {254, 238, 244, 183}, {-1, 0, 0, 0}};
const ClrPoint kCarnation[] = {{1, 255, 0, 11},      {5, 255, 4, 38},      {11, 255, 13, 78},    {12, 255, 11, 84},
                               {25, 255, 24, 163},   {41, 255, 40, 249},   {43, 250, 42, 255},   {65, 153, 64, 255},
                               {85, 84, 83, 255},    {107, 105, 181, 255}, {128, 126, 254, 255}, {150, 148, 255, 201},
                               {170, 168, 255, 171}, {175, 179, 255, 173}, {194, 224, 255, 191}, {213, 253, 255, 210},
                               {234, 255, 244, 231}, {254, 255, 251, 251}, {-1, 0, 0, 0}};
// The pairs at 187/188, 188/189 and 252/253 are deliberate-looking jumps in the data, and moving
// either index of a pair would turn the jump into a ramp.
const ClrPoint kMalachite[] = {{1, 0, 251, 0},      {59, 0, 128, 0},     {91, 0, 180, 136},   {93, 0, 182, 136},
                               {121, 119, 26, 136}, {124, 132, 13, 136}, {125, 136, 4, 76},   {126, 140, 0, 76},
                               {127, 76, 0, 76},    {129, 76, 4, 68},    {145, 145, 72, 3},   {150, 161, 89, 0},
                               {166, 212, 157, 0},  {168, 218, 162, 0},  {187, 239, 243, 0},  {188, 240, 0, 4},
                               {189, 0, 0, 8},      {205, 0, 0, 76},     {233, 0, 0, 170},    {252, 0, 0, 239},
                               {253, 0, 0, 0},      {254, 0, 0, 0},      {-1, 0, 0, 0}};
const ClrPoint kMorningGlory[] = {{1, 2, 124, 80},     {33, 36, 38, 165},    {50, 54, 0, 194},     {56, 60, 13, 199},
                                  {70, 75, 32, 200},   {83, 89, 44, 187},    {100, 107, 49, 153},  {118, 127, 41, 105},
                                  {139, 149, 14, 50},  {147, 158, 0, 34},    {160, 171, 28, 16},   {174, 186, 63, 12},
                                  {189, 202, 104, 25}, {207, 222, 155, 61},  {237, 254, 232, 142}, {248, 245, 255, 168},
                                  {254, 238, 244, 180}, {-1, 0, 0, 0}};
const ClrPoint kPeanut[] = {{1, 3, 1, 74},       {16, 27, 8, 96},      {19, 32, 13, 101},   {21, 35, 11, 104},
                            {37, 61, 19, 127},   {63, 102, 32, 151},   {86, 139, 44, 153},  {110, 178, 56, 135},
                            {156, 252, 79, 69},  {159, 253, 81, 64},   {187, 208, 95, 34},  {207, 176, 105, 29},
                            {228, 142, 116, 38}, {254, 100, 129, 69},  {-1, 0, 0, 0}};
const ClrPoint kPurpleHaze[] = {{1, 14, 0, 18},       {2, 19, 0, 24},      {7, 32, 0, 40},      {41, 126, 0, 157},
                                {69, 205, 0, 255},    {70, 75, 0, 181},    {71, 75, 2, 181},    {144, 123, 179, 133},
                                {145, 132, 19, 124},  {149, 136, 29, 120}, {219, 224, 232, 31}, {220, 174, 99, 0},
                                {234, 205, 61, 0},    {246, 225, 30, 2},   {254, 239, 0, 2},    {-1, 0, 0, 0}};
const ClrPoint kSaturn[] = {{1, 255, 255, 255},  {12, 250, 255, 233}, {28, 255, 255, 201}, {42, 255, 240, 173},
                            {60, 255, 201, 136}, {78, 255, 143, 100}, {97, 255, 62, 60},   {111, 255, 33, 94},
                            {126, 255, 3, 145},  {134, 242, 0, 175},  {148, 214, 0, 213},  {159, 151, 0, 192},
                            {174, 80, 0, 161},   {189, 26, 0, 131},   {200, 0, 0, 109},    {205, 0, 13, 99},
                            {213, 0, 21, 82},    {229, 0, 29, 50},    {243, 0, 18, 22},    {249, 0, 9, 13},
                            {250, 0, 8, 8},      {254, 0, 0, 0},      {-1, 0, 0, 0}};
const ClrPoint kSeismic[] = {{1, 25, 0, 86},       {2, 7, 0, 26},        {11, 20, 0, 58},      {25, 28, 0, 109},
                             {44, 20, 0, 178},     {58, 3, 1, 249},      {61, 0, 3, 255},      {72, 46, 66, 255},
                             {88, 114, 145, 255},  {105, 186, 210, 255}, {121, 255, 254, 254}, {134, 255, 218, 206},
                             {153, 255, 152, 136}, {173, 255, 63, 62},   {174, 255, 59, 78},   {188, 255, 7, 39},
                             {191, 253, 0, 34},    {220, 175, 0, 35},    {254, 84, 0, 23},     {-1, 0, 0, 0}};
// The last entry drops from near white at 253 to a mid grey at 254, so the top of the table is not
// its brightest colour.
const ClrPoint kSpace[] = {{1, 0, 0, 0},         {3, 3, 3, 3},         {4, 0, 5, 5},         {6, 9, 9, 9},
                           {7, 0, 10, 11},       {19, 0, 25, 34},      {36, 0, 29, 67},      {59, 0, 0, 77},
                           {80, 32, 0, 86},      {97, 66, 0, 97},      {114, 119, 0, 119},   {126, 135, 0, 106},
                           {144, 159, 1, 72},    {162, 183, 0, 23},    {168, 207, 0, 3},     {169, 211, 10, 0},
                           {173, 228, 26, 0},    {179, 240, 51, 0},    {187, 252, 93, 8},    {197, 255, 143, 24},
                           {216, 255, 222, 56},  {226, 255, 255, 109}, {233, 243, 255, 145}, {243, 239, 255, 198},
                           {253, 253, 255, 251}, {254, 170, 170, 169}, {-1, 0, 0, 0}};

// ---- shaped rows: samples at 1, 32, 64, ..., 224, 254 -----------------------------

const ClrPoint kApricot[] = {{1, 2, 0, 214},     {32, 35, 11, 27},   {64, 69, 34, 227},  {96, 104, 34, 29},
                             {128, 138, 55, 226}, {160, 173, 80, 27}, {192, 207, 63, 227}, {224, 242, 112, 29},
                             {254, 248, 102, 251}, {-1, 0, 0, 0}};
// These samples are joined by plain straight lines. Entry 48, midway between 32 and 64, averages
// to (54, 24.5, 32.5) and is stored as (54, 25, 33).
const ClrPoint kEther[] = {{1, 2, 0, 246},      {32, 36, 16, 65},   {64, 72, 33, 0},    {96, 108, 147, 190},
                           {128, 143, 65, 0},   {160, 179, 81, 65}, {192, 215, 98, 0},  {224, 251, 168, 190},
                           {254, 226, 154, 18}, {-1, 0, 0, 0}};
// The samples go up and down because 32 is not a multiple of the wave's period of 12, so they meet
// it at different phases: 96 falls on a zero crossing, 128 near a trough.
const ClrPoint kGrayBanded[] = {{1, 51, 51, 51},      {32, 40, 40, 40},     {64, 69, 69, 69},
                                {96, 142, 142, 142},  {128, 128, 128, 128}, {160, 157, 157, 157},
                                {192, 230, 230, 230}, {224, 215, 215, 215}, {254, 239, 239, 239}, {-1, 0, 0, 0}};
const ClrPoint kLava[] = {{1, 124, 121, 131},  {32, 38, 96, 217},  {64, 1, 96, 255},   {96, 38, 96, 217},
                          {128, 128, 97, 127}, {160, 217, 97, 38}, {192, 255, 97, 1},  {224, 217, 97, 38},
                          {254, 134, 52, 121}, {-1, 0, 0, 0}};
const ClrPoint kRainbowBanded[] = {{1, 46, 6, 70},      {32, 30, 19, 201},   {64, 11, 66, 117},  {96, 11, 118, 107},
                                   {128, 19, 201, 76},  {160, 22, 66, 6},    {192, 174, 201, 19}, {224, 117, 71, 11},
                                   {254, 164, 18, 15},  {-1, 0, 0, 0}};
// Only the sample at 160 falls on a darkened entry. Dividing its (0, 204, 48) by 0.8 recovers the
// undimmed (0, 255, 60), from which the neighbouring entries are drawn.
const ClrPoint kRainbowStriped[] = {{1, 187, 0, 186},    {32, 124, 0, 213},  {64, 50, 0, 238},   {96, 0, 60, 255},
                                    {128, 0, 255, 255},  {160, 0, 204, 48},  {192, 133, 255, 0}, {224, 255, 178, 30},
                                    {254, 255, 0, 0},    {-1, 0, 0, 0}};

// Apricot: blue swings with a period of 64 entries, high at multiples of 64.
double apricot_shape(int i, int channel) { return channel == 2 ? 128.0 + 100.0 * std::cos(2.0 * kPi * i / 64.0) : 0.0; }
// GrayScale-Banded: a wave of period 12 and about 60 levels from low to high.
double banded_gray_shape(int i, int) { return 30.0 * std::sin(2.0 * kPi * i / 12.0); }
// Lava Waves: red and blue in opposite sine phase over the table, green a
// fast cosine of period 16.
double lava_shape(int i, int channel)
{
    // The shift of 4 puts every multiple of 32 on a zero crossing of the green cosine, so the
    // samples there read about 97 and do not show the wave; it comes from this function alone. Red
    // and blue stay within 1 to 255 and green within 34 to 160.
    switch (channel) {
    case 0: return 128.0 - 127.0 * std::sin(2.0 * kPi * i / 256.0);
    case 1: return 97.0 + 63.0 * std::cos(2.0 * kPi * (i - 4) / 16.0);
    default: return 128.0 + 127.0 * std::sin(2.0 * kPi * i / 256.0);
    }
}
// Rainbow-Banded: brightness swinging with a period of 20 entries, brightest
// at 12 modulo 20.
double banded_rainbow_shape(int i, int) { return 0.62 + 0.38 * std::cos(2.0 * kPi * (i - 12) / 20.0); }
// Rainbow-Striped: two darker entries (9 and 0 modulo 10) in every ten.
double striped_shape(int i, int) { return (i % 10 == 9 || i % 10 == 0) ? 0.8 : 1.0; }

// The position in this array is the row number used everywhere else, so a row inserted before
// Rainbow would break CLR_ROW_RAINBOW, which is 12. The doubled ampersand is how Windows menu text
// shows a single one. A name may have at most 34 characters, or the copy in CLR_BuiltinTables cuts
// it.
const RowDef kRows[CLR_BUILTIN_COUNT] = {
    {"Apricot (Blue->Pink)", kApricot, 0, SHAPE_ADD, apricot_shape},
    {"Carnation (Red->White)", kCarnation, 1, SHAPE_NONE, nullptr},
    {"Ether (Blue->Yellow)", kEther, 0, SHAPE_NONE, nullptr},
    {"GrayScale", kGray, 1, SHAPE_NONE, nullptr},
    {"GrayScale-Banded", kGrayBanded, 0, SHAPE_ADD, banded_gray_shape},
    {"GrayScale-Inverted", kGrayInv, 1, SHAPE_NONE, nullptr},
    {"Hot Metal", kHotMetal, 1, SHAPE_NONE, nullptr},
    {"Lava Waves", kLava, 0, SHAPE_ADD, lava_shape},
    {"Malachite (Green->Blue)", kMalachite, 1, SHAPE_NONE, nullptr},
    {"Morning Glory (Blue->Tan)", kMorningGlory, 1, SHAPE_NONE, nullptr},
    {"Peanut Butter && Jelly", kPeanut, 1, SHAPE_NONE, nullptr},
    {"Purple Haze", kPurpleHaze, 1, SHAPE_NONE, nullptr},
    {"Rainbow", kRainbow, 1, SHAPE_NONE, nullptr},
    {"Rainbow-Banded", kRainbowBanded, 0, SHAPE_MUL, banded_rainbow_shape},
    {"Rainbow-Inverted", kRainbowInv, 1, SHAPE_NONE, nullptr},
    {"Rainbow-Striped", kRainbowStriped, 0, SHAPE_MUL, striped_shape},
    {"Rose", kRose, 1, SHAPE_NONE, nullptr},
    {"Saturn (Pastel Yellow->Purple)", kSaturn, 1, SHAPE_NONE, nullptr},
    {"Seismic (Blue->White->Red)", kSeismic, 1, SHAPE_NONE, nullptr},
    {"Space (Black->Purple->Yellow)", kSpace, 1, SHAPE_NONE, nullptr},
    {"SuperNova (Green->Purple->Yellow)", kSuperNova, 1, SHAPE_NONE, nullptr},
};

// Rounds to the nearest level with halves going up, so 127.5 gives 128. The first test is written
// as a negation so that NaN also ends as 0.
uint8_t level(double v)
{
    // NaN and out-of-range values cannot arise from the data, but a level is
    // always clamped before it is converted.
    if (!(v > 0.0))
        return 0;
    // The banded grey row reaches this limit: at entry 219 the residual line is about 239.3 and
    // the wave adds 30, and the 269.3 is stored as 255. Without the limit the conversion to a byte
    // would not keep such a value.
    if (v >= 255.0)
        return 255;
    return static_cast<uint8_t>(std::floor(v + 0.5));
}

uint8_t channel_of(const ClrPoint &p, int c) { return c == 0 ? p.r : (c == 1 ? p.g : p.b); }

// Entries 1..254 of one row: between consecutive points each channel follows
// the straight line (through the residuals for a shaped row), rounded.
void generate(const RowDef &def, uint8_t rgb[256][3])
{
    // The size is spelled out because an array parameter is really a pointer, and sizeof would
    // give the pointer's size.
    std::memset(rgb, 0, 256 * 3);
    const ClrPoint *pts = def.points;
    // Stops when the following point is the end mark, so the last real point only ever closes a
    // segment. The list needs at least one real point before its end mark, since the test starts
    // at the second element.
    for (int k = 0; pts[k + 1].index >= 0; ++k) {
        const ClrPoint &a = pts[k];
        const ClrPoint &b = pts[k + 1];
        // Both ends are included, so an inner point is written by two segments. The exact store
        // below makes both writes equal.
        for (int i = a.index; i <= b.index; ++i) {
            // Runs from 0 at a to 1 at b. Two points with the same index would divide by zero,
            // hence the separate case.
            double t = (b.index == a.index) ? 0.0 : static_cast<double>(i - a.index) / (b.index - a.index);
            for (int c = 0; c < 3; ++c) {
                double va = channel_of(a, c), vb = channel_of(b, c);
                double v;
                switch (def.kind) {
                case SHAPE_ADD: {
                    // The residual is what the sample has beyond the shape. Interpolating
                    // residuals instead of colours keeps the whole wave between two samples while
                    // the curve still passes through both.
                    double ra = va - def.shape(a.index, c), rb = vb - def.shape(b.index, c);
                    // For GrayScale-Banded at entry 99, the residuals are 142 at 96 and about 154
                    // at 128, so the line gives 143.1; the wave is at its peak of 30, and the sum
                    // 173.1 is stored as 173.
                    v = def.shape(i, c) + ra + t * (rb - ra);
                    break;
                }
                case SHAPE_MUL: {
                    // Dividing needs a shape that is never 0 at a sample. The two multiplicative
                    // shapes keep to that: one stays between 0.24 and 1, the other is 0.8 or 1.
                    double ra = va / def.shape(a.index, c), rb = vb / def.shape(b.index, c);
                    // Continuing Rainbow-Striped from 160 to 161, the shape is back at 1 and t is
                    // 1/32, which gives (4, 255, 58) against the darker (0, 204, 48) before it.
                    v = def.shape(i, c) * (ra + t * (rb - ra));
                    break;
                }
                default:
                    v = va + t * (vb - va);
                    break;
                }
                // The points themselves are stored exactly.
                if (i == a.index)
                    v = va;
                else if (i == b.index)
                    v = vb;
                rgb[i][c] = level(v);
            }
        }
    }
    // The point lists cover 1 to 254 only. The two outer entries are written last and do not
    // depend on the row.
    rgb[0][0] = rgb[0][1] = rgb[0][2] = 0;
    rgb[255][0] = rgb[255][1] = rgb[255][2] = 255;
}

BuiltinColorTable g_tables[CLR_BUILTIN_COUNT];
// Set only after all the rows are filled, so a true value means that g_tables is complete.
bool g_ready = false;

} // namespace

const BuiltinColorTable *CLR_BuiltinTables(void)
{
    if (!g_ready) {
        for (int n = 0; n < CLR_BUILTIN_COUNT; ++n) {
            // The buffer is cleared and at most size - 1 bytes are copied, so the name ends in a
            // zero byte even when it is cut.
            std::memset(g_tables[n].name, 0, sizeof g_tables[n].name);
            std::strncpy(g_tables[n].name, kRows[n].name, sizeof g_tables[n].name - 1);
            generate(kRows[n], g_tables[n].rgb);
        }
        g_ready = true;
    }
    // The array has static storage: the pointer stays valid for the whole run and the caller must
    // not free it.
    return g_tables;
}

const char *CLR_BuiltinTableName(int row)
{
    if (row < 0 || row >= CLR_BUILTIN_COUNT)
        return nullptr;
    return kRows[row].name;
}

// The list belongs to kRows and its length is found by looking for index -1. A null anchored is
// accepted, and for a row out of range *anchored is left as it was.
const ClrPoint *CLR_BuiltinPoints(int row, int *anchored)
{
    if (row < 0 || row >= CLR_BUILTIN_COUNT)
        return nullptr;
    if (anchored)
        *anchored = kRows[row].anchored;
    return kRows[row].points;
}
