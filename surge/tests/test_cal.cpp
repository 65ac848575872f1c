// The time loop: step count, ramp, output intervals and the result files.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CaseBuilder.h"
#include "core/Cal.h"
#include "core/Output.h"

namespace {
std::vector<std::string> Lines(const std::string& path)
{
    std::ifstream f(path);
    std::vector<std::string> v;
    std::string l;
    while (std::getline(f, l))
        v.push_back(l);
    return v;
}

int CountSnapshots(const std::string& dir)
{
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir + "/output"))
        n += e.path().extension() == ".dat";
    return n;
}

// A small bay: sea 8 m deep, a land strip in the north, a storm passing.
// NT = (NTRK-1) TRK0 / DT * 60 + 1 with two points: TRK0 = nt-1 steps of DT.
TestCase Bay(int steps, int icc, int icd)
{
    TestCase t;
    t.NY = 12;
    t.NX = 10;
    t.DT = 30;
    t.ICC = icc;
    t.ICD = icd;
    t.TIDE = 0.25f;
    t.Uniform('1', 8);
    for (int c = 0; c < t.NX; ++c) {
        t.map[0][c] = t.map[1][c] = '0';
        t.dep[0][c] = -3;
        t.dep[1][c] = -0.5f;
    }
    t.dep[5][5] = 0.1f;   // kept as read: 0.35 m of water, flagged in snapshots
    t.map[9][5] = '2';
    t.TRK0 = (steps - 1) * t.DT / 60.0f;
    t.Point(2000, 6000, 960);
    t.Point(8000, 6000, 960);
    return t;
}

bool RunCal(const TestCase& t, const std::string& dir, std::string* console, SurgeError* err)
{
    auto s = Case_Build(t, err);
    if (!s)
        return false;
    std::FILE* con = std::tmpfile();
    bool ok = CAL(s.get(), dir, con, err);
    std::rewind(con);
    char buf[4096];
    size_t n;
    console->clear();
    while ((n = std::fread(buf, 1, sizeof buf, con)) > 0)
        console->append(buf, n);
    std::fclose(con);
    return ok;
}

int Count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1))
        ++n;
    return n;
}
}  // namespace

TEST(Cal, StepCountFromTrack)
{
    struct C {
        int ntrk;
        float trk0, dt;
        int nt;
    };
    const C cases[] = {{3, 60, 10, 721}, {1, 60, 10, 1}, {11, 60, 4, 9001}, {2, 10, 30, 21},
                       {2, 1e30f, 1, INT_MAX}, {2, 0.001f, 10, 1}};
    for (const C& c : cases) {
        SurgeSettings s;
        s.NTRK = c.ntrk;
        s.TRK0 = c.trk0;
        s.DT = c.dt;
        EXPECT_EQ(CAL_StepCount(s), c.nt) << c.ntrk << " " << c.trk0 << " " << c.dt;
    }
    EXPECT_EQ(CAL_Time(1, 10), 0.0f);
    EXPECT_EQ(CAL_Time(721, 10), 120.0f);
}

TEST(Cal, Ramp)
{
    EXPECT_EQ(CAL_Ramp(0), 0.0f);
    EXPECT_FLOAT_EQ(CAL_Ramp(5), 0.5f);
    EXPECT_EQ(CAL_Ramp(10), 1.0f);   // end of the cosine branch
    EXPECT_EQ(CAL_Ramp(10.001f), 1.0f);
    EXPECT_EQ(CAL_Ramp(600), 1.0f);
    EXPECT_LT(CAL_Ramp(2), CAL_Ramp(3));
}

TEST(Cal, SnapshotNames)
{
    const std::pair<int, const char*> names[] = {{1, "output/e001.dat"},   {9, "output/e009.dat"},
                                                 {10, "output/e010.dat"},  {99, "output/e099.dat"},
                                                 {100, "output/e100.dat"}, {999, "output/e999.dat"},
                                                 {1000, "output/e***.dat"}, {12345, "output/e***.dat"}};
    for (const auto& n : names)
        EXPECT_EQ(Out_SnapshotName(n.first), n.second);
}

TEST(Cal, IntervalsOfSnapshotsMonitorAndConsole)
{
    std::string dir = Case_TempDir("intervals"), con;
    std::filesystem::create_directories(dir + "/output");
    SurgeError err;
    ASSERT_TRUE(RunCal(Bay(21, 5, 3), dir, &con, &err)) << Status_Message(err);
    // Snapshots at steps 1, 6, 11, 16, 21; records at 1, 4, ..., 19; a
    // console line at steps 1, 11, 21 showing 0, 10, 20.
    EXPECT_EQ(CountSnapshots(dir), 5);
    EXPECT_TRUE(std::filesystem::exists(dir + "/output/e005.dat"));
    auto mon = Lines(dir + "/e_mon.out");
    ASSERT_EQ(mon.size(), 7u);
    EXPECT_EQ(mon[0], "     0.0    0.25000E+00");   // (15, 99) lies outside: TIDE + 0
    EXPECT_EQ(mon[1].substr(0, 8), "     1.5");     // step 4 starts at 1.5 minutes
    EXPECT_EQ(Count(con, " Step="), 3);
    EXPECT_NE(con.find(" Step=          0 /         21   t(min)=       0.000000       0.000000"), std::string::npos)
        << con;
    EXPECT_NE(con.find(" Step=         20 /         21"), std::string::npos);
    // No dump before step 50.
    EXPECT_FALSE(std::filesystem::exists(dir + "/tempE.dat"));
    EXPECT_TRUE(std::filesystem::exists(dir + "/etamax.out"));
    // Nothing is left under a temporary name.
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
        EXPECT_EQ(e.path().string().find(".part"), std::string::npos) << e.path();
}

TEST(Cal, IntervalOfOneWritesNothing)
{
    std::string dir = Case_TempDir("interval1"), con;
    SurgeError err;
    // ICC = 1: no snapshot, so the output folder is not needed.
    ASSERT_TRUE(RunCal(Bay(12, 1, 1), dir, &con, &err)) << Status_Message(err);
    EXPECT_FALSE(std::filesystem::exists(dir + "/output"));
    EXPECT_EQ(std::filesystem::file_size(dir + "/e_mon.out"), 0u);
}

TEST(Cal, MissingOutputFolderStopsBeforeAnyFile)
{
    std::string dir = Case_TempDir("nofolder"), con;
    SurgeError err;
    EXPECT_FALSE(RunCal(Bay(12, 2, 2), dir, &con, &err));
    EXPECT_EQ(err.code, SURGE_ERR_FOLDER);
    EXPECT_EQ(Status_Message(err).find("surge: output: folder not found"), 0u) << Status_Message(err);
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

TEST(Cal, FilesHoldTheStateTheyName)
{
    std::string dir = Case_TempDir("files"), con;
    std::filesystem::create_directories(dir + "/output");
    TestCase t = Bay(121, 60, 7);
    SurgeError err;
    ASSERT_TRUE(RunCal(t, dir, &con, &err)) << Status_Message(err);

    // The same run in memory up to step 100, the last multiple of 50, and to
    // step 61, the second snapshot.
    auto s = Case_Build(t, &err);
    ASSERT_TRUE(s);
    CAL_Init(s.get());
    SweepPlan plan;
    Sweep_Prepare(s.get(), &plan);
    std::string snap2, tempE, tempP, tempQ;
    for (int step = 1; step <= 100; ++step) {
        s->NSTEP = step;
        CAL_Advance(s.get(), &plan, nullptr);
        if (step == 61) {
            CAL_SnapshotLevels(s.get());
            snap2 = Out_SnapshotText(s.get());
        }
        if (step % 10 == 0)
            CAL_Extremes(s.get());
    }
    auto slurp = [](const std::string& p) {
        std::ifstream f(p, std::ios::binary);
        std::stringstream b;
        b << f.rdbuf();
        return b.str();
    };
    EXPECT_EQ(slurp(dir + "/tempE.dat"), Out_TempText(s.get(), 'E'));
    EXPECT_EQ(slurp(dir + "/tempP.dat"), Out_TempText(s.get(), 'P'));
    EXPECT_EQ(slurp(dir + "/tempQ.dat"), Out_TempText(s.get(), 'Q'));
    EXPECT_EQ(slurp(dir + "/output/e002.dat"), snap2);
    EXPECT_EQ(CountSnapshots(dir), 3);   // steps 1, 61, 121

    // Shapes: NY records of NX fields; a snapshot has NX x NY records.
    auto te = Lines(dir + "/tempE.dat");
    ASSERT_EQ(te.size(), (size_t)t.NY);
    for (const auto& l : te)
        EXPECT_EQ(l.size(), (size_t)t.NX * 9);
    auto tq = Lines(dir + "/tempQ.dat");
    EXPECT_EQ(tq[0].size(), (size_t)t.NX * 11);
    auto sn = Lines(dir + "/output/e001.dat");
    ASSERT_EQ(sn.size(), (size_t)t.NX * t.NY);
    EXPECT_EQ(sn[0].substr(0, 24), "   0.100E+01   0.000E+00");   // I = 3 (x 1), south row (y 0)
    EXPECT_EQ(sn[t.NY - 1].substr(12, 12), "   0.110E+02");       // north row: y = NY - 1
    EXPECT_EQ(sn[t.NY].substr(0, 12), "   0.200E+01");
    // Land (the two northern rows) and the 1 m deep cell show TIDE - 999;
    // the excluded cell too.
    auto level = [&](const std::vector<std::string>& v, int row, int col) {
        // record of cell (row from north, col from west)
        return v[(size_t)col * t.NY + (t.NY - 1 - row)].substr(24, 12);
    };
    EXPECT_EQ(level(sn, 0, 4), "  -0.999E+03");
    EXPECT_EQ(level(sn, 5, 5), "  -0.999E+03");
    EXPECT_EQ(level(sn, 9, 5), "  -0.999E+03");
    EXPECT_EQ(level(sn, 9, 8), "   0.250E+00");   // sea at rest at step 1
    // The typhoon centre (2000 m east, 6000 m south of the first cell at
    // step 1: row 6, col 2) and the cells within one diagonal of it are
    // flagged TIDE + 999; a cell two cells away is not.
    EXPECT_EQ(level(sn, 6, 2), "   0.999E+03");
    EXPECT_EQ(level(sn, 5, 2), "   0.999E+03");
    EXPECT_EQ(level(sn, 6, 3), "   0.999E+03");
    EXPECT_EQ(level(sn, 6, 4), "   0.250E+00");

    // etamax >= TIDE >= etamin everywhere; land that never flooded shows TIDE.
    auto mx = Lines(dir + "/etamax.out"), mn = Lines(dir + "/etamin.out");
    ASSERT_EQ(mx.size(), (size_t)t.NY);
    for (int r = 0; r < t.NY; ++r)
        for (int c = 0; c < t.NX; ++c) {
            float a = std::stof(mx[r].substr(12 * c, 12)), b = std::stof(mn[r].substr(12 * c, 12));
            EXPECT_GE(a, 0.25f);
            EXPECT_LE(b, 0.25f);
        }
    EXPECT_EQ(mx[0].substr(0, 12), "   0.250E+00");
    // The excluded cell beside the sea took its level, so tempE does not
    // show its initial 100 there; dry land keeps its ground level.
    EXPECT_NE(te[9].substr(9 * 5, 9), "  100.000");
    EXPECT_EQ(te[0].substr(0, 9), "    2.750");   // land 3 m above the datum, TIDE 0.25
}
