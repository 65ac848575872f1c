// The surge program run as a whole in a folder of its own: phase lines,
// result files and their shapes; bad input stops with status 1, a message
// naming the file and no result file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CaseBuilder.h"

namespace fs = std::filesystem;

namespace {
struct Result {
    int status = -1;
    std::string out, err;
};

std::string Slurp(const std::string& p)
{
    std::ifstream f(p, std::ios::binary);
    std::stringstream b;
    b << f.rdbuf();
    return b.str();
}

std::vector<std::string> Lines(const std::string& p)
{
    std::vector<std::string> v;
    std::istringstream in(Slurp(p));
    std::string l;
    while (std::getline(in, l))
        v.push_back(l);
    return v;
}

// Runs the program in dir; env is put before the command, out is where
// standard output goes.
Result RunIn(const std::string& dir, const std::string& env = "", const std::string& out = "stdout.txt")
{
    std::string cmd = "cd '" + dir + "' && " + env + " '" SURGE_EXE "' > " + out + " 2> stderr.txt";
    int rc = std::system(cmd.c_str());
    Result r;
    r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    r.out = Slurp(dir + "/stdout.txt");
    r.err = Slurp(dir + "/stderr.txt");
    fs::remove(dir + "/stdout.txt");
    fs::remove(dir + "/stderr.txt");
    return r;
}

// 8 x 6 cells of sea with a land row; a storm over 55 steps so every kind
// of file is written.
TestCase Tiny()
{
    TestCase t;
    t.NY = 8;
    t.NX = 6;
    t.DT = 60;
    t.ICC = 20;
    t.ICD = 5;
    t.Uniform('1', 6);
    t.map[0] = "000000";
    t.dep[0] = {-2, -2, -2, -2, -2, -2};
    t.TRK0 = 54;   // NT = 54 / 60 * 60 + 1 = 55
    t.Point(1000, 4000, 970);
    t.Point(5000, 4000, 975);
    return t;
}

const char* const kResults[] = {"e_mon.out", "etamax.out", "etamin.out", "tempE.dat", "tempP.dat", "tempQ.dat"};
}  // namespace

TEST(Program, RunsAndWritesEveryFile)
{
    TestCase t = Tiny();
    std::string dir = Case_TempDir("program");
    Case_Write(t, dir);
    Result r = RunIn(dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // Phase lines in order, the track echo, the step lines.
    const char* phases[] = {" IREG=", " :::CREAD END:::", " :::MPREAD END:::", " :::DPREAD END:::",
                            " :::SPNG END:::", " :::CAL START:::", " Step=          0 /         55",
                            " Step=         50 /         55", " :::CAL END:::"};
    size_t at = 0;
    for (const char* p : phases) {
        size_t f = r.out.find(p, at);
        ASSERT_NE(f, std::string::npos) << p << "\n" << r.out;
        at = f;
    }
    EXPECT_EQ(r.out.substr(r.out.size() - 15), " :::CAL END:::\n");
    size_t echo = r.out.find(":::DPREAD END:::\n") + 17;
    std::string firstPoint = r.out.substr(echo, r.out.find('\n', echo) - echo);
    EXPECT_NE(firstPoint.find("970.0000"), std::string::npos) << firstPoint;

    for (const char* f : kResults)
        EXPECT_TRUE(fs::exists(dir + "/" + f)) << f;
    // Snapshots at steps 1, 21, 41.
    EXPECT_TRUE(fs::exists(dir + "/output/e003.dat"));
    EXPECT_FALSE(fs::exists(dir + "/output/e004.dat"));
    EXPECT_EQ(Lines(dir + "/e_mon.out").size(), 11u);   // steps 1, 6, ..., 51
    for (const char* f : {"tempE.dat", "tempP.dat", "tempQ.dat", "etamax.out", "etamin.out"}) {
        auto v = Lines(dir + "/" + f);
        ASSERT_EQ(v.size(), 8u) << f;
        size_t w = std::string(f) == "tempE.dat" ? 9 : (f[0] == 't' ? 11 : 12);
        for (const auto& l : v)
            EXPECT_EQ(l.size(), 6 * w) << f;
    }
    auto snap = Lines(dir + "/output/e002.dat");
    ASSERT_EQ(snap.size(), 48u);
    for (const auto& l : snap)
        EXPECT_EQ(l.size(), 60u);
}

TEST(Program, BadInputStopsWithoutResults)
{
    struct Bad {
        const char* name;
        std::string file, text;   // replaces one input ("" text: removes it)
        const char* message;      // start of the message on standard error
    };
    TestCase t = Tiny();
    std::string card = t.CardText();
    auto replace = [](std::string s, const std::string& a, const std::string& b) {
        return s.replace(s.find(a), a.size(), b);
    };
    const Bad bad[] = {
        {"nodep", "dep.dat", "", "surge: dep.dat: cannot open file"},
        {"bigNY", "card.dat", replace(card, "0 8 6", "0 900 6"),
         "surge: card.dat, line 8: value outside the fixed grid: NY = 900 (1..786)"},
        {"icc0", "card.dat", replace(card, "\n20\n", "\n0\n"), "surge: card.dat, line 12: output interval"},
        {"badmap", "map.dat", "000000\n111111\n11?111\n", "surge: map.dat, line 3: unreadable cell code"},
        {"shortmap", "map.dat", "000000\n", "surge: map.dat, line 2: premature end of file"},
        {"baddep", "dep.dat", "      1.0x\n", "surge: dep.dat, line 1: unreadable number"},
        {"notrack", "TyphoonTrack.dat", "a\n60\nb\n", "surge: TyphoonTrack.dat: no track points"},
        {"trk0", "TyphoonTrack.dat", "a\n0\nb\n0 35 139.5 950 0\n",
         "surge: TyphoonTrack.dat, line 2: track interval must be positive"},
        {"nooutput", "output", "", "surge: output: folder not found"},
    };
    for (const Bad& b : bad) {
        std::string dir = Case_TempDir(std::string("bad_") + b.name);
        Case_Write(t, dir);
        fs::remove_all(dir + "/" + b.file);
        if (!b.text.empty()) {
            std::ofstream f(dir + "/" + b.file, std::ios::binary);
            f << b.text;
        }
        Result r = RunIn(dir);
        EXPECT_EQ(r.status, 1) << b.name;
        EXPECT_EQ(r.err.find(b.message), 0u) << b.name << ": " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << b.name << ": " << r.err;
        EXPECT_EQ(r.out.find(":::CAL END:::"), std::string::npos) << b.name;
        for (const char* f : kResults)
            EXPECT_FALSE(fs::exists(dir + "/" + f)) << b.name << ": " << f;
        if (fs::exists(dir + "/output")) {
            EXPECT_TRUE(fs::is_empty(dir + "/output")) << b.name;
        }
    }
}

namespace {
// No file of a run: none of the result files, nothing in output/ but what
// `keep` names, nothing under a temporary name anywhere.
void ExpectNothingWritten(const std::string& dir, const std::string& what,
                          const std::vector<std::string>& keep = {})
{
    for (const char* f : kResults) {
        if (std::find(keep.begin(), keep.end(), f) == keep.end()) {
            EXPECT_FALSE(fs::exists(fs::symlink_status(dir + "/" + f))) << what << ": " << f;
        }
    }
    if (fs::exists(dir + "/output")) {
        for (const auto& e : fs::directory_iterator(dir + "/output")) {
            EXPECT_NE(std::find(keep.begin(), keep.end(), "output/" + e.path().filename().string()), keep.end())
                << what << ": " << e.path();
        }
    }
    for (const auto& e : fs::recursive_directory_iterator(dir))
        EXPECT_EQ(e.path().string().find(".part"), std::string::npos) << what << ": " << e.path();
}

// Deep water on cells far too small for the time step: the levels blow up.
TestCase Unstable()
{
    TestCase t = Tiny();
    t.DT = 4;
    t.DX = t.DY = 50;
    t.Uniform('1', 500);
    t.TRK0 = 10;
    t.track.clear();
    t.Point(50, 200, 950);
    t.Point(250, 200, 960);
    return t;
}
}  // namespace

// A run that blows up stops at once, says where and why, and leaves the
// results of the run before it as they were.
TEST(Program, LevelsOutOfRangeStopTheRun)
{
    std::string dir = Case_TempDir("unstable");
    Case_Write(Unstable(), dir);
    for (const char* f : {"e_mon.out", "output/e001.dat"}) {
        std::ofstream o(dir + "/" + f);
        o << "earlier run\n";
    }
    Result r = RunIn(dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.find("surge: the water level left the range of the model: level "), 0u) << r.err;
    for (const char* part : {" at step ", " in map.dat row ", ", column ", "likely cause: the time step is too long for the "
                             "grid spacing and depth", "DT = 4 s, DX = 50 m, DY = 50 m, h = 500 m"})
        EXPECT_NE(r.err.find(part), std::string::npos) << part << "\n" << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(r.out.find(":::CAL END:::"), std::string::npos);
    EXPECT_EQ(Slurp(dir + "/e_mon.out"), "earlier run\n");
    EXPECT_EQ(Slurp(dir + "/output/e001.dat"), "earlier run\n");
    ExpectNothingWritten(dir, "unstable", {"e_mon.out", "output/e001.dat"});
}

// The sample bay with the time step of the first line too long for cells of
// 50 m ("4 50 50"): stopped at once, nothing written.
TEST(Program, SampleWithTooLongTimeStepStops)
{
    std::string dir = Case_TempDir("sample_dt");
    for (const char* f : {"map.dat", "dep.dat", "TyphoonTrack.dat"})
        fs::copy_file(SURGE_SAMPLE_DIR "/" + std::string(f), dir + "/" + f);
    std::string card = Slurp(SURGE_SAMPLE_DIR "/card.dat");
    size_t at = card.find("   4.0  500.0  500.0");
    ASSERT_NE(at, std::string::npos) << card;
    card.replace(at, 20, "4 50 50");
    std::ofstream(dir + "/card.dat", std::ios::binary) << card;
    fs::create_directories(dir + "/output");
    Result r = RunIn(dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.find("surge: the water level left the range of the model: "), 0u) << r.err;
    EXPECT_NE(r.err.find("DT sqrt(9.8 h) / min(DX, DY) = 5.11 with DT = 4 s, DX = 50 m, DY = 50 m, h = 417 m"),
              std::string::npos)
        << r.err;
    ExpectNothingWritten(dir, "sample_dt");
}

// Values no storm or grid can have are refused before the first step, or
// stop the run at the first step, with a message; never a NaN result.
TEST(Program, AbsurdValuesAreRefused)
{
    struct Bad {
        const char* name;
        std::string file, from, to;   // replaces text in one input
        const char* message;          // start of the message on standard error
    };
    TestCase t = Tiny();
    const std::string card = t.CardText(), track = t.TrackText();
    char lat[32], lon[32];
    std::snprintf(lat, sizeof lat, "%.9g", t.track[0][1]);
    std::snprintf(lon, sizeof lon, "%.9g", t.track[0][2]);
    const Bad bad[] = {
        {"tide", "card.dat", "0 0 0\n", "0 0 3e38\n",
         "surge: card.dat, line 6: value outside the range the model takes: TIDE = 3.00000001e+38 (-1000..1000 m)"},
        {"pressure", "TyphoonTrack.dat", " 970 ", " 3e38 ",
         "surge: TyphoonTrack.dat, line 4: value outside the range the model takes: pressure = "},
        {"latitude", "TyphoonTrack.dat", lat, "3e38",
         "surge: TyphoonTrack.dat, line 4: value outside the range the model takes: latitude = "},
        {"longitude", "TyphoonTrack.dat", lon, "-3e38",
         "surge: TyphoonTrack.dat, line 4: value outside the range the model takes: longitude = "},
        {"dx", "card.dat", "60 1000 1000\n", "60 1000 1e-30\n",
         "surge: the water level left the range of the model: level NaN at step 1"},
    };
    for (const Bad& b : bad) {
        std::string dir = Case_TempDir(std::string("absurd_") + b.name);
        Case_Write(t, dir);
        std::string text = b.file == "card.dat" ? card : track;
        size_t at = text.find(b.from);
        ASSERT_NE(at, std::string::npos) << b.name << ": " << text;
        text.replace(at, b.from.size(), b.to);
        std::ofstream(dir + "/" + b.file, std::ios::binary) << text;
        Result r = RunIn(dir);
        EXPECT_EQ(r.status, 1) << b.name;
        EXPECT_EQ(r.err.find(b.message), 0u) << b.name << ": " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << b.name << ": " << r.err;
        ExpectNothingWritten(dir, b.name);
    }
}

// 3 x 3 cells, a snapshot every 2 steps over 2101 steps: 1051 snapshots,
// more than the names e001..e999 hold. Refused before the first step.
TEST(Program, MoreSnapshotsThanNamesAreRefused)
{
    TestCase t;
    t.NY = t.NX = 3;
    t.DT = 4;
    t.ICC = 2;
    t.ICD = 2;
    t.Uniform('1', 10);
    t.TRK0 = 140;
    t.Point(1000, 1000, 960);
    t.Point(2000, 1000, 960);
    std::string dir = Case_TempDir("snapshots");
    Case_Write(t, dir);
    Result r = RunIn(dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "surge: too many snapshots: 1051 snapshots (2101 steps, ICC = 2); at most 999 fit the names "
                     "e001..e999: raise ICC\n");
    EXPECT_EQ(r.out.find(" Step="), std::string::npos);
    ExpectNothingWritten(dir, "snapshots");
}

// A track longer than the table: the run goes on with the first 100 points
// and says so.
TEST(Program, UnusedTrackPointsAreReported)
{
    TestCase t = Tiny();
    t.TRK0 = 0.01f;   // one step
    t.track.clear();
    for (int k = 0; k < 150; ++k)
        t.Point(1000, 4000, 970);
    std::string dir = Case_TempDir("longtrack");
    Case_Write(t, dir);
    Result r = RunIn(dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "surge: TyphoonTrack.dat: warning: 50 more track point lines after the 100th are not used\n");
    // The echo of the points kept: one line each, between the phase lines.
    size_t from = r.out.find(":::DPREAD END:::\n"), to = r.out.find(" :::SPNG END:::");
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    EXPECT_EQ(std::count(r.out.begin() + (long)from, r.out.begin() + (long)to, '\n'), 101) << r.out;
}

// Result files keep what their names stand for: a link is written through
// to its target (the link stays, the target keeps its permissions, a link
// to a file not there yet creates it); a name that is a device or a pipe is
// refused and never replaced, and the run then leaves nothing of its own.
TEST(Program, ResultNamesKeepWhatTheyStandFor)
{
    TestCase t = Tiny();
    std::string dir = Case_TempDir("names");
    Case_Write(t, dir);
    fs::create_directories(dir + "/kept");
    std::ofstream(dir + "/kept/first.dat") << "old";
    chmod((dir + "/kept/first.dat").c_str(), 0600);
    fs::create_symlink("../kept/first.dat", dir + "/output/e001.dat");
    fs::create_symlink("kept/monitor.out", dir + "/e_mon.out");   // target not there yet
    Result r = RunIn(dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::is_symlink(dir + "/output/e001.dat"));
    EXPECT_TRUE(fs::is_symlink(dir + "/e_mon.out"));
    EXPECT_EQ(Lines(dir + "/kept/first.dat").size(), 48u);
    EXPECT_EQ(Lines(dir + "/kept/monitor.out").size(), 11u);
    struct stat st;
    ASSERT_EQ(stat((dir + "/kept/first.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    ExpectNothingWritten(dir + "/kept", "names");

    // A pipe where the third snapshot goes: the run stops there; the
    // earlier files stay as the run before left them.
    std::string before = Slurp(dir + "/kept/first.dat");
    std::string monBefore = Slurp(dir + "/kept/monitor.out");
    // One thread, and several, whose files are written while the steps go on.
    fs::remove(dir + "/output/e003.dat");
    ASSERT_EQ(mkfifo((dir + "/output/e003.dat").c_str(), 0644), 0);
    for (const char* env : {"", "SURGE_THREADS=4"}) {
        r = RunIn(dir, env);
        EXPECT_EQ(r.status, 1) << env;
        EXPECT_EQ(r.err, "surge: output/e003.dat: cannot write file: not a regular file (a device, pipe or "
                         "folder); it is not replaced\n")
            << env;
        EXPECT_TRUE(fs::is_fifo(dir + "/output/e003.dat"));
        EXPECT_EQ(Slurp(dir + "/kept/first.dat"), before) << env;
        EXPECT_EQ(Slurp(dir + "/kept/monitor.out"), monBefore) << env;
        EXPECT_TRUE(fs::exists(dir + "/output/e002.dat"));   // from the first run
        for (const auto& e : fs::recursive_directory_iterator(dir))
            EXPECT_EQ(e.path().string().find(".part"), std::string::npos) << env << ": " << e.path();
    }
    fs::remove(dir + "/output/e003.dat");

    // A link to a device: refused before the first step, the device left alone.
    fs::remove(dir + "/e_mon.out");
    fs::create_symlink("/dev/null", dir + "/e_mon.out");
    r = RunIn(dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.find("surge: e_mon.out: cannot write file: not a regular file"), 0u) << r.err;
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_EQ(r.out.find(" Step="), std::string::npos);
}

// A folder the run cannot write to (not for root, who writes anyway): the
// run fails and leaves nothing, not even an empty e_mon.out.
TEST(Program, UnwritableFolderLeavesNothing)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into a read-only folder";
    TestCase t = Tiny();
    std::string dir = Case_TempDir("readonly");
    Case_Write(t, dir);
    chmod((dir + "/output").c_str(), 0555);
    Result r = RunIn(dir);
    chmod((dir + "/output").c_str(), 0755);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.find("surge: output/e001.dat: cannot write file: Permission denied"), 0u) << r.err;
    ExpectNothingWritten(dir, "readonly");
}

// The console is output too: a full device behind standard output fails the
// run with a message; a thread count that is no number is refused.
TEST(Program, ConsoleAndThreadCountFailures)
{
    TestCase t = Tiny();
    std::string dir = Case_TempDir("console");
    Case_Write(t, dir);
    Result r = RunIn(dir, "", "/dev/full");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "surge: standard output: cannot write file: No space left on device\n");

    for (const char* v : {"0", "abc", "4x", "257", ""}) {
        std::string d = Case_TempDir("threads_env");
        Case_Write(t, d);
        r = RunIn(d, std::string("SURGE_THREADS='") + v + "'");
        EXPECT_EQ(r.status, 1) << v;
        EXPECT_EQ(r.err, std::string("surge: SURGE_THREADS: the thread count must be a whole number from 1 to 256: \"")
                             + v + "\"\n")
            << v;
        ExpectNothingWritten(d, v);
    }
}
