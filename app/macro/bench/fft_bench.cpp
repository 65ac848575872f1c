// Times the 2-D FFT of a size x size complex dataset as a macro runs it
// ("f = fft(z, 1)": the built-in's copy, transform, half exchange and scale
// rewriting, and the new dataset), beside numpy.fft.fft2 and FFTW's
// single-precision transform on the same values. Each side is timed inside
// its own process around the transform alone, over the same number of runs;
// the mean is quoted, the median beside it.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/base/AppExit.h"
#include "core/symbols/Sym.h"
#include "macro/lang/MacroHost.h"
#include "macro/host/MacroMemHost.h"
#include "macro/lang/Macro.h"
#include "macro/numerics/NumWorkers.h"
#include "core/prefs/Prefs.h"

#ifdef VP_HAVE_FFTW
#include <fftw3.h>
#endif

namespace {

double now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Figures {
    double mean = -1, median = -1;
};

Figures summarise(std::vector<double> t)
{
    Figures f;
    if (t.empty())
        return f;
    double s = 0;
    for (double x : t)
        s += x;
    f.mean = s / t.size();
    std::sort(t.begin(), t.end());
    f.median = t[t.size() / 2];
    return f;
}

// numpy's fft2 on the complex values of the file (complex64 in, as numpy
// computes, complex128 out), timed in its own process.
Figures numpy_time(const std::string &path, int n, int runs)
{
    const char *py = std::getenv("VP_PYTHON");
    std::string cmd = std::string(py && *py ? py : "/usr/bin/python3") +
                      " -c \"import sys,time,numpy as np; n=int(sys.argv[2]); r=int(sys.argv[3]); "
                      "a=np.fromfile(sys.argv[1],dtype=np.float32).reshape(n,2*n); "
                      "z=(a[:,0::2]+1j*a[:,1::2]).astype(np.complex64); np.fft.fft2(z); t=[]\n"
                      "for i in range(r):\n s=time.perf_counter(); np.fft.fft2(z); t.append(time.perf_counter()-s)\n"
                      "t.sort(); print(sum(t)/len(t), t[len(t)//2])\" '" +
                      path + "' " + std::to_string(n) + " " + std::to_string(runs) + " 2>/dev/null";
    Figures f;
    if (FILE *p = popen(cmd.c_str(), "r")) {
        if (std::fscanf(p, "%lf %lf", &f.mean, &f.median) != 2)
            f = Figures{};
        pclose(p);
    }
    return f;
}

void ratio(const char *what, const Figures &ours, const Figures &peer)
{
    if (peer.mean <= 0) {
        std::printf("  %s: not measured\n", what);
        return;
    }
    const double r = peer.mean / ours.mean;
    if (r >= 1)
        std::printf("  %.2f times faster than %s\n", r, what);
    else
        std::printf("  %.2f times slower than %s\n", 1 / r, what);
}

} // namespace

int main(int argc, char **argv)
{
    const int n = argc > 1 ? std::atoi(argv[1]) : 1024;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 10;
    if (n < 2 || (n & (n - 1)) != 0 || runs < 1) {
        std::fprintf(stderr, "usage: fft_bench [size, a power of two] [runs]\n");
        return 1;
    }
    std::mt19937 gen(2024);
    std::uniform_real_distribution<float> u(-1, 1);
    std::vector<float> values(static_cast<size_t>(n) * n * 2);
    for (float &v : values)
        v = u(gen);
    const char *tmp = std::getenv("TMPDIR");
    const std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/vp_fft_bench.f32";
    if (FILE *f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(values.data(), sizeof(float), values.size(), f);
        std::fclose(f);
    }

    // Ours, through the macro language.
    Prefs_Install(Macro_ExecText);   // preference files run through the interpreter
    Sym_Init(".");
    MemHost_Install();
    Numerics_Register();
    MemDataset *z = MemHost_AddDataset("z", 2 * n, n);
    std::memcpy(z->data, values.data(), values.size() * sizeof(float));
    const char *line = "f = fft(z, 1)";
    std::vector<double> t;
    for (int i = 0; i <= runs; ++i) {
        const double s = now();
        if (Macro_ExecBuffer(line, std::strlen(line)) != 0) {
            std::fprintf(stderr, "fft_bench: the macro failed\n");
            return 1;
        }
        if (i > 0)  // the first run warms the caches and the allocator
            t.push_back(now() - s);
        MemHost_Clear();
        z = MemHost_AddDataset("z", 2 * n, n);
        std::memcpy(z->data, values.data(), values.size() * sizeof(float));
    }
    const Figures ours = summarise(t);

    Figures fftw;
#ifdef VP_HAVE_FFTW
    {
        fftwf_complex *in = fftwf_alloc_complex(static_cast<size_t>(n) * n);
        fftwf_complex *out = fftwf_alloc_complex(static_cast<size_t>(n) * n);
        fftwf_plan plan = fftwf_plan_dft_2d(n, n, in, out, FFTW_BACKWARD, FFTW_MEASURE);
        std::memcpy(in, values.data(), values.size() * sizeof(float));
        std::vector<double> ft;
        for (int i = 0; i <= runs; ++i) {
            const double s = now();
            fftwf_execute(plan);
            if (i > 0)
                ft.push_back(now() - s);
        }
        fftw = summarise(ft);
        fftwf_destroy_plan(plan);
        fftwf_free(in);
        fftwf_free(out);
    }
#endif
    const Figures numpy = numpy_time(path, n, runs);
    std::remove(path.c_str());

    std::printf("2-D FFT of a %d x %d complex dataset, %d runs (mean / median, ms)\n", n, n, runs);
    std::printf("  fft built-in (macro line)     %8.2f / %8.2f\n", ours.mean * 1e3, ours.median * 1e3);
    if (numpy.mean > 0)
        std::printf("  numpy.fft.fft2 (complex64 in) %8.2f / %8.2f\n", numpy.mean * 1e3, numpy.median * 1e3);
    if (fftw.mean > 0)
        std::printf("  FFTW single, FFTW_MEASURE     %8.2f / %8.2f\n", fftw.mean * 1e3, fftw.median * 1e3);
    ratio("numpy.fft.fft2", ours, numpy);
    ratio("FFTW", ours, fftw);
    App_RunExitHandlers();
    return 0;
}
