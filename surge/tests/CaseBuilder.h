// Small surge cases written as the four input texts, for the tests.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/Model.h"
#include "core/Status.h"

struct TestCase {
    int NY = 10, NX = 12;
    float DT = 10, DY = 1000, DX = 1000, TIDE = 0;
    int ICC = 2, ICD = 2;
    float DSCALE = 1, DUNIF = 10;
    std::vector<std::string> map;               // NY rows of NX codes
    std::vector<std::vector<float>> dep;        // NY x NX depths (land negative)
    float TRK0 = 60;
    std::vector<std::array<float, 4>> track;    // time, latitude, longitude, pressure

    // Fills map and dep with one code and depth everywhere.
    void Uniform(char code, float depth);
    // A land ring `width` cells wide at height h (dep -h) around the grid.
    void Ring(int width, float h);
    // Adds a track point at grid metres (x east, y south) with pressure pc.
    void Point(float x, float y, float pc);

    std::string CardText() const;
    std::string MapText() const;
    std::string DepText() const;
    std::string TrackText() const;
};

// Longitude and latitude of grid metres x, y for a case.
float Case_Lon(const TestCase& t, float x);
float Case_Lat(const TestCase& t, float y);

// Reads the case through the input routines (HMIN, CREAD, MPREAD, DPREAD,
// TRREAD, SPNG). Returns null with *err filled on failure.
std::unique_ptr<SurgeState> Case_Build(const TestCase& t, SurgeError* err);

// Writes the four files into dir (created if missing), with an output folder.
void Case_Write(const TestCase& t, const std::string& dir, bool outputFolder = true);

// A fresh empty folder under the test temp folder.
std::string Case_TempDir(const std::string& name);
