// Benchmark (not a test): triangulates 2,000 and 10,000 random points with
// MakeTriangleMesh and prints the times beside those of qhull's Delaunay
// triangulation (qdelaunay) of the same points, when that program is on the
// PATH. Usage: mirel_mesh_bench [point counts...]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "TriMeshMake.h"

using namespace mirel;

namespace {

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

bool HaveQdelaunay()
{
    return std::system("command -v qdelaunay > /dev/null 2>&1") == 0;
}

// Runs qdelaunay on the points; returns the wall time, or -1 on failure,
// and the number of triangles it reports.
double RunQdelaunay(const std::vector<float> &x, const std::vector<float> &y, long *triangles)
{
    char name[] = "/tmp/mirel_bench_XXXXXX";
    int fd = mkstemp(name);
    if (fd < 0)
        return -1;
    std::FILE *f = fdopen(fd, "w");
    std::fprintf(f, "2\n%zu\n", x.size());
    for (size_t i = 0; i < x.size(); ++i)
        std::fprintf(f, "%.9g %.9g\n", x[i], y[i]);
    std::fclose(f);
    std::string command = std::string("qdelaunay Qt i < ") + name;
    auto start = std::chrono::steady_clock::now();
    std::FILE *p = popen(command.c_str(), "r");
    if (!p) {
        std::remove(name);
        return -1;
    }
    *triangles = -1;
    if (std::fscanf(p, "%ld", triangles) != 1)
        *triangles = -1;
    char buf[4096];
    while (std::fread(buf, 1, sizeof buf, p) > 0) {
    }
    int status = pclose(p);
    double t = Seconds(start);
    std::remove(name);
    return status == 0 ? t : -1;
}

}  // namespace

int main(int argc, char **argv)
{
    std::vector<int> counts = {2000, 10000};
    if (argc > 1) {
        counts.clear();
        for (int i = 1; i < argc; ++i)
            counts.push_back(std::atoi(argv[i]));
    }
    bool qhull = HaveQdelaunay();
    if (!qhull)
        std::printf("qdelaunay not found on the PATH: the comparison is skipped\n");
    std::printf("%8s %14s %10s %12s %14s %10s\n", "points", "mesh (s)", "triangles", "fill (s)",
                "qdelaunay (s)", "triangles");
    for (int n : counts) {
        // Points in level-grid pixels of a 1000 x 1000 picture.
        std::mt19937 rng(12345u + static_cast<unsigned>(n));
        std::uniform_real_distribution<float> d(0, 999);
        PlotData data;
        data.pointCount = n;
        for (int i = 0; i < n; ++i) {
            data.meshX.push_back(d(rng));
            data.meshY.push_back(d(rng));
            data.meshZ.push_back(static_cast<float>(i % 65533));
        }
        auto start = std::chrono::steady_clock::now();
        MakeTriangleMesh(data, nullptr);
        double mesh = Seconds(start);
        data.levelGrid.SetSize(1000, 1000, 0xFF);
        start = std::chrono::steady_clock::now();
        FillTriangles(data, nullptr);
        double fill = Seconds(start);
        std::printf("%8d %14.3f %10d %12.3f", n, mesh, data.triangleCount(), fill);
        if (qhull) {
            long tq = 0;
            double q = RunQdelaunay(data.meshX, data.meshY, &tq);
            if (q >= 0)
                std::printf(" %14.3f %10ld\n", q, tq);
            else
                std::printf(" %14s %10s\n", "failed", "-");
        } else {
            std::printf(" %14s %10s\n", "-", "-");
        }
    }
    return 0;
}
