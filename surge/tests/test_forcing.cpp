// Typhoon forcing: centre and intensity along the track, the pressure and
// wind field against a double-precision evaluation, drag and flags.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "CaseBuilder.h"
#include "core/Forcing.h"

namespace {
// A 40 x 30 grid of 2 km cells with a four-point track, 60 minutes apart.
std::unique_ptr<SurgeState> Storm()
{
    TestCase t;
    t.NY = 40;
    t.NX = 30;
    t.DX = t.DY = 2000;
    t.Uniform('1', 20);
    t.Point(10000, 70000, 950);
    t.Point(20000, 50000, 960);
    t.Point(40000, 30000, 970);
    t.Point(50000, 10000, 980);
    SurgeError err;
    return Case_Build(t, &err);
}

// The per-cell formulas in double precision.
struct Ref {
    double pa, wi, wj, w;
};
Ref Reference(const TyphoonPoint& c, double x, double y)
{
    const double pi = 3.14159265358979;
    double r = std::max(1.0, std::sqrt(x * x + y * y));
    double e = std::exp(-c.R / r);
    double f2 = 4.169901e-05;
    double vg = r * (std::sqrt(f2 * f2 + 100.0 * c.DP / 1.21 * c.R * e / (r * r * r)) - f2);
    double th = std::atan2(x, y);
    double s = 2 * r / c.R;
    double g = 2.0 / 3 + (c.GP - 2.0 / 3) * std::pow(s, 1.5) * std::exp(0.6 * (1 - std::pow(s, 2.5)));
    double m = 0.7 * std::exp(-pi * r / 500000);
    Ref o;
    o.pa = c.PC + c.DP * e;
    o.wi = m * c.VX + g * vg * std::cos(th - pi / 6);
    o.wj = m * c.VY - g * vg * std::sin(th - pi / 6);
    o.w = std::sqrt(o.wi * o.wi + o.wj * o.wj);
    return o;
}
}  // namespace

TEST(Forcing, CentreAlongTheTrack)
{
    auto s = Storm();
    ASSERT_TRUE(s);
    const SurgeTrack& k = s->trk;
    TyphoonPoint p = TYWIND_Centre(s.get(), 0);
    EXPECT_EQ(p.a, 1);
    EXPECT_EQ(p.b, 2);
    EXPECT_EQ(p.f, 0.0f);
    EXPECT_EQ(p.XC, k.TRX[1]);
    EXPECT_EQ(p.PC, 950.0f);
    EXPECT_FLOAT_EQ(p.VX, (k.TRX[2] - k.TRX[1]) / 3600.0f);
    // Half way to point 2.
    p = TYWIND_Centre(s.get(), 30);
    EXPECT_FLOAT_EQ(p.PC, 955.0f);
    EXPECT_FLOAT_EQ(p.YC, 0.5f * (k.TRY[1] + k.TRY[2]));
    EXPECT_FLOAT_EQ(p.R, 0.5f * (k.R0[1] + k.R0[2]));
    // On point 3 exactly.
    p = TYWIND_Centre(s.get(), 120);
    EXPECT_EQ(p.a, 3);
    EXPECT_EQ(p.f, 0.0f);
    EXPECT_EQ(p.XC, k.TRX[3]);
    // On the last point, and beyond it, the centre stays and does not move.
    for (float t : {180.0f, 200.0f, 1e6f}) {
        p = TYWIND_Centre(s.get(), t);
        EXPECT_EQ(p.a, 4) << t;
        EXPECT_EQ(p.b, 4) << t;
        EXPECT_EQ(p.VX, 0.0f) << t;
        EXPECT_EQ(p.VY, 0.0f) << t;
        EXPECT_EQ(p.PC, 980.0f) << t;
    }
    // Peak wind factor at a pressure depth of 50 hPa.
    p = TYWIND_Centre(s.get(), 0);
    p.DP = 50;
    float gp = (1.0f + std::pow(10.0f, 0.0231f * 50 - 1.96f)) * 0.6666667f;
    EXPECT_NEAR(gp, 0.7711f, 1e-4f);
}

TEST(Forcing, FieldMatchesDoubleEvaluation)
{
    auto s = Storm();
    ASSERT_TRUE(s);
    const float t = 75;
    TYWIND(s.get(), t);
    TyphoonPoint c = TYWIND_Centre(s.get(), t);
    const float diag = std::sqrt(2000.0f * 2000.0f * 2);
    int checked = 0;
    for (int I = 1; I <= s->set.NX + 4; I += 3)
        for (int J = 1; J <= s->set.NY + 4; J += 3) {
            double x = (I - 3) * 2000.0 - c.XC, y = (J - 3) * 2000.0 - c.YC;
            Ref r = Reference(c, x, y);
            const double tolW = 1e-4 * r.w + 1e-4;
            EXPECT_NEAR(s->PA(J, I), r.pa, 1e-3) << J << "," << I;
            EXPECT_NEAR(s->WI(J, I), r.wi, tolW) << J << "," << I;
            EXPECT_NEAR(s->WJ(J, I), r.wj, tolW) << J << "," << I;
            double cd = r.w <= 8 ? 0.0011 * (1.29 - 0.024 * r.w) : 0.0011 * (0.581 + 0.063 * r.w);
            EXPECT_NEAR(s->TX(J, I), 1.21 * r.wi * r.w * cd, 1e-3 * std::fabs(1.21 * r.w * r.w * cd) + 1e-9);
            if (std::sqrt(x * x + y * y) > diag * 1.001) {
                EXPECT_NEAR(s->WS(J, I), r.w, tolW);
            }
            ++checked;
        }
    EXPECT_GT(checked, 100);
    // Face gradients of the pressure, in Pa/m.
    for (int I = 2; I <= s->set.NX + 4; I += 5)
        for (int J = 2; J <= s->set.NY + 4; J += 5) {
            EXPECT_FLOAT_EQ(s->PX(J, I), (s->PA(J, I) - s->PA(J, I - 1)) * 100.0f / 2000.0f);
            EXPECT_FLOAT_EQ(s->PY(J, I), (s->PA(J, I) - s->PA(J - 1, I)) * 100.0f / 2000.0f);
        }
    // The circulation is counter-clockwise, turned by the crossing angle
    // away from the centre: east of the centre the wind blows northward
    // (WJ < 0) and outward, to the east (WI > 0).
    int ie = (int)std::lround((c.XC + 30000) / 2000.0) + 3, jc = (int)std::lround(c.YC / 2000.0) + 3;
    EXPECT_LT(s->WJ(jc, ie), 0.0f);
    EXPECT_GT(s->WI(jc, ie), 0.0f);
}

TEST(Forcing, CentreFarFieldAndFlags)
{
    TyphoonPoint c;
    c.PC = 950;
    c.DP = 63;
    c.R = 80000;
    c.GP = 0.9f;
    float pa, wi, wj, ws, tx, ty;
    // At the centre: r = 1 m, angle pi/2, pressure PC + dP exp(-R).
    TYWIND_Cell(c, 0, 0, 1414, &pa, &wi, &wj, &ws, &tx, &ty);
    EXPECT_FLOAT_EQ(pa, 950.0f + 63.0f * std::exp(-80000.0f));
    EXPECT_EQ(ws, 999.0f);
    EXPECT_TRUE(std::isfinite(wi) && std::isfinite(wj));
    // Within one cell diagonal: flagged, but the stress comes from the wind.
    TYWIND_Cell(c, 900, 900, 1414, &pa, &wi, &wj, &ws, &tx, &ty);
    EXPECT_EQ(ws, 999.0f);
    float w = std::sqrt(wi * wi + wj * wj);
    EXPECT_FLOAT_EQ(tx, 1.21f * wi * w * TYWIND_Drag(w));
    // Far away the pressure tends to 1013 hPa and the wind to calm.
    TYWIND_Cell(c, 3e7f, 0, 1414, &pa, &wi, &wj, &ws, &tx, &ty);
    EXPECT_NEAR(pa, 1013.0f, 0.2f);
    EXPECT_LT(ws, 0.05f);
    // Where s = 2r/R = 1 the wind factor is the peak value.
    TYWIND_Cell(c, 40000, 0, 1414, &pa, &wi, &wj, &ws, &tx, &ty);
    Ref r = Reference(c, 40000, 0);
    double vg = r.w / (2.0 / 3 + (0.9 - 2.0 / 3));
    EXPECT_NEAR(ws, 0.9 * vg, 1e-3);
}

TEST(Forcing, DragBranches)
{
    EXPECT_FLOAT_EQ(TYWIND_Drag(8.0f), 0.0011f * 1.098f);
    EXPECT_NEAR(TYWIND_Drag(8.0001f), 0.0011f * 1.0850063f, 1e-9f);
    EXPECT_LT(TYWIND_Drag(8.0001f), TYWIND_Drag(8.0f));   // the small downward jump
    EXPECT_FLOAT_EQ(TYWIND_Drag(0.0f), 0.0011f * 1.29f);
    EXPECT_FLOAT_EQ(TYWIND_Drag(30.0f), 0.0011f * (0.581f + 0.063f * 30.0f));
}

TEST(Forcing, GridsEqualTheCellFormulas)
{
    // TYWIND evaluates the cell formulas in stages; every cell must get the
    // very bits of TYWIND_Cell.
    auto s = Storm();
    ASSERT_TRUE(s);
    for (float t : {0.0f, 75.0f, 180.0f}) {
        TYWIND(s.get(), t);
        TyphoonPoint c = TYWIND_Centre(s.get(), t);
        const float diag = std::sqrt(2000.0f * 2000.0f + 2000.0f * 2000.0f);
        for (int I = 1; I <= s->set.NX + 4; ++I)
            for (int J = 1; J <= s->set.NY + 4; ++J) {
                float pa, wi, wj, ws, tx, ty;
                TYWIND_Cell(c, (float)(I - 3) * 2000.0f - c.XC, (float)(J - 3) * 2000.0f - c.YC, diag, &pa, &wi,
                            &wj, &ws, &tx, &ty);
                ASSERT_EQ(std::memcmp(&pa, &s->PA(J, I), 4), 0) << J << "," << I;
                ASSERT_EQ(std::memcmp(&wi, &s->WI(J, I), 4), 0) << J << "," << I;
                ASSERT_EQ(std::memcmp(&wj, &s->WJ(J, I), 4), 0) << J << "," << I;
                ASSERT_EQ(std::memcmp(&ws, &s->WS(J, I), 4), 0) << J << "," << I;
                ASSERT_EQ(std::memcmp(&tx, &s->TX(J, I), 4), 0) << J << "," << I;
                ASSERT_EQ(std::memcmp(&ty, &s->TY(J, I), 4), 0) << J << "," << I;
            }
    }
}

TEST(Forcing, PartsInAnyOrderEqualTheWholeCall)
{
    // A forcing computed ahead: one-column parts in scrambled order into
    // grids of their own, the gradients after them, against TYWIND on the
    // state, bit for bit (PX and PY included, whose parts then skip them).
    auto s = Storm();
    ASSERT_TRUE(s);
    const float t = 75.0f;
    TYWIND(s.get(), t);
    std::unique_ptr<SurgeState> o(new SurgeState());
    const ForcingOut out = TYWIND_Out(o.get());
    for (bool gradients : {false, true}) {
        const ForcingJob job = TYWIND_Job(s.get(), t, s->set.NX + 4, out, gradients);
        ASSERT_EQ(job.parts, s->set.NX + 4);
        for (int k = 0; k < job.parts; ++k)
            TYWIND_Part(s.get(), job, (k * 7) % job.parts);   // 7 is prime to NX + 4 = 34
        if (!gradients)
            TYWIND_Gradients(s.get(), out, nullptr);
        const FGrid SurgeState::*grids[] = {&SurgeState::PA, &SurgeState::WI, &SurgeState::WJ, &SurgeState::WS,
                                            &SurgeState::TX, &SurgeState::TY, &SurgeState::PX, &SurgeState::PY};
        for (auto g : grids)
            for (int I = 1; I <= s->set.NX + 4; ++I)
                ASSERT_EQ(std::memcmp(&((*s).*g)(1, I), &((*o).*g)(1, I), sizeof(float) * (s->set.NY + 4)), 0)
                    << "gradients " << gradients << ", column " << I;
    }
}
