/*
 * Turns a TestCase held in memory into the four input texts, which Case_Build feeds straight to
 * the readers and Case_Write puts into files, so both routes start from the same text. Uniform
 * sizes map and dep from NY and NX, so those are set first, and Ring or edits of single cells come
 * after it. Point converts with the grid size and spacing of the moment, so these must be final
 * before the first point.
 */
#include "CaseBuilder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "core/Input.h"
#include "core/Rec.h"

void TestCase::Uniform(char code, float depth)
{
    map.assign(NY, std::string(NX, code));
    dep.assign(NY, std::vector<float>(NX, depth));
}

void TestCase::Ring(int width, float h)
{
    // Indexes map and dep directly, so both must already be NY x NX. Width 1 on 10 rows takes rows
    // 0 and 9.
    for (int r = 0; r < NY; ++r)
        for (int c = 0; c < NX; ++c)
            if (r < width || c < width || r >= NY - width || c >= NX - width) {
                map[r][c] = '0';
                dep[r][c] = -h;
            }
}

float Case_Lon(const TestCase& t, float x)
{
    return 139.3333f + x * 0.83340454f / (t.DX * t.NX);
}

float Case_Lat(const TestCase& t, float y)
{
    // Latitude falls as y grows southward: with NY = 10 and DY = 1000, y = 5000 gives 35.9833 -
    // 0.575 = 35.4083.
    return 35.9833f - y * 1.1499977f / (t.DY * t.NY);
}

void TestCase::Point(float x, float y, float pc)
{
    // The time is the number of points already held, so points count 0, 1, 2 in the order added.
    track.push_back({(float)track.size(), Case_Lat(*this, y), Case_Lon(*this, x), pc});
}

std::string TestCase::CardText() const
{
    char b[1024];
    // Nine significant digits are enough to tell any two floats apart.
    std::snprintf(b, sizeof b,
                  "DT DY DX\n%.9g %.9g %.9g\nIREG\n1\nWAVEH TPER TIDE\n0 0 %.9g\nNT NY NX\n0 %d %d\n"
                  "ICA ICB\n0 0\nICC\n%d\nICD\n%d\nDSCALE DUNIF\n%.9g %.9g\n",
                  DT, DY, DX, TIDE, NY, NX, ICC, ICD, DSCALE, DUNIF);
    return b;
}

std::string TestCase::MapText() const
{
    std::string s;
    for (const auto& r : map)
        s += r + "\n";
    return s;
}

std::string TestCase::DepText() const
{
    std::string s;
    char f[32];
    for (const auto& r : dep) {
        for (float v : r) {
            // Fields have no separator, so a value wider than 10 characters would shift the rest
            // of its row.
            std::snprintf(f, sizeof f, "%10.4f", v);
            s += f;
        }
        s += "\n";
    }
    return s;
}

std::string TestCase::TrackText() const
{
    std::string s = "track\n";
    char b[160];
    std::snprintf(b, sizeof b, "%.9g\n", TRK0);
    s += b;
    s += "time lat lon pc spare\n";
    for (const auto& p : track) {
        std::snprintf(b, sizeof b, "%.9g %.9g %.9g %.9g 0\n", p[0], p[1], p[2], p[3]);
        s += b;
    }
    return s;
}

std::unique_ptr<SurgeState> Case_Build(const TestCase& t, SurgeError* err)
{
    std::unique_ptr<SurgeState> s(Model_Create());
    // The card text carries no HMIN, so it is set here.
    s->set.HMIN = 1.0f;
    RecText r;
    Rec_FromString(SURGE_CARD_FILE, t.CardText(), &r);
    if (!CREAD_Text(s.get(), &r, nullptr, err))
        return nullptr;
    Rec_FromString(SURGE_MAP_FILE, t.MapText(), &r);
    if (!MPREAD_Text(s.get(), &r, err))
        return nullptr;
    Rec_FromString(SURGE_DEP_FILE, t.DepText(), &r);
    if (!DPREAD_Text(s.get(), &r, err))
        return nullptr;
    Rec_FromString(SURGE_TRACK_FILE, t.TrackText(), &r);
    if (!TRREAD_Text(s.get(), &r, nullptr, err))
        return nullptr;
    SPNG(s.get());
    return s;
}

static void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream f(path, std::ios::binary);
    f << text;
}

void Case_Write(const TestCase& t, const std::string& dir, bool outputFolder)
{
    std::filesystem::create_directories(dir);
    WriteText(dir + "/card.dat", t.CardText());
    WriteText(dir + "/map.dat", t.MapText());
    WriteText(dir + "/dep.dat", t.DepText());
    WriteText(dir + "/TyphoonTrack.dat", t.TrackText());
    if (outputFolder)
        std::filesystem::create_directories(dir + "/output");
}

std::string Case_TempDir(const std::string& name)
{
    // The process id keeps test programs running at once apart; reusing a name within one process
    // wipes the earlier folder.
    std::filesystem::path p = std::filesystem::temp_directory_path() / ("surge_test_" + name + "_" + std::to_string((long)getpid()));
    std::error_code ec;
    std::filesystem::remove_all(p, ec);
    std::filesystem::create_directories(p);
    return p.string();
}
