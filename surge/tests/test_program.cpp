// The surge program run as a whole in a folder of its own: phase lines,
// result files and their shapes; bad input stops with status 1, a message
// naming the file and no result file.
#include <gtest/gtest.h>

#include <sys/wait.h>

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

Result RunIn(const std::string& dir)
{
    std::string cmd = "cd '" + dir + "' && '" SURGE_EXE "' > stdout.txt 2> stderr.txt";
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
