// Input files: card, map, depth and track readers, their limits and errors.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "CaseBuilder.h"
#include "core/Input.h"
#include "core/Rec.h"

namespace {
// Returns a new state that the caller owns. HMIN is set by hand here, as it is again in
// ErrorsNameFileAndLine, so both start from the same depth floor.
std::unique_ptr<SurgeState> Fresh()
{
    std::unique_ptr<SurgeState> s(Model_Create());
    s->set.HMIN = 1.0f;
    return s;
}

// Feeds text to the card reader without touching the disk. The text is registered under
// SURGE_CARD_FILE, which is how the refusal messages checked below come to name card.dat.
bool ReadCard(SurgeState* s, const std::string& text, SurgeError* err)
{
    RecText t;
    Rec_FromString(SURGE_CARD_FILE, text, &t);
    return CREAD_Text(s, &t, nullptr, err);
}

const char* kCard =
    "1 2 3 comment with numbers\n"
    "4.0, 500 , 250.5\n"
    "99 99 99\n"
    "7\n"
    "text only\n"
    "0.5 8 0.25\n"
    "x\n"
    "0 20 30\n"
    "\n"
    "1 2\n"
    "-\n"
    "900\n"
    "-\n"
    "15\n"
    "-\n"
    "1.5 10\n";
}  // namespace

TEST(Card, ReadsEvenLinesAndSkipsComments)
{
    auto s = Fresh();
    SurgeError err;
    ASSERT_TRUE(ReadCard(s.get(), kCard, &err)) << Status_Message(err);
    const SurgeSettings& c = s->set;
    EXPECT_EQ(c.DT, 4.0f);
    // The order on the card is DT, DY, DX, with DY ahead of DX. Unequal spacings are used so that
    // swapping the two would show, and the line mixes commas with blanks as separators.
    EXPECT_EQ(c.DY, 500.0f);
    EXPECT_EQ(c.DX, 250.5f);
    EXPECT_EQ(c.IREG, 7);
    EXPECT_EQ(c.WAVEH, 0.5f);
    EXPECT_EQ(c.TPER, 8.0f);
    EXPECT_EQ(c.TIDE, 0.25f);
    EXPECT_EQ(c.NY, 20);
    EXPECT_EQ(c.NX, 30);
    EXPECT_EQ(c.ICA, 1);
    EXPECT_EQ(c.ICC, 900);
    EXPECT_EQ(c.ICD, 15);
    EXPECT_EQ(c.DSCALE, 1.5f);
    EXPECT_EQ(c.DUNIF, 10.0f);
}

TEST(Card, ShortLineContinuesOnNextRecord)
{
    // Line 2 holds only DT and DY; DX comes from line 3, so the skip that
    // follows takes line 4 and every later read moves down one line.
    auto s = Fresh();
    SurgeError err;
    std::string card = "c\n4 500\n250\n7\n3\nc\n0 0 0\nc\n0 5 6\nc\n0 0\nc\n2\nc\n2\nc\n1 1\n";
    ASSERT_TRUE(ReadCard(s.get(), card, &err)) << Status_Message(err);
    EXPECT_EQ(s->set.DY, 500.0f);
    EXPECT_EQ(s->set.DX, 250.0f);
    EXPECT_EQ(s->set.IREG, 3);
    EXPECT_EQ(s->set.NX, 6);
}

TEST(Card, ListDirectedForms)
{
    auto s = Fresh();
    SurgeError err;
    // Repeat counts, exponent letters D and E, a null value between commas
    // and a slash ending the read.
    std::string card = "c\n3*2.5D1\nc\n4\nc\n1.,,2E-1\nc\n0 5 6\nc\n2*7\nc\n2 / 99\nc\n+3\nc\n1 /\n";
    // Traced by line: 3*2.5D1 gives 25 to DT, DY and DX alike; "1.,,2E-1" sets WAVEH and TIDE and
    // passes over TPER; 2*7 fills ICA and ICB; "2 / 99" stops at the slash, so 99 goes nowhere; "1
    // /" sets DSCALE and leaves DUNIF alone.
    ASSERT_TRUE(ReadCard(s.get(), card, &err)) << Status_Message(err);
    EXPECT_EQ(s->set.DT, 25.0f);
    EXPECT_EQ(s->set.DX, 25.0f);
    EXPECT_EQ(s->set.WAVEH, 1.0f);
    // The 0 is what the new state already held, so this check and the DUNIF one rest on both
    // settings starting at zero.
    EXPECT_EQ(s->set.TPER, 0.0f);   // null value: unchanged
    EXPECT_FLOAT_EQ(s->set.TIDE, 0.2f);
    EXPECT_EQ(s->set.ICB, 7);
    EXPECT_EQ(s->set.ICD, 3);
    EXPECT_EQ(s->set.DUNIF, 0.0f);   // after the slash
}

TEST(Card, RefusesWhatTheGridsCannotHold)
{
    struct Bad {
        std::string card;
        SurgeStatus code;
        const char* detail;   // part of the message
    };
    // Builds a complete card in which the grid, spacing and two interval lines vary. The rest
    // stays valid, so a refusal can come just from the value under test.
    auto card = [](const char* grid, const char* dt, const char* icc, const char* icd) {
        return std::string("c\n") + dt + "\nc\n1\nc\n0 0 0\nc\n" + grid + "\nc\n0 0\nc\n" + icc + "\nc\n" + icd
               + "\nc\n1 10\n";
    };
    // The limits are NY = 786 and NX = 646, and the first two rows go one past each. Further down,
    // 10.5 is refused because NY must be whole, and 1e39 because it exceeds the largest float,
    // about 3.4e38. The last card ends before its grid line.
    const Bad bad[] = {
        {card("0 787 10", "4 500 500", "2", "2"), SURGE_ERR_GRID, "NY = 787"},
        {card("0 786 647", "4 500 500", "2", "2"), SURGE_ERR_GRID, "NX = 647"},
        {card("0 0 10", "4 500 500", "2", "2"), SURGE_ERR_GRID, "NY = 0"},
        {card("0 10 -3", "4 500 500", "2", "2"), SURGE_ERR_GRID, "NX = -3"},
        {card("0 10 10", "0 500 500", "2", "2"), SURGE_ERR_SPACING, "DT = 0"},
        {card("0 10 10", "4 500 -1", "2", "2"), SURGE_ERR_SPACING, "DX = -1"},
        {card("0 10 10", "4 500 500", "0", "2"), SURGE_ERR_INTERVAL, "ICC = 0"},
        {card("0 10 10", "4 500 500", "2", "-5"), SURGE_ERR_INTERVAL, "ICD = -5"},
        {card("0 10.5 10", "4 500 500", "2", "2"), SURGE_ERR_NUMBER, "NY = \"10.5\""},
        {card("0 10 10", "4 5x0 500", "2", "2"), SURGE_ERR_NUMBER, "DY = \"5x0\""},
        {card("0 10 10", "4 1e39 500", "2", "2"), SURGE_ERR_NUMBER, "DY"},
        {card("0 10 10", "4 nan 500", "2", "2"), SURGE_ERR_NUMBER, "DY"},
        {"c\n4 500 500\nc\n1\n", SURGE_ERR_EOF, "card.dat"},
    };
    for (const Bad& b : bad) {
        // A new state for each card keeps settings read from one case out of the next.
        auto s = Fresh();
        SurgeError err;
        EXPECT_FALSE(ReadCard(s.get(), b.card, &err)) << b.detail;
        EXPECT_EQ(err.code, b.code) << b.detail;
        std::string m = Status_Message(err);
        EXPECT_NE(m.find("card.dat"), std::string::npos) << m;
        EXPECT_NE(m.find(b.detail), std::string::npos) << m;
    }
    // The largest grid is accepted.
    auto s = Fresh();
    SurgeError err;
    // Besides the grid limits, this card has both intervals at 1, the smallest positive whole
    // number.
    EXPECT_TRUE(ReadCard(s.get(), card("0 786 646", "1 1 1", "1", "1"), &err)) << Status_Message(err);
}

TEST(MapDepth, CodesHaloAndDepthRules)
{
    TestCase t;
    t.NY = 3;
    t.NX = 8;
    t.DSCALE = 2;
    t.TIDE = 0.5f;
    t.Uniform('0', 10);
    // File row 1, column 1 lands at (3,3), since two halo cells surround the grid; with NY = 3 and
    // NX = 8 the indices run to 7 and 12. The first record has five characters, so column 6, at
    // (3,8), is already padding.
    t.map = {"01 23", "1111", "00000000"};   // short records pad with code 0
    t.Point(0, 0, 950);
    t.dep = {{0.1f, 0.1001f, 800, 5, 5, -3, 5, 5}, {0.05f, 0.3f, 250, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1, 1, 1}};
    SurgeError err;
    auto s = Case_Build(t, &err);
    ASSERT_TRUE(s) << Status_Message(err);
    EXPECT_EQ(s->MAP(3, 3), 0);
    EXPECT_EQ(s->MAP(3, 4), 1);
    EXPECT_EQ(s->MAP(3, 5), 0);   // blank
    EXPECT_EQ(s->MAP(3, 6), 2);
    EXPECT_EQ(s->MAP(3, 7), 3);
    EXPECT_EQ(s->MAP(3, 8), 0);   // past the short record
    EXPECT_EQ(s->MAP(4, 10), 0);
    // Halo holds the nearest interior code, corners included.
    EXPECT_EQ(s->MAP(1, 4), 1);
    EXPECT_EQ(s->MAP(2, 6), 2);
    EXPECT_EQ(s->MAP(1, 1), 0);
    EXPECT_EQ(s->MAP(4, 1), 1);
    // The far corner copies the last interior cell, (5,10).
    EXPECT_EQ(s->MAP(7, 12), 0);

    // The tide is added to the depth in H0 and taken off the bed height in Z0. A depth of 0.1 thus
    // gives H0 = 0.6 and Z0 = -0.6.
    const float tide = 0.5f;
    // 0.1 stays as read: bed -0.1.
    EXPECT_FLOAT_EQ(s->H0(3, 3), tide + 0.1f);
    EXPECT_FLOAT_EQ(s->Z0(3, 3), -0.1f - tide);
    // 0.1001 is scaled (0.2002) and raised to HMIN.
    EXPECT_FLOAT_EQ(s->H0(3, 4), tide + 1.0f);
    // 800 doubled is beyond 500: bed -500.
    EXPECT_FLOAT_EQ(s->H0(3, 5), tide + 500.0f);
    // Codes 2 and 3: bed 999.99, Z0 100, whatever the file says.
    EXPECT_FLOAT_EQ(s->H0(3, 6), tide - 999.99f);
    EXPECT_FLOAT_EQ(s->Z0(3, 6), 100.0f);
    EXPECT_FLOAT_EQ(s->H0(3, 7), s->H0(3, 6));
    EXPECT_FLOAT_EQ(s->Z0(3, 7), 100.0f);
    // Land 3 m high; values <= 0.1 are neither scaled nor floored.
    EXPECT_FLOAT_EQ(s->Z0(3, 8), 3.0f - tide);
    EXPECT_FLOAT_EQ(s->H0(4, 3), tide + 0.05f);
    EXPECT_FLOAT_EQ(s->H0(4, 4), tide + 1.0f);   // 0.3 x 2 = 0.6, floored
    // 250 x 2 comes to exactly 500, the edge of the depth limit.
    EXPECT_FLOAT_EQ(s->H0(4, 5), tide + 500.0f);
    // Halo strips of H0, corners and the Z0 halo stay 0.
    EXPECT_FLOAT_EQ(s->H0(3, 1), s->H0(3, 3));
    EXPECT_FLOAT_EQ(s->H0(3, 12), s->H0(3, 10));
    EXPECT_FLOAT_EQ(s->H0(1, 5), s->H0(3, 5));
    EXPECT_FLOAT_EQ(s->H0(7, 5), s->H0(5, 5));
    // Unlike MAP, whose corners are filled, H0 copies its strips from the interior rows and
    // columns alone.
    EXPECT_EQ(s->H0(1, 1), 0.0f);
    EXPECT_EQ(s->Z0(1, 5), 0.0f);
    EXPECT_EQ(s->Z0(3, 1), 0.0f);
}

// With DSCALE = 0, file depths above 0.1 are replaced by DUNIF instead of being scaled, so 10 and
// 7 both become 0.5 and then rise to the floor of 1. The 0.05 is kept as read, the same exemption
// as with a nonzero scale.
TEST(MapDepth, UniformDepthWhenScaleIsZero)
{
    TestCase t;
    t.NY = 1;
    t.NX = 3;
    t.DSCALE = 0;
    t.DUNIF = 0.5f;
    t.Uniform('0', 10);
    t.Point(0, 0, 950);
    t.dep = {{10, 0.05f, 7}};
    SurgeError err;
    auto s = Case_Build(t, &err);
    ASSERT_TRUE(s) << Status_Message(err);
    EXPECT_FLOAT_EQ(s->H0(3, 3), 1.0f);   // DUNIF 0.5 raised to HMIN
    EXPECT_FLOAT_EQ(s->H0(3, 4), 0.05f);
    EXPECT_FLOAT_EQ(s->H0(3, 5), 1.0f);
}

TEST(MapDepth, FieldForms)
{
    struct F {
        const char* field;
        bool ok;
        float v;
    };
    // Fields are ten characters wide, and blanks inside one are dropped, so "1 2.5" reads as 12.5.
    // An empty field is a valid 0. A comma, letters, a second point or a value too large for a
    // float make the read fail.
    const F cases[] = {{"          ", true, 0},   {"      12.5", true, 12.5f}, {"12        ", true, 12},
                       {"  1 2.5   ", true, 12.5f}, {"   -3.00  ", true, -3},  {"  1.5E+02 ", true, 150},
                       {"    1.5D-1", true, 0.15f}, {"     -.5  ", true, -0.5f}, {"  12,5    ", false, 0},
                       {"    abc   ", false, 0},    {"      1e99", false, 0},    {"   1.2.3  ", false, 0}};
    for (const F& c : cases) {
        // Starting from -1 shows that a blank field really stores 0 and does not just leave the
        // variable alone.
        float v = -1;
        EXPECT_EQ(Rec_FieldReal(c.field, &v), c.ok) << c.field;
        if (c.ok) {
            EXPECT_FLOAT_EQ(v, c.v) << c.field;
        }
    }
}

TEST(MapDepth, ErrorsNameFileAndLine)
{
    TestCase t;
    t.NY = 3;
    t.NX = 4;
    t.Uniform('1', 5);
    t.Point(0, 0, 950);
    struct Bad {
        const char* file;
        std::string text;
        SurgeStatus code;
        const char* where;
    };
    const Bad bad[] = {
        {"map.dat", "1111\n11x1\n1111\n", SURGE_ERR_CODE, "line 2: unreadable cell code: column 3: x"},
        {"map.dat", "1111\n1111\n", SURGE_ERR_EOF, "line 3"},
        {"dep.dat", "       5.0       5.0       5.0       5.0\n       5.0      5..0\n", SURGE_ERR_NUMBER,
         "line 2: unreadable number: field 2"},
        {"dep.dat", "       5.0\n", SURGE_ERR_EOF, "line 2"},
    };
    for (const Bad& b : bad) {
        std::unique_ptr<SurgeState> s(Model_Create());
        s->set.HMIN = 1.0f;
        SurgeError err;
        RecText r;
        Rec_FromString(SURGE_CARD_FILE, t.CardText(), &r);
        // The order matters: the card supplies the grid size for the map, and the cell codes must
        // be in place before the depths, because codes 2 and 3 override the file's value.
        ASSERT_TRUE(CREAD_Text(s.get(), &r, nullptr, &err));
        bool ok;
        if (std::string(b.file) == "map.dat") {
            Rec_FromString(SURGE_MAP_FILE, b.text, &r);
            ok = MPREAD_Text(s.get(), &r, &err);
        } else {
            Rec_FromString(SURGE_MAP_FILE, t.MapText(), &r);
            ASSERT_TRUE(MPREAD_Text(s.get(), &r, &err));
            Rec_FromString(SURGE_DEP_FILE, b.text, &r);
            ok = DPREAD_Text(s.get(), &r, &err);
        }
        EXPECT_FALSE(ok);
        EXPECT_EQ(err.code, b.code);
        std::string m = Status_Message(err);
        // Position 0 means that the message begins with the file name, not merely that it mentions
        // it.
        EXPECT_EQ(m.find(std::string("surge: ") + b.file), 0u) << m;
        EXPECT_NE(m.find(b.where), std::string::npos) << m;
    }
}

TEST(Track, MappingAndRadius)
{
    TestCase t;
    t.NY = 20;
    t.NX = 30;
    t.DX = 500;
    t.DY = 400;
    t.Uniform('1', 5);
    // Each entry is time, latitude, longitude and pressure. The first two positions are the
    // corners of the mapped area: they must land on (0, 0) and on (NX x DX, NY x DY) = (15000,
    // 8000), whatever the cell size. TRY grows as latitude falls.
    t.track = {{0, 35.9833f, 139.3333f, 930}, {1, 34.8333023f, 140.16670454f, 990}, {2, 35, 139.8f, 950}};
    SurgeError err;
    auto s = Case_Build(t, &err);
    ASSERT_TRUE(s) << Status_Message(err);
    EXPECT_EQ(s->set.NTRK, 3);
    EXPECT_EQ(s->set.TRK0, 60.0f);
    EXPECT_NEAR(s->trk.TRX[1], 0.0f, 0.01f);
    EXPECT_NEAR(s->trk.TRY[1], 0.0f, 0.01f);
    EXPECT_NEAR(s->trk.TRX[2], 30 * 500.0f, 0.1f);
    EXPECT_NEAR(s->trk.TRY[2], 20 * 400.0f, 0.1f);
    // The radius depends on pressure, with the branches meeting at 950. At 930 it is 15380 m below
    // the 80 km found there, and at 990 it is 65320 m above.
    EXPECT_NEAR(s->trk.R0[1], 64620.0f, 10.0f);    // first branch
    EXPECT_NEAR(s->trk.R0[2], 145320.0f, 10.0f);   // second branch
    EXPECT_NEAR(s->trk.R0[3], 80000.0f, 10.0f);    // both give 80 km
    EXPECT_EQ(s->trk.TRPC[2], 990.0f);
    EXPECT_EQ(s->trk.TRT[3], 2.0f);
}

TEST(Track, LimitsAndEndOfFile)
{
    // Grid size and spacing are set by hand because no card is read here and the position mapping
    // needs them. The state is handed over through out even when the read fails, so the caller
    // must delete it in both cases.
    auto read = [](const std::string& text, SurgeError* err, SurgeState** out) {
        std::unique_ptr<SurgeState> s(Model_Create());
        s->set.NX = s->set.NY = 10;
        s->set.DX = s->set.DY = 100;
        RecText t;
        Rec_FromString(SURGE_TRACK_FILE, text, &t);
        bool ok = TRREAD_Text(s.get(), &t, nullptr, err);
        *out = s.release();
        return ok;
    };
    std::string head = "h\n60\nh\n";
    std::string many = head;
    for (int k = 0; k < 120; ++k)
        many += std::to_string(k) + " 35 139.5 950 0\n";
    SurgeError err;
    SurgeState* s;
    ASSERT_TRUE(read(many, &err, &s));
    // Points beyond the hundredth are dropped without an error. Times count from 0 but the arrays
    // from 1, so entry 100 holds time 99.
    EXPECT_EQ(s->set.NTRK, 100);
    EXPECT_EQ(s->trk.TRT[100], 99.0f);
    delete s;
    // A point whose fifth value is on the next line still reads; a point cut
    // by the end of the file is dropped.
    ASSERT_TRUE(read(head + "0 35 139.5 950\n0\n1 35 139.5\n", &err, &s));
    EXPECT_EQ(s->set.NTRK, 1);
    delete s;

    struct Bad {
        std::string text;
        SurgeStatus code;
        const char* detail;
    };
    const Bad bad[] = {
        {head, SURGE_ERR_NOTRACK, "NTRK = 0"},
        {"h\n0\nh\n0 35 139.5 950 0\n", SURGE_ERR_TRK0, "line 2: track interval must be positive: TRK0 = 0"},
        {"h\n-5\nh\n0 35 139.5 950 0\n", SURGE_ERR_TRK0, "TRK0 = -5"},
        {head + "0 35 139.5 950 0\n1 35 abc 950 0\n", SURGE_ERR_NUMBER, "line 5: unreadable number: longitude"},
        {"h\n", SURGE_ERR_EOF, "line 2"},
        {head + "0 35 139.5 950 0\n1 35 139.5 840 0\n", SURGE_ERR_PRESSURE,
         "line 5: central pressure too low for the wind model: pressure = 840"},
    };
    for (const Bad& b : bad) {
        SurgeError e;
        EXPECT_FALSE(read(b.text, &e, &s));
        // Deleted before the checks and after a failed read too, since the next pass overwrites
        // the pointer.
        delete s;
        EXPECT_EQ(e.code, b.code);
        std::string m = Status_Message(e);
        EXPECT_NE(m.find("TyphoonTrack.dat"), std::string::npos) << m;
        EXPECT_NE(m.find(b.detail), std::string::npos) << m;
    }
}

// CREAD is given a directory and opens the card itself, unlike CREAD_Text. The message must name
// the bare file, without the directory in front of it.
TEST(Input, MissingFileIsNamed)
{
    std::unique_ptr<SurgeState> s(Model_Create());
    SurgeError err;
    std::string dir = Case_TempDir("missing");
    EXPECT_FALSE(CREAD(s.get(), dir, nullptr, &err));
    EXPECT_EQ(err.code, SURGE_ERR_OPEN);
    EXPECT_EQ(Status_Message(err).find("surge: card.dat: cannot open file"), 0u) << Status_Message(err);
}
