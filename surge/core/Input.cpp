/*
 * Fills the run's state from four text files: settings, cell codes, depths and typhoon track. Each
 * loader reads its file into a RecText and hands it to its text form, which stores values in the
 * state as it goes, so a refused file leaves the earlier ones behind. The card comes first because
 * its NY, NX, DX and DY bound the loops and scale the track. The codes come before the depths,
 * since a code can override a depth. HMIN is read from none of these files and must be set before
 * the depths are derived.
 */
#include "core/Input.h"

#include <cmath>
#include <string>

#include "core/Field.h"
#include "core/Forcing.h"

// Constants at namespace scope are local to their file by default; the extern declarations in
// Input.h give these external linkage, so that include must stay.
const char* const SURGE_CARD_FILE = "card.dat";
const char* const SURGE_MAP_FILE = "map.dat";
const char* const SURGE_DEP_FILE = "dep.dat";
const char* const SURGE_TRACK_FILE = "TyphoonTrack.dat";

// Adds a slash only where one is lacking: "run" and "run/" both give "run/card.dat". An empty dir
// must not get one, or the path would start at the root.
std::string Input_Path(const std::string& dir, const char* name)
{
    if (dir.empty())
        return name;
    if (dir.back() == '/')
        return dir + name;
    return dir + "/" + name;
}

// End of file counts as failure here, unlike in the track loop, where it ends the list.
static bool ReadLine(RecText* t, std::initializer_list<RecItem> items, SurgeError* err)
{
    return Rec_ListRead(t, items.begin(), (int)items.size(), err) == REC_READ_OK;
}

static bool RangeFail(SurgeError* err, const RecText* t, long line, const char* name, double v,
                      const char* limits, SurgeStatus code = SURGE_ERR_RANGE)
{
    char buf[160];
    std::snprintf(buf, sizeof buf, "%s = %.9g (%s)", name, v, limits);
    return Status_Fail(err, code, t->name, line, buf);
}

bool CREAD_Text(SurgeState* s, RecText* t, std::FILE* con, SurgeError* err)
{
    SurgeSettings& c = s->set;
    using K = RecItem;
    if (!Rec_Skip(t, err))
        return false;
    if (!ReadLine(t, {{K::REAL, &c.DT, "DT"}, {K::REAL, &c.DY, "DY"}, {K::REAL, &c.DX, "DX"}}, err))
        return false;
    // Rec_LastLine moves on with every record, so the number is kept now for the checks that
    // follow the last card line.
    long lineDT = Rec_LastLine(t);
    if (!Rec_Skip(t, err))
        return false;
    if (!ReadLine(t, {{K::INT, &c.IREG, "IREG"}}, err))
        return false;
    // This is printed before the range checks, so a card refused later has already shown its IREG
    // line.
    if (con) {
        FreeLine l;
        l.str("IREG=").num(c.IREG);
        std::fprintf(con, "%s\n", l.text.c_str());
    }
    if (!Rec_Skip(t, err))
        return false;
    if (!ReadLine(t, {{K::REAL, &c.WAVEH, "WAVEH"}, {K::REAL, &c.TPER, "TPER"}, {K::REAL, &c.TIDE, "TIDE"}},
                  err))
        return false;
    long lineTide = Rec_LastLine(t);
    if (!Rec_Skip(t, err))
        return false;
    if (!ReadLine(t, {{K::INT, &c.NT, "NT"}, {K::INT, &c.NY, "NY"}, {K::INT, &c.NX, "NX"}}, err))
        return false;
    long lineGrid = Rec_LastLine(t);
    if (!Rec_Skip(t, err))
        return false;
    if (!ReadLine(t, {{K::INT, &c.ICA, "ICA"}, {K::INT, &c.ICB, "ICB"}}, err))
        return false;
    if (!Rec_Skip(t, err))
        return false;
    if (!ReadLine(t, {{K::INT, &c.ICC, "ICC"}}, err))
        return false;
    long lineICC = Rec_LastLine(t);
    if (!Rec_Skip(t, err))
        return false;
    if (!ReadLine(t, {{K::INT, &c.ICD, "ICD"}}, err))
        return false;
    long lineICD = Rec_LastLine(t);
    if (!Rec_Skip(t, err))
        return false;
    if (!ReadLine(t, {{K::REAL, &c.DSCALE, "DSCALE"}, {K::REAL, &c.DUNIF, "DUNIF"}}, err))
        return false;
    // The sponge is switched off: zero cells along both indices.
    c.ISPG = 0;
    c.JSPG = 0;

    // What the fixed grids and the loop cannot take stops the run here,
    // before anything is written.
    if (c.NY < 1 || c.NY > SURGE_MAXNY)
        return RangeFail(err, t, lineGrid, "NY", c.NY, "1..786", SURGE_ERR_GRID);
    // The halo reaches column NX + 4, so 646 interior columns use all 650 stored ones; in the same
    // way 786 rows use all 790.
    if (c.NX < 1 || c.NX > SURGE_MAXNX)
        return RangeFail(err, t, lineGrid, "NX", c.NX, "1..646", SURGE_ERR_GRID);
    // The negated comparisons also refuse NaN, which would pass a test such as DT <= 0.
    if (!(c.DT > 0) || !(c.DY > 0) || !(c.DX > 0)) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "DT = %.9g, DY = %.9g, DX = %.9g", c.DT, c.DY, c.DX);
        return Status_Fail(err, SURGE_ERR_SPACING, t->name, lineDT, buf);
    }
    if (!(std::fabs(c.TIDE) <= 1000.0f))
        return RangeFail(err, t, lineTide, "TIDE", c.TIDE, "-1000..1000 m");
    if (c.ICC < 1)
        return Status_Fail(err, SURGE_ERR_INTERVAL, t->name, lineICC, "ICC = " + std::to_string(c.ICC));
    if (c.ICD < 1)
        return Status_Fail(err, SURGE_ERR_INTERVAL, t->name, lineICD, "ICD = " + std::to_string(c.ICD));
    return true;
}

bool CREAD(SurgeState* s, const std::string& dir, std::FILE* con, SurgeError* err)
{
    RecText t;
    if (!Rec_Load(Input_Path(dir, SURGE_CARD_FILE), SURGE_CARD_FILE, &t, err))
        return false;
    return CREAD_Text(s, &t, con, err);
}

bool MPREAD_Text(SurgeState* s, RecText* t, SurgeError* err)
{
    const int NY = s->set.NY, NX = s->set.NX;
    IGrid& MAP = s->MAP;
    for (int J = 3; J <= NY + 2; ++J) {
        std::string_view rec;
        // The record that could not be read is the one after the last line, hence the + 1 in the
        // message.
        if (!Rec_Next(t, &rec))
            return Status_Fail(err, SURGE_ERR_EOF, t->name, Rec_LastLine(t) + 1,
                               "map.dat needs " + std::to_string(NY) + " rows");
        for (int k = 0; k < NX; ++k) {
            char ch = (std::size_t)k < rec.size() ? rec[(std::size_t)k] : ' ';
            int code;
            if (ch == ' ')
                code = 0;
            else if (ch >= '0' && ch <= '9')
                code = ch - '0';
            else {
                std::string d = "column " + std::to_string(k + 1) + ": ";
                // Printable bytes are shown as they are, others in hex: a tab becomes \x09. The
                // masks keep both digit indexes within 0..15 even where char is signed and the
                // byte is above 127.
                d += (ch >= 32 && ch < 127) ? std::string(1, ch) : std::string("\\x") + "0123456789abcdef"[(ch >> 4) & 15] + "0123456789abcdef"[ch & 15];
                return Status_Fail(err, SURGE_ERR_CODE, t->name, Rec_LastLine(t), d);
            }
            MAP(J, k + 3) = code;
        }
    }
    // Halo: every halo cell takes the code of the nearest interior cell.
    for (int I = 3; I <= NX + 2; ++I) {
        MAP(1, I) = MAP(2, I) = MAP(3, I);
        MAP(NY + 3, I) = MAP(NY + 4, I) = MAP(NY + 2, I);
    }
    // Must follow the loop over I: it runs over the halo rows too and so carries their codes into
    // the corners. MAP(1, 1), for example, gets MAP(1, 3), which already holds MAP(3, 3).
    for (int J = 1; J <= NY + 4; ++J) {
        MAP(J, 1) = MAP(J, 2) = MAP(J, 3);
        MAP(J, NX + 3) = MAP(J, NX + 4) = MAP(J, NX + 2);
    }
    return true;
}

bool MPREAD(SurgeState* s, const std::string& dir, SurgeError* err)
{
    RecText t;
    if (!Rec_Load(Input_Path(dir, SURGE_MAP_FILE), SURGE_MAP_FILE, &t, err))
        return false;
    return MPREAD_Text(s, &t, err);
}

bool DPREAD_Text(SurgeState* s, RecText* t, SurgeError* err)
{
    const SurgeSettings& c = s->set;
    const int NY = c.NY, NX = c.NX;
    for (int J = 3; J <= NY + 2; ++J) {
        std::string_view rec;
        if (!Rec_Next(t, &rec))
            return Status_Fail(err, SURGE_ERR_EOF, t->name, Rec_LastLine(t) + 1,
                               "dep.dat needs " + std::to_string(NY) + " rows");
        for (int I = 3; I <= NX + 2; ++I) {
            char pad[10];
            std::string_view f = Rec_Field(rec, (std::size_t)(I - 3), 10, pad);
            float d;
            if (!Rec_FieldReal(f, &d)) {
                std::string q(f);
                return Status_Fail(err, SURGE_ERR_NUMBER, t->name, Rec_LastLine(t),
                                   "field " + std::to_string(I - 2) + " = \"" + q + "\"");
            }
            // The code wins over the file's depth, though the field must still be a valid number.
            // With TIDE = 1, -999.99 gives H0 = -998.99, below the -500 that marks an excluded
            // cell, and Z0 = 100.
            if (s->MAP(J, I) >= 2)
                d = -999.99f;
            // Only depths above 0.1 are scaled and raised to HMIN; smaller and negative values,
            // which are ground, pass unchanged. With DSCALE = 2 and HMIN = 1, 3 becomes 6, 0.3
            // becomes 1 and -4 stays -4.
            if (d > 0.1f) {
                if (std::fabs(c.DSCALE) <= 0.0001f)
                    d = c.DUNIF;
                else
                    d = d * c.DSCALE;
                d = d > c.HMIN ? d : c.HMIN;   // max(HMIN, d)
            }
            // The sign turns here: d is positive downwards, b is the bed level, positive upwards.
            // With TIDE = 1, d = 20 gives b = -20, H0 = 21 and Z0 = -21; d = 800 is cut to b =
            // -500, so H0 = 501.
            float b = -d;
            b = b > -500.0f ? b : -500.0f;   // max(-500, -d)
            s->H0(J, I) = c.TIDE - b;
            float z = b - c.TIDE;
            s->Z0(J, I) = z < 100.0f ? z : 100.0f;   // min(b - TIDE, 100)
        }
    }
    // Halo strips of H0; the corner blocks and the halo of Z0 stay 0.
    FGrid& H0 = s->H0;
    for (int J = 3; J <= NY + 2; ++J) {
        H0(J, 1) = H0(J, 2) = H0(J, 3);
        H0(J, NX + 3) = H0(J, NX + 4) = H0(J, NX + 2);
    }
    for (int I = 3; I <= NX + 2; ++I) {
        H0(1, I) = H0(2, I) = H0(3, I);
        H0(NY + 3, I) = H0(NY + 4, I) = H0(NY + 2, I);
    }
    return true;
}

bool DPREAD(SurgeState* s, const std::string& dir, SurgeError* err)
{
    RecText t;
    if (!Rec_Load(Input_Path(dir, SURGE_DEP_FILE), SURGE_DEP_FILE, &t, err))
        return false;
    return DPREAD_Text(s, &t, err);
}

bool TRREAD_Text(SurgeState* s, RecText* t, std::FILE* con, SurgeError* err)
{
    SurgeSettings& c = s->set;
    SurgeTrack& k = s->trk;
    if (!Rec_Skip(t, err))
        return false;
    RecItem head[] = {{RecItem::REAL, &c.TRK0, "TRK0"}};
    if (Rec_ListRead(t, head, 1, err) != REC_READ_OK)
        return false;
    long lineTRK0 = Rec_LastLine(t);
    if (!Rec_Skip(t, err))
        return false;
    // Counts only points that passed every check, since it is raised at the end of each turn of
    // the loop.
    c.NTRK = 0;
    for (int p = 1; p <= SURGE_MAXTRK; ++p) {
        float tt = 0, lat = 0, lon = 0, pc = 0, extra = 0;
        RecItem items[] = {{RecItem::REAL, &tt, "time"},
                           {RecItem::REAL, &lat, "latitude"},
                           {RecItem::REAL, &lon, "longitude"},
                           {RecItem::REAL, &pc, "pressure"},
                           {RecItem::REAL, &extra, "fifth value"}};
        // Errors go to a local record first, so the normal end of the track never touches the
        // caller's *err.
        SurgeError e2;
        RecReadResult r = Rec_ListRead(t, items, 5, &e2);
        if (r == REC_READ_EOF)
            break;   // end of file ends the track
        if (r == REC_READ_ERROR) {
            if (err)
                *err = e2;
            return false;
        }
        // Values the wind model cannot take would make every level NaN.
        if (!(lat >= -90.0f && lat <= 90.0f))
            return RangeFail(err, t, Rec_LastLine(t), "latitude", lat, "-90..90");
        // Written as a negation, like the other two checks, so that NaN is refused as well.
        if (!(lon >= -360.0f && lon <= 360.0f))
            return RangeFail(err, t, Rec_LastLine(t), "longitude", lon, "-360..360");
        if (!(pc <= SURGE_PAMB))
            return RangeFail(err, t, Rec_LastLine(t), "pressure", pc, "at most the ambient 1013 hPa");
        k.TRT[p] = tt;
        // The grid's width DX * NX stands for 0.83340454 degrees of longitude from 139.3333
        // eastwards, whatever NX is, so 139.75 lands about halfway across. A centre outside the
        // grid is allowed and gives a negative or larger value.
        k.TRX[p] = (lon - 139.3333f) * c.DX * (float)c.NX / 0.83340454f;
        // Latitude is subtracted from the north edge, so TRY grows southwards as J does: 35.9833
        // gives 0.
        k.TRY[p] = (35.9833f - lat) * c.DY * (float)c.NY / 1.1499977f;
        k.TRPC[p] = pc;
        // Two straight lines in km that meet at 950 hPa, where both give 80; the larger one
        // counts. At 980 hPa they give 103.07 and 128.99, so R0 is 128990 m; at 900 hPa they give
        // 41.55 and -1.65, so R0 is 41550 m.
        float r1 = 0.769f * pc - 650.55f, r2 = 1.633f * pc - 1471.35f;
        k.R0[p] = (r1 > r2 ? r1 : r2) * 1000.0f;   // km to m
        if (!(k.R0[p] > 0)) {
            // Below about 846 hPa the radius formula gives no radius, and the
            // wind field would be NaN everywhere.
            char buf[64];
            std::snprintf(buf, sizeof buf, "pressure = %.9g", pc);
            return Status_Fail(err, SURGE_ERR_PRESSURE, t->name, Rec_LastLine(t), buf);
        }
        c.NTRK = p;
    }
    // Points the table has no room for are not read; count them for a warning.
    k.unused = 0;
    // Blank lines do not count: a file with 103 points leaves unused = 3.
    if (c.NTRK == SURGE_MAXTRK) {
        std::string_view rec;
        while (Rec_Next(t, &rec))
            if (rec.find_first_not_of(" \t\r") != std::string_view::npos)
                ++k.unused;
    }
    // Checked after the points, so a bad point is reported before a bad TRK0.
    if (!(c.TRK0 > 0)) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "TRK0 = %.9g", c.TRK0);
        return Status_Fail(err, SURGE_ERR_TRK0, t->name, lineTRK0, buf);
    }
    if (c.NTRK == 0)
        return Status_Fail(err, SURGE_ERR_NOTRACK, t->name, 0, "NTRK = 0");
    // Echoed only once the whole track is accepted; a refused one prints no points.
    if (con) {
        for (int p = 1; p <= c.NTRK; ++p) {
            FreeLine l;
            l.num(k.TRT[p]).num(k.TRX[p]).num(k.TRY[p]).num(k.TRPC[p]).num(k.R0[p]);
            std::fprintf(con, "%s\n", l.text.c_str());
        }
    }
    return true;
}

bool TRREAD(SurgeState* s, const std::string& dir, std::FILE* con, SurgeError* err)
{
    RecText t;
    if (!Rec_Load(Input_Path(dir, SURGE_TRACK_FILE), SURGE_TRACK_FILE, &t, err))
        return false;
    return TRREAD_Text(s, &t, con, err);
}

// Writes the interior only and leaves the halo as it was. J is the inner loop because a column's
// cells are consecutive in memory.
void SPNG(SurgeState* s)
{
    // Widths ISPG = JSPG = 0: the absorbing layer is empty.
    for (int I = 3; I <= s->set.NX + 2; ++I)
        for (int J = 3; J <= s->set.NY + 2; ++J)
            s->SPG(J, I) = 0.0f;
}
