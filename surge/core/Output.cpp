#include "core/Output.h"

#include <cerrno>
#include <cstring>

#include "core/Field.h"
#include "core/Input.h"

const char* const SURGE_SNAP_DIR = "output";

std::string Out_SnapshotName(int n)
{
    // The template "e000" with the counter right-aligned in its digits.
    char digits[4] = {'0', '0', '0', 0};
    if (n >= 0 && n <= 999) {
        digits[0] = (char)('0' + n / 100);
        digits[1] = (char)('0' + (n / 10) % 10);
        digits[2] = (char)('0' + n % 10);
    } else {
        digits[0] = digits[1] = digits[2] = '*';
    }
    return std::string(SURGE_SNAP_DIR) + "/e" + digits + ".dat";
}

std::string Out_MonitorRecord(const SurgeState* s)
{
    std::string r;
    Field_AppendF(&r, s->TMIN, 8, 1);
    Field_AppendE(&r, s->ETAH(SURGE_MON_J, SURGE_MON_I) + s->set.TIDE, 15, 5);
    r += '\n';
    return r;
}

std::string Out_SnapshotText(const SurgeState* s)
{
    const int NY = s->set.NY, NX = s->set.NX;
    const float tide = s->set.TIDE;
    std::string t;
    t.reserve((std::size_t)NX * NY * 61);
    char rec[64];
    for (int I = 3; I <= NX + 2; ++I)
        for (int J = NY + 2; J >= 3; --J) {
            int n = 0;
            n += Field_E(rec + n, (float)(I - 2), 12, 3);
            n += Field_E(rec + n, (float)(NY + 2 - J), 12, 3);
            n += Field_E(rec + n, s->ES(J, I) + tide, 12, 3);
            n += Field_E(rec + n, s->WI(J, I), 12, 3);
            n += Field_E(rec + n, -s->WJ(J, I), 12, 3);
            rec[n++] = '\n';
            t.append(rec, (std::size_t)n);
        }
    return t;
}

std::string Out_TempText(const SurgeState* s, char which)
{
    const int NY = s->set.NY, NX = s->set.NX;
    const FGrid& g = which == 'E' ? s->ETAH : which == 'P' ? s->N : s->M;
    std::string t;
    t.reserve((std::size_t)NY * (NX * 11 + 1));
    char f[16];
    for (int J = 3; J <= NY + 2; ++J) {
        for (int I = 3; I <= NX + 2; ++I) {
            int n = which == 'E' ? Field_F(f, g(J, I), 9, 3) : Field_E(f, g(J, I), 11, 3);
            t.append(f, (std::size_t)n);
        }
        t += '\n';
    }
    return t;
}

std::string Out_ExtremeText(const SurgeState* s, bool max)
{
    const int NY = s->set.NY, NX = s->set.NX;
    const FGrid& g = max ? s->EMAX : s->EMIN;
    std::string t;
    t.reserve((std::size_t)NY * (NX * 12 + 1));
    char f[16];
    for (int J = 3; J <= NY + 2; ++J) {
        for (int I = 3; I <= NX + 2; ++I)
            t.append(f, (std::size_t)Field_E(f, g(J, I) + s->set.TIDE, 12, 3));
        t += '\n';
    }
    return t;
}

bool Out_WriteFile(const std::string& dir, const std::string& name, const std::string& text, SurgeError* err)
{
    std::string path = Input_Path(dir, name.c_str());
    std::string tmp = path + ".part";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f)
        return Status_Fail(err, SURGE_ERR_WRITE, name, 0, std::strerror(errno));
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    int e = errno;
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        e = errno;
    }
    if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) {
        ok = false;
        e = errno;
    }
    if (!ok) {
        std::remove(tmp.c_str());
        return Status_Fail(err, SURGE_ERR_WRITE, name, 0, std::strerror(e));
    }
    return true;
}

bool Out_WriteSnapshot(const SurgeState* s, const std::string& dir, const std::string& name, SurgeError* err)
{
    return Out_WriteFile(dir, name, Out_SnapshotText(s), err);
}

bool Out_WriteTemps(const SurgeState* s, const std::string& dir, SurgeError* err)
{
    return Out_WriteFile(dir, "tempE.dat", Out_TempText(s, 'E'), err)
           && Out_WriteFile(dir, "tempP.dat", Out_TempText(s, 'P'), err)
           && Out_WriteFile(dir, "tempQ.dat", Out_TempText(s, 'Q'), err);
}

bool Out_WriteExtremes(const SurgeState* s, const std::string& dir, SurgeError* err)
{
    return Out_WriteFile(dir, "etamax.out", Out_ExtremeText(s, true), err)
           && Out_WriteFile(dir, "etamin.out", Out_ExtremeText(s, false), err);
}
