// The program on several threads: every result file and the console are the
// same bytes for 1, 2, 3, 8 and 16 threads (SURGE_THREADS), and the same
// bytes as the single-threaded program wrote before the step was split
// across threads (the digests below were taken from that program's files).
//
// The digests hold for this build's libm on x86-64: the forcing calls the
// scalar exp, pow, atan2, sin and cos, and another libm may round a last
// bit differently. The comparison between thread counts holds everywhere.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "CaseBuilder.h"

namespace fs = std::filesystem;

namespace {
std::string Slurp(const std::string& p)
{
    std::ifstream f(p, std::ios::binary);
    std::stringstream b;
    b << f.rdbuf();
    return b.str();
}

void Spit(const std::string& p, const std::string& text)
{
    std::ofstream f(p, std::ios::binary);
    f << text;
}

// FNV-1a, 64 bits.
uint64_t Digest(const std::string& s)
{
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

using Digests = std::map<std::string, uint64_t>;   // file -> digest ("stdout" for the console)

// Runs the program in dir with n threads; digests of what it wrote.
Digests RunWith(const std::string& dir, int n)
{
    for (const char* f : {"e_mon.out", "etamax.out", "etamin.out", "tempE.dat", "tempP.dat", "tempQ.dat"})
        fs::remove(dir + "/" + f);
    fs::remove_all(dir + "/output");
    fs::create_directories(dir + "/output");
    std::string cmd = "cd '" + dir + "' && SURGE_THREADS=" + std::to_string(n) + " '" SURGE_EXE
                      "' > stdout.txt 2> stderr.txt";
    int rc = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << dir << " with " << n << " threads: "
                                                       << Slurp(dir + "/stderr.txt");
    Digests d;
    d["stdout"] = Digest(Slurp(dir + "/stdout.txt"));
    for (const char* f : {"e_mon.out", "etamax.out", "etamin.out", "tempE.dat", "tempP.dat", "tempQ.dat"})
        if (fs::exists(dir + "/" + f))
            d[f] = Digest(Slurp(dir + "/" + f));
    std::vector<std::string> snaps;
    for (const auto& e : fs::directory_iterator(dir + "/output"))
        snaps.push_back(e.path().filename().string());
    std::sort(snaps.begin(), snaps.end());
    for (const auto& f : snaps)
        d["output/" + f] = Digest(Slurp(dir + "/output/" + f));
    return d;
}

std::string Show(const Digests& d)
{
    std::string s;
    char buf[96];
    for (const auto& [f, h] : d) {
        std::snprintf(buf, sizeof buf, "        {\"%s\", 0x%016llxull},\n", f.c_str(), (unsigned long long)h);
        s += buf;
    }
    return s;
}

// Every thread count gives the reference digests.
void ExpectSameForEveryThreadCount(const std::string& dir, const Digests& reference)
{
    for (int n : {1, 2, 3, 8, 16}) {
        Digests d = RunWith(dir, n);
        EXPECT_EQ(d, reference) << dir << " with " << n << " threads:\n" << Show(d);
    }
}

// The sample bay of the source tree with its card, map and depths; the
// track shortened to its first `points` points, `trk0` minutes apart, and
// snapshots every `icc` steps.
std::string SampleCase(const std::string& name, int points, const char* trk0, const char* icc)
{
    std::string dir = Case_TempDir(name);
    for (const char* f : {"map.dat", "dep.dat"})
        fs::copy_file(SURGE_SAMPLE_DIR "/" + std::string(f), dir + "/" + f);
    std::string card = Slurp(SURGE_SAMPLE_DIR "/card.dat");
    size_t at = card.find("\n   900\n");
    if (at != std::string::npos)
        card.replace(at, 8, std::string("\n   ") + icc + "\n");
    Spit(dir + "/card.dat", card);
    std::istringstream in(Slurp(SURGE_SAMPLE_DIR "/TyphoonTrack.dat"));
    std::string line, track;
    for (int k = 0; std::getline(in, line) && k < 3 + points; ++k)
        track += (k == 1 ? std::string("  ") + trk0 : line) + "\n";
    Spit(dir + "/TyphoonTrack.dat", track);
    return dir;
}
}  // namespace

// The sample bay over 150 steps with a snapshot every 50: every kind of
// file, the level copies beside the island, drying and flooding at the coast.
TEST(Threads, ShortSampleRunIsTheSameBytes)
{
    const Digests reference = {
        {"e_mon.out", 0x6c1e9a684d2cc774ull},
        {"etamax.out", 0xa07832f2d8640a02ull},
        {"etamin.out", 0xde5d18d071121d42ull},
        {"output/e001.dat", 0xa9a4cef57fb06d27ull},
        {"output/e002.dat", 0xfb1eab16cfcbb3b0ull},
        {"output/e003.dat", 0x70ab2e327d538365ull},
        {"output/e004.dat", 0x2e7db4275d1c4d86ull},
        {"stdout", 0x58b71da976f39a54ull},
        {"tempE.dat", 0x4e2f0596843ce878ull},
        {"tempP.dat", 0x170553b4f499ca24ull},
        {"tempQ.dat", 0x864d263b403abb33ull},
    };
    ExpectSameForEveryThreadCount(SampleCase("threads_short", 2, "10.0", "50"), reference);
}

// Grids smaller than the thread count, and lines of every length the
// blocks can leave: 7 x 5 cells, and 41 x 23 cells with excluded cells on
// block edges, a dry ring, a flooded strip and a storm crossing it.
TEST(Threads, SmallGridsAreTheSameBytes)
{
    {
        TestCase t;
        t.NY = 7;
        t.NX = 5;
        t.DT = 60;
        t.ICC = 20;
        t.ICD = 5;
        t.Uniform('1', 6);
        t.map[0] = "00000";
        t.dep[0] = {-2, -2, -2, -2, -2};
        t.TRK0 = 54;
        t.Point(1000, 4000, 970);
        t.Point(5000, 4000, 975);
        std::string dir = Case_TempDir("threads_tiny");
        Case_Write(t, dir);
        const Digests reference = {
            {"e_mon.out", 0x51b885f5aa5cf03bull},
            {"etamax.out", 0x72d7070379340b0cull},
            {"etamin.out", 0x9fd0bfa9bed205a5ull},
            {"output/e001.dat", 0x62f5b935860da925ull},
            {"output/e002.dat", 0x93c727c00b6c6368ull},
            {"output/e003.dat", 0x369ed977e43f1814ull},
            {"stdout", 0x163fecda5ced4a65ull},
            {"tempE.dat", 0x9de3d4fbf8e4be2dull},
            {"tempP.dat", 0xed0cea4c02571208ull},
            {"tempQ.dat", 0x2927d4809d62dcffull},
        };
        ExpectSameForEveryThreadCount(dir, reference);
    }
    {
        TestCase t;
        t.NY = 41;
        t.NX = 23;
        t.DT = 20;
        t.ICC = 25;
        t.ICD = 3;
        t.TIDE = 0.5f;
        t.Uniform('1', 12);
        t.Ring(2, 0.4f);
        for (int r = 10; r < 30; ++r)
            t.dep[r][3] = -0.2f;   // a low strip the surge floods
        for (auto [r, c] : {std::pair{5, 7}, {20, 8}, {20, 9}, {21, 16}, {33, 12}, {12, 5}})
            t.map[r][c] = '2';
        for (int c = 5; c < 12; ++c)
            t.dep[25][c] = 0.1f;
        t.TRK0 = 40;
        t.Point(-20000, 30000, 940);
        t.Point(10000, 20000, 945);
        t.Point(40000, 5000, 960);
        std::string dir = Case_TempDir("threads_islands");
        Case_Write(t, dir);
        const Digests reference = {
            {"e_mon.out", 0xe21319a6cb0a6f10ull},
            {"etamax.out", 0x972f7681baf14daeull},
            {"etamin.out", 0x33abfee8ec801c47ull},
            {"output/e001.dat", 0x1f73292d5fd8cb90ull},
            {"output/e002.dat", 0xf5c1b978fb93afa3ull},
            {"output/e003.dat", 0xa8b2f2376aee5d5bull},
            {"output/e004.dat", 0x2cb719ffa9bce52eull},
            {"output/e005.dat", 0x7c744a79c3614623ull},
            {"output/e006.dat", 0x78f647670bb02b17ull},
            {"output/e007.dat", 0xdeaf992caab236cbull},
            {"output/e008.dat", 0xebe13035b37f4922ull},
            {"output/e009.dat", 0x0245a89907d2eb0full},
            {"output/e010.dat", 0xc445dd1e42102839ull},
            {"stdout", 0x3ad237f5cb960864ull},
            {"tempE.dat", 0x625146b60ccc967eull},
            {"tempP.dat", 0xa52f34ff8f91bc70ull},
            {"tempQ.dat", 0x53910218b1508986ull},
        };
        ExpectSameForEveryThreadCount(dir, reference);
    }
}

// The sample run as it stands (9001 steps). Skipped in builds without
// optimisation, where it takes minutes.
TEST(Threads, SampleRunIsTheSameBytes)
{
#if defined(SURGE_TEST_QUICK)
    GTEST_SKIP() << "the whole sample run is left to the optimised build";
#endif
    const Digests reference = {
        {"e_mon.out", 0x2a395aaca39ae262ull},
        {"etamax.out", 0x7444611061c5961cull},
        {"etamin.out", 0x7a90c72d7a7a3c83ull},
        {"output/e001.dat", 0x6ee4f9af1f0b318aull},
        {"output/e002.dat", 0x43252cca14c3fa8cull},
        {"output/e003.dat", 0x171cd84578836ae4ull},
        {"output/e004.dat", 0x4915c85ac04775a4ull},
        {"output/e005.dat", 0x1c09f01178e8a2afull},
        {"output/e006.dat", 0x1f32ea620074bb7full},
        {"output/e007.dat", 0x129531bdc8359c17ull},
        {"output/e008.dat", 0xcdc845ce62f0295dull},
        {"output/e009.dat", 0xf5807f19daddd153ull},
        {"output/e010.dat", 0x4fc462f5d3efba50ull},
        {"output/e011.dat", 0x2aedefde8fe8d71cull},
        {"stdout", 0xd84db5086a597623ull},
        {"tempE.dat", 0xb01bb38c729549e8ull},
        {"tempP.dat", 0x74290faff16041f2ull},
        {"tempQ.dat", 0x09ca15d888f1ea3aull},
    };
    ExpectSameForEveryThreadCount(SampleCase("threads_sample", 11, "60.0", "900"), reference);
}
