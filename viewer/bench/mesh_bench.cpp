// Benchmark (not a test): times MakeTriangleMesh as the drawing runs it and,
// in the same process on the same points, qhull's Delaunay triangulation
// through its C API (the options of `qdelaunay Qt`: d Qbb Qt), and prints
// the medians of three runs each, their ratio, the triangle counts against
// a complete triangulation of the hull (2N - h - 2, h the points on the
// hull's boundary), the time of FillTriangles, and the growth exponent
// fitted over the random sets of 2,000 to 20,000 points.
//
// Usage: mirel_mesh_bench [random|rows3] [point counts...]
//   random  points uniform in a 1000 x 1000 picture (the default; 1,000 to
//           20,000 points unless counts are given)
//   rows3   points on 3 straight rows (y = 0, 500, 999), x uniform
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "TriMeshMake.h"

#include "QhullPeer.h"

using namespace mirel;

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

PlotData MakePoints(const std::string &shape, int n)
{
    std::mt19937 rng(12345u + static_cast<unsigned>(n));
    std::uniform_real_distribution<float> d(0, 999);
    PlotData data;
    data.pointCount = n;
    for (int i = 0; i < n; ++i) {
        float px = d(rng), py = d(rng);
        if (shape == "rows3")
            py = static_cast<float>((i % 3) * 500 - (i % 3 == 2 ? 1 : 0));
        data.meshX.push_back(px);
        data.meshY.push_back(py);
        data.meshZ.push_back(static_cast<float>(i % 65533));
    }
    return data;
}

std::string Ratio(double ours, double theirs)
{
    char buf[64];
    if (!(theirs > 0) || !(ours > 0))
        return "-";
    if (ours >= theirs)
        std::snprintf(buf, sizeof buf, "%.1f times slower than qhull", ours / theirs);
    else
        std::snprintf(buf, sizeof buf, "%.1f times faster than qhull", theirs / ours);
    return buf;
}

}  // namespace

int main(int argc, char **argv)
{
    std::string shape = "random";
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "random") == 0 || std::strcmp(argv[i], "rows3") == 0)
            shape = argv[i];
        else
            counts.push_back(std::atoi(argv[i]));
    }
    if (counts.empty())
        counts = shape == "rows3" ? std::vector<int>{3000, 6000, 12000}
                                  : std::vector<int>{1000, 2000, 5000, 10000, 20000};
    const int runs = 3;
    std::printf("%s points, medians of %d runs\n", shape.c_str(), runs);
    std::printf("%8s %10s %10s %10s %10s %10s %9s  %s\n", "points", "mesh (s)", "triangles",
                "2N-h-2", "qhull (s)", "triangles", "fill (s)", "mesh against qhull");
    std::vector<double> logN, logT;
    for (int n : counts) {
        if (n < 3)
            continue;
        PlotData data = MakePoints(shape, n);
        std::vector<double> mesh, qhull, fill;
        long qt = -1;
        for (int r = 0; r < runs; ++r) {
            auto start = Clock::now();
            MakeTriangleMesh(data, nullptr);
            mesh.push_back(Seconds(start));
            start = Clock::now();
            qt = qhull_peer::DelaunayTriangles(data.meshX.data(), data.meshY.data(), n);
            qhull.push_back(Seconds(start));
        }
        data.levelGrid.SetSize(1000, 1000, 0xFF);
        for (int r = 0; r < runs; ++r) {
            auto start = Clock::now();
            FillTriangles(data, nullptr);
            fill.push_back(Seconds(start));
        }
        long complete = 2L * n - qhull_peer::HullBoundaryPoints(data.meshX.data(), data.meshY.data(), n) - 2;
        double tm = Median(mesh), tq = Median(qhull);
        std::printf("%8d %10.3f %10d %10ld %10.4f %10ld %9.3f  %s\n", n, tm, data.triangleCount(),
                    complete, tq, qt, Median(fill), Ratio(tm, tq).c_str());
        std::fflush(stdout);
        if (n >= 2000 && n <= 20000 && tm > 0) {
            logN.push_back(std::log(double(n)));
            logT.push_back(std::log(tm));
        }
    }
    if (logN.size() >= 2) {
        double mx = 0, my = 0;
        for (size_t i = 0; i < logN.size(); ++i) {
            mx += logN[i];
            my += logT[i];
        }
        mx /= logN.size();
        my /= logN.size();
        double sxy = 0, sxx = 0;
        for (size_t i = 0; i < logN.size(); ++i) {
            sxy += (logN[i] - mx) * (logT[i] - my);
            sxx += (logN[i] - mx) * (logN[i] - mx);
        }
        if (sxx > 0)
            std::printf("mesh time grows as N^%.2f over %zu sizes from 2,000 to 20,000 points\n", sxy / sxx,
                        logN.size());
    }
    return 0;
}
