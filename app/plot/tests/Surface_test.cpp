// Surface plots: the rotation algebra against scipy, the projection, the
// painter's order against a depth buffer, the cells of every type and the
// set-up from the surface variables.
#include "PlotFixture.h"
#include "PlotRecord.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <random>
#include <set>

#include "core/symbols/Sym.h"
#include "plot/surface/SurfCanvas.h"
#include "plot/surface/SurfGeom.h"
#include "plot/surface/SurfProject.h"
#include "plot/surface/SurfState.h"

namespace {

// Records what the surface draws.
struct Recorder : SurfCanvas {
    // One drawing call with its points copied, since the caller's array need not outlive the call.
    // Polylines carry index -1 because they have no fill colour.
    struct Prim {
        std::vector<SurfPoint> pts;
        int kind;   // 0 polyline, 1 cell, 2 wall
        int index;
        bool frame;
    };
    std::vector<Prim> prims;
    void Polyline(const SurfPoint *p, int n) override { prims.push_back({{p, p + n}, 0, -1, true}); }
    void FillCell(const SurfPoint *p, int n, int index, bool frame) override
    {
        prims.push_back({{p, p + n}, 1, index, frame});
    }
    void FillWall(const SurfPoint *p, int n, int index) override { prims.push_back({{p, p + n}, 2, index, true}); }
    struct Said {
        int x, y;
        std::string text;
    };
    std::vector<Said> texts;
    void Text(int x, int y, const char *t) override { texts.push_back({x, y, t}); }
    int count(int kind) const
    {
        return int(std::count_if(prims.begin(), prims.end(), [&](const Prim &q) { return q.kind == kind; }));
    }
};

// Tests set surface variables first, then call surface, which builds dataset, record and surface
// state in one go, and then render into a canvas that records or measures. Several surfaces may
// live side by side in one test.
class SurfaceTest : public PlotTest {
protected:
    void TearDown() override
    {
        // The surface states must go while the records are still listed, because the base class
        // closes them all. The loop passes over every record, so Surf_Free also meets text windows
        // and plots that have no surface.
        for (Plan *p = Plan_ListHead(); p; p = p->next)
            Surf_Free(p);
        PlotTest::TearDown();
    }
    // A surface record on a ncols x nrows dataset of value(c, r), set up
    // from the surface variables.
    template <typename F> Plan *surface(int ncols, int nrows, F value, int w = 400, int h = 400)
    {
        // The counter gives each dataset of a test its own name: d1, d2 and so on.
        std::string name = "d" + std::to_string(++made);
        Dataset *d = make(name.c_str(), ncols, nrows);
        EXPECT_NE(nullptr, d);
        // Must come before plot_of, which copies the display range of the dataset into the record.
        // Filling later would leave the colours scaled to the values from make.
        PlotRecord_FillDataset(d, value);
        Plan *p = plot_of(d, PK_SURF, w, h);
        p->partner = p;
        // Reads the surface variables, so a variable set after this call does not reach the state
        // of this record.
        EXPECT_EQ(0, Surf_Init(p));
        return p;
    }
    int made = 0;
};

}  // namespace

TEST(SurfGeom, AnglesToRotationAndBack)
{
    std::mt19937 rng(7);
    // The middle angle stays just inside a quarter turn (1.5708), since at that limit the outer
    // two angles are no longer unique. The outer angles stay inside half a turn, so that none
    // comes back shifted by a full turn.
    std::uniform_real_distribution<float> any(-3.1f, 3.1f), half(-1.55f, 1.55f);
    for (int i = 0; i < 500; ++i) {
        float a = any(rng), b = half(rng), c = any(rng), a2, b2, c2;
        Quat_ToAngles(Quat_FromAngles(a, b, c), &a2, &b2, &c2);
        EXPECT_NEAR(a, a2, 2e-3f) << i;
        EXPECT_NEAR(b, b2, 2e-3f) << i;
        EXPECT_NEAR(c, c2, 2e-3f) << i;
    }
}

// Compares rotated vectors and not quaternions, since q and -q are the same rotation. For the same
// reason the middle angle may run over the whole range here: the result is unique even where the
// angles are not. Capital XYZ means intrinsic axes in scipy, lower case would mean fixed ones.
TEST(SurfGeom, RotationEqualsScipyIntrinsicXYZ)
{
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> u(-3.1f, 3.1f);
    std::vector<float> angles, vecs;
    std::vector<double> ours;
    for (int i = 0; i < 64; ++i) {
        float a = u(rng), b = u(rng), c = u(rng);
        Vec3 v{u(rng) * 10, u(rng) * 10, u(rng) * 10};
        angles.insert(angles.end(), {a, b, c});
        vecs.insert(vecs.end(), {v.x, v.y, v.z});
        Vec3 r = Quat_Rotate(Quat_FromAngles(a, b, c), v);
        // Three numbers per vector in x, y, z order, the same order in which the script writes its
        // rows, so 64 vectors give 192 values on both sides.
        ours.insert(ours.end(), {r.x, r.y, r.z});
    }
    std::string err;
    auto ref = run_numpy("from scipy.spatial.transform import Rotation as R\n"
                         "a = np.fromfile('in0.bin', dtype='<f4').reshape(-1, 3).astype(np.float64)\n"
                         "v = np.fromfile('in1.bin', dtype='<f4').reshape(-1, 3).astype(np.float64)\n"
                         "out = np.array([R.from_euler('XYZ', a[i]).apply(v[i]) for i in range(len(a))])\n"
                         "out.astype('<f8').tofile('out.bin')\n",
                         {angles, vecs}, &err);
    ASSERT_EQ(ours.size(), ref.size()) << err;
    for (size_t i = 0; i < ours.size(); ++i)
        EXPECT_NEAR(ref[i], ours[i], 1e-3) << i;
}

TEST(SurfGeom, ZeroDragKeepsRotationAndOutsideDragStaysFinite)
{
    SurfaceState s{};
    s.side_first = s.side_second = 170;
    s.height = 80;
    s.parallax = 5;
    s.angle_x = -50 * SURF_DEG2RAD;
    s.angle_z = -45 * SURF_DEG2RAD;
    Surf_RotationFromAngles(&s);
    Quaternion q0 = s.rotation;
    // The drag starts and ends at the same point, (250, 180), off the centre of the 400 x 400
    // area. A rotation that jumped at the start of a drag would show here.
    Surf_RotateDrag(&s, 0, 0, 400, 400, 250, 180, 250, 180);
    EXPECT_NEAR(q0.w, s.rotation.w, 1e-5f);
    EXPECT_NEAR(q0.x, s.rotation.x, 1e-5f);
    EXPECT_NEAR(-50 * SURF_DEG2RAD, s.angle_x, 1e-4f);
    EXPECT_NEAR(-45 * SURF_DEG2RAD, s.angle_z, 1e-4f);
    // From the centre to the right, far outside the sphere: a turn about
    // the screen's vertical axis, finite.
    Surf_RotationFromAngles(&s);
    // All angles are zeroed and the rotation is built again from them, so that what is left in it
    // after the drag comes from the drag alone.
    s.angle_x = s.angle_y = s.angle_z = 0;
    Surf_RotationFromAngles(&s);
    Surf_RotateDrag(&s, 0, 0, 400, 400, 200, 200, 5000, 200);
    EXPECT_TRUE(std::isfinite(s.rotation.w) && std::isfinite(s.angle_y));
    EXPECT_NEAR(0, s.rotation.x, 1e-5f);
    EXPECT_NEAR(0, s.rotation.z, 1e-5f);
    // For a turn about y this component is the sine of half the angle, so more than 0.1 means a
    // turn of more than about 11 degrees: the far drag must not be dropped.
    EXPECT_GT(std::fabs(s.rotation.y), 0.1f);
}

TEST(SurfGeom, ProjectionClampsAndRefusesNaN)
{
    SurfaceState s{};
    s.side_first = s.side_second = 170;
    s.parallax = 0.1f;
    Surf_RotationFromAngles(&s);
    Surf_UpdateEye(&s);
    int x, y;
    // Huge offsets over a depth close to zero give a quotient beyond the range of int. Converting
    // such a float is undefined in C++, so the limit has to be applied before the conversion, and
    // the point still counts as projected.
    EXPECT_TRUE(Surf_ProjectPoint(&s, {1e30f, -1e30f, s.eye.z - 1e-6f}, &x, &y));
    EXPECT_LE(std::abs(x), SURF_COORD_MAX);
    EXPECT_LE(std::abs(y), SURF_COORD_MAX);
    EXPECT_TRUE(Surf_ProjectPoint(&s, s.eye, &x, &y));   // at the eye: 0 / 0
    // A NaN passes through ordinary comparisons as false, so clamping alone would not catch it. It
    // is reported by the return value and also marked in x, which the mesh tests rely on.
    EXPECT_FALSE(Surf_ProjectPoint(&s, {NAN, 0, 0}, &x, &y));
    EXPECT_EQ(SURF_NO_POINT, x);
}

TEST_F(SurfaceTest, TooSmallDatasetIsRefused)
{
    Dataset *d = make("thin", 2, 1);
    ASSERT_NE(nullptr, d);
    // The size check is what tells the user, with exactly one box. Surf_Init refuses separately
    // with -1 and leaves surf null, so a caller that skips the check still gets no half-built
    // state.
    EXPECT_FALSE(Surf_CheckSize(d->text_window));
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ("Surface plots require a minimum dataset size of 2x2", boxes[0]);
    Plan *p = plot_of(d, PK_SURF, 100, 100);
    EXPECT_EQ(-1, Surf_Init(p));
    EXPECT_EQ(nullptr, p->surf);
}

TEST_F(SurfaceTest, SetUpFromTheVariables)
{
    // The height is computed in single precision: 3 x (80 / 3) is 80.
    Plan *p = surface(7, 7, [](int, int) { return 0.f; });
    EXPECT_EQ(80, p->surf->height);
    EXPECT_EQ(170, p->surf->side_first);
    EXPECT_EQ(3, p->surf->axis_type);
    EXPECT_EQ(-1, p->surf->skirt_index);
    EXPECT_FALSE(p->surf->skirt_on);
    EXPECT_TRUE(p->surf->backstop_on);
    struct {
        // The value in standard is put back after each case, so that a case starts from the usual
        // settings and the next one is not affected.
        const char *var, *value, *standard;
        int axis_type, row_step;
    } cases[] = {{"surface_axistype", "7", "4", 4, 6}, {"surface_axistype", "0", "4", 0, 6},
                 {"surface_linemaxrow", "1", "15", 3, 98}, {"surface_linemaxrow", "15", "15", 3, 6}};
    for (auto &c : cases) {
        Sym_SetString(c.var, c.value);
        Plan *q = surface(100, 100, [](int, int) { return 0.f; });
        EXPECT_EQ(c.axis_type, q->surf->axis_type) << c.var << c.value;
        EXPECT_EQ(c.row_step, q->surf->row_step) << c.var << c.value;
        // The surface state is released before its dataset's window is closed, the same order as
        // in TearDown.
        Surf_Free(q);
        Plan_close(q->dataset->text_window);
        Sym_SetString(c.var, c.standard);
    }
    Sym_SetString("surface_parallax", "0.05");
    Plan *q = surface(3, 3, [](int, int) { return 0.f; });
    EXPECT_EQ(5.f, q->surf->parallax);
}

TEST_F(SurfaceTest, FlatPlaneFromAboveShowsFifteenEvenLinesEachWay)
{
    Plan *p = surface(100, 100, [](int, int) { return 1.f; });
    // The arguments come in pairs of a flag and an angle in degrees. With all three angles at zero
    // the view is straight down, so grid lines project to straight, evenly spaced ones.
    Surf_SetAngles(p, 1, 0, 1, 0, 1, 0);
    Surf_SetAxisType(p, 0);
    Surf_SetType(p, 1);
    Recorder rec;
    ASSERT_EQ(0, Surf_Render(p, &rec, 1));
    std::set<int> xs, ys;
    std::map<int, std::set<int>> x_of_row;
    SurfaceState *s = p->surf;
    // The step counts the skipped rows, so the stride is one more. Stride 7 visits 0, 7, ... 98,
    // which are 15 lines and therefore 14 cells each way.
    int sr = s->row_step + 1;
    EXPECT_EQ(7, sr);
    for (int r = 0; r < 100; r += sr)
        for (int c = 0; c < 100; c += sr) {
            // The projected points are stored row by row over the full dataset, not just for the
            // drawn lines, hence r * 100 + c.
            xs.insert(s->proj_x[r * 100 + c]);
            ys.insert(s->proj_y[r * 100 + c]);
            x_of_row[r].insert(s->proj_x[r * 100 + c]);
        }
    // Rows run along screen x: every point of a grid row has one x.
    ASSERT_EQ(15u, xs.size());
    ASSERT_EQ(15u, ys.size());
    for (auto &kv : x_of_row)
        EXPECT_EQ(1u, kv.second.size());
    for (const std::set<int> *v : {&xs, &ys}) {
        std::vector<int> a(v->begin(), v->end());
        // Starts at 2 because the first gap is the yardstick. One pixel of slack is allowed, since
        // positions are rounded to whole pixels.
        for (size_t i = 2; i < a.size(); ++i)
            EXPECT_NEAR(a[1] - a[0], a[i] - a[i - 1], 1);
    }
    // Wireframe cells: 14 x 14 closed outlines, each of five points.
    EXPECT_EQ(14 * 14, rec.count(0));
}

TEST_F(SurfaceTest, EveryTypeDrawsATwoByTwoDataset)
{
    Plan *p = surface(2, 2, [](int c, int r) { return float(c + r); });
    struct {
        int type, cells, lines;
        bool framed;
    } cases[] = {{1, 0, 1, true}, {2, 1, 0, true}, {3, 1, 4, false}, {4, 1, 0, false}, {5, 1, 0, true}, {6, 1, 4, false}};
    // A 2 x 2 dataset has exactly one cell, so the counts show how each type draws it: type 1 as
    // one outline without a fill, types 2 and 5 as a fill with a frame, type 4 as a bare fill,
    // types 3 and 6 as a bare fill with four separate lines. The frame is compared only where a
    // cell was drawn.
    for (auto &c : cases) {
        Surf_SetType(p, c.type);
        Surf_SetAxisType(p, 0);
        Recorder rec;
        ASSERT_EQ(0, Surf_Render(p, &rec, 1)) << c.type;
        EXPECT_EQ(c.cells, rec.count(1)) << c.type;
        EXPECT_EQ(c.lines, rec.count(0)) << c.type;
        for (auto &q : rec.prims)
            if (q.kind == 1)
                EXPECT_EQ(c.framed, q.frame) << c.type;
        EXPECT_LT(p->surf->bounds.left, p->surf->bounds.right) << c.type;
    }
}

namespace {

// Rasterises cells with the depth of each pixel (interpolated from the
// distances of its corners to the eye) and counts the pixels where a cell
// painted later lies behind what it covers (a painter's order fault).
struct DepthCanvas : SurfCanvas {
    enum { W = 700, H = 700 };
    // Infinity means that the pixel has not been painted yet; owner has no meaning there until
    // then.
    std::vector<float> depth = std::vector<float>(W * H, INFINITY);
    std::map<std::pair<int, int>, float> by_point;   // screen point -> distance to the eye
    std::map<std::pair<int, int>, std::pair<int, int>> grid_of;   // screen point -> (row, column)
    std::vector<std::pair<int, int>> owner = std::vector<std::pair<int, int>>(W * H);
    std::pair<int, int> cell;
    int faults = 0, overlaps = 0;
    float worst = 0;
    void Polyline(const SurfPoint *, int) override {}
    void FillWall(const SurfPoint *, int, int) override {}
    void FillCell(const SurfPoint *p, int n, int, bool) override
    {
        // Cells arrive as closed outlines, so the fifth point repeats the first and only four are
        // looked up.
        ASSERT_EQ(5, n);
        float d[4];
        for (int i = 0; i < 4; ++i) {
            auto it = by_point.find({p[i].x, p[i].y});
            ASSERT_NE(by_point.end(), it);
            if (!std::isfinite(it->second))
                return;   // two grid points on one pixel: the depth is not known
            d[i] = it->second;
            auto g = grid_of[{p[i].x, p[i].y}];
            // A cell is named by its smallest row and column: corners (3,4), (3,5), (4,5) and
            // (4,4) give (3,4), whatever corner the outline starts from.
            cell = i == 0 ? g : std::make_pair(std::min(cell.first, g.first), std::min(cell.second, g.second));
        }
        triangle(p[0], p[1], p[2], d[0], d[1], d[2]);
        triangle(p[0], p[2], p[3], d[0], d[2], d[3]);
    }
    void triangle(SurfPoint a, SurfPoint b, SurfPoint c, float da, float db, float dc)
    {
        // Twice the signed area. The weights below are divided by it with its sign, so both
        // winding directions give positive weights inside. Slivers are skipped, which also keeps
        // zero out of the division.
        float area = float(b.x - a.x) * (c.y - a.y) - float(c.x - a.x) * (b.y - a.y);
        if (std::fabs(area) < 1)
            return;
        // The box is cut to the canvas because x and y index the arrays directly; a triangle
        // wholly outside leaves an empty loop.
        int x0 = std::max(0, std::min({a.x, b.x, c.x})), x1 = std::min(W - 1, std::max({a.x, b.x, c.x}));
        int y0 = std::max(0, std::min({a.y, b.y, c.y})), y1 = std::min(H - 1, std::max({a.y, b.y, c.y}));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                float px = x + 0.5f, py = y + 0.5f;
                float wa = (float(b.x - px) * (c.y - py) - float(c.x - px) * (b.y - py)) / area;
                float wb = (float(c.x - px) * (a.y - py) - float(a.x - px) * (c.y - py)) / area;
                float wc = 1 - wa - wb;
                // Strictly inside, so cells that only share an edge do not count.
                if (wa < 0.02f || wb < 0.02f || wc < 0.02f)
                    continue;
                // Depth is interpolated linearly on the screen, which only approximates the true
                // distance. The slack of 1.0 below absorbs this: over an old depth of 500, a later
                // 500.7 only raises worst, while 501.5 is a fault.
                float z = wa * da + wb * db + wc * dc;
                float &old = depth[y * W + x];
                auto &own = owner[y * W + x];
                // A cell and its eight neighbours may interpenetrate where
                // their quads are not plane; only cells further apart count.
                bool apart = std::abs(own.first - cell.first) > 1 || std::abs(own.second - cell.second) > 1;
                // The owner may be replaced only after apart has been worked out from the old one.
                own = cell;
                if (std::isfinite(old) && apart) {
                    ++overlaps;
                    if (z > old + 1.0f)
                        ++faults;
                    worst = std::max(worst, z - old);
                }
                // Stored even after a fault, as paint would be: the next cell is compared with
                // what is visible now, not with the nearest depth so far.
                old = z;
            }
    }
};

}  // namespace

TEST_F(SurfaceTest, PainterOrderDrawsFarCellsFirstInEveryOctant)
{
    Plan *p = surface(40, 40, [](int c, int r) { return std::sin(c * 0.3f) * std::cos(r * 0.25f); });
    Surf_SetType(p, 4);
    Surf_SetSize(p, 0, 0, 0, 0, 1, 50);
    Surf_SetAxisType(p, 0);
    std::set<int> octants;
    for (int k = 0; k < 8; ++k) {
        // Gives -157.5, -112.5, ... 157.5 degrees, the middle of each 45 degree sector, so that
        // rounding cannot tip a view into the neighbouring octant.
        Surf_SetAngles(p, 1, -50, 1, 0, 1, -180 + 22.5f + 45 * k);
        Recorder projection;
        // This first pass is needed for its side effects: it computes the heights, factors, eye
        // and screen points that the loop below reads.
        ASSERT_EQ(0, Surf_Render(p, &projection, 1));
        SurfaceState *s = p->surf;
        Dataset *d = p->dataset;
        DepthCanvas canvas;
        for (int r = 0; r < s->rows; ++r)
            for (int c = 0; c < s->cols; ++c) {
                int i = r * s->cols + c;
                float z = s->heights[i];
                // Repeats the mapping from data to space: the row scale runs along x, the column
                // scale along y and the height along z. Subtracting the eye makes the length the
                // distance to it.
                Vec3 q{s->k_row * d->row_scale[r] + s->off_row - s->eye.x,
                       s->k_col * d->col_scale[c] + s->off_col - s->eye.y, s->k_z * z + s->off_z - s->eye.z};
                float depth = Vec3_Length(q);
                // The stored projection is relative to the surface rectangle, so its corner is
                // added here just as DrawMesh is given it as origin. Otherwise no corner would be
                // found in the map.
                std::pair<int, int> at{s->surf_rect.left + s->proj_x[i], s->surf_rect.top + s->proj_y[i]};
                bool taken = canvas.by_point.count(at) != 0;
                canvas.by_point[at] = taken ? INFINITY : depth;
                canvas.grid_of[at] = {r, c};
            }
        s->quiet = 1;
        Surf_DrawMesh(p, &canvas, s->surf_rect.left, s->surf_rect.top);
        s->quiet = 0;
        octants.insert(s->octant);
        // Without any overlap, zero faults would prove nothing, so each view must really hide
        // something.
        EXPECT_GT(canvas.overlaps, 0) << "octant " << s->octant;
        EXPECT_EQ(0, canvas.faults) << "octant " << s->octant << " of " << canvas.overlaps << " worst " << canvas.worst;
    }
    EXPECT_EQ(8u, octants.size());
}

TEST_F(SurfaceTest, NaNHeightsAndEqualEndScalesDrawWithoutFault)
{
    Plan *p = surface(5, 5, [](int c, int r) { return c == 2 && r == 2 ? NAN : float(c * r); });
    Surf_SetType(p, 5);
    // Changed after set-up, so the drawing itself has to cope with a column scale whose ends span
    // nothing.
    p->dataset->col_scale[4] = p->dataset->col_scale[0];   // equal end values
    Recorder rec;
    ASSERT_EQ(0, Surf_Render(p, &rec, 1));
    // Row 2, column 2 of five columns is index 2 * 5 + 2 = 12. The marker may stand in the
    // projection but must not reach a drawing call, which the limit below checks.
    EXPECT_EQ(SURF_NO_POINT, p->surf->proj_x[12]);
    for (auto &q : rec.prims)
        for (auto &pt : q.pts)
            EXPECT_LE(std::abs(pt.x), 2 * SURF_COORD_MAX);
    // 4 x 4 cells less the four that touch the missing point.
    EXPECT_EQ(12, rec.count(1));
}

TEST_F(SurfaceTest, DecorationsByAxisType)
{
    Plan *p = surface(10, 10, [](int c, int r) { return float(c + r); });
    Surf_SetType(p, 2);
    Sym_SetString("surface_skirt", "3");
    // The state has already been set up, so the variable above no longer affects it and the skirt
    // is switched on here directly.
    p->surf->skirt_index = 3;
    p->surf->skirt_on = 1;
    for (int a : {AXIS_COLUMN, AXIS_ROW, AXIS_DATA}) {
        p->axes[a].autorange = 1;
        p->axes[a].labelinterval = p->axes[a].intervals = 4;
        p->axes[a].majorticks = p->axes[a].minorticks = 1;
        p->axes[a].majorlength = 5;
    }
    for (int t = 0; t <= 4; ++t) {
        Surf_SetAxisType(p, t);
        Recorder rec;
        ASSERT_EQ(0, Surf_Render(p, &rec, 1));
        int walls = rec.count(2), backstops = 0;
        // Backstops and skirts both arrive as walls. Index 256 tells the backstop apart from the
        // skirt, which has colour index 3 here.
        for (auto &q : rec.prims)
            if (q.kind == 2 && q.index == 256)
                ++backstops;
        EXPECT_EQ(t >= 2 ? 1 : 0, backstops) << t;
        EXPECT_GE(walls - backstops, 1) << t;   // at least one skirt side
        int lines = rec.count(0);
        // Cells of type 2 have frames but add no polylines, so every line counted here belongs to
        // an axis decoration.
        if (t == 0)
            EXPECT_EQ(0, lines);
        else
            EXPECT_GT(lines, 10) << t;   // edges and their ticks
    }
}

namespace {

// Distance of point p from the segment a-b, and whether it lies between.
double off_segment(SurfPoint p, SurfPoint a, SurfPoint b)
{
    // The value t is the position of the foot of the perpendicular along a-b. For a = (0,0) and b
    // = (0,100), the point (3,50) gives t = 0.5 and distance 3, while (3,102) gives t = 1.02 and
    // the large value for off the segment. A segment of length zero is measured from a.
    double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    if (t < -0.01 || t > 1.01)
        return 1e9;
    return std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y);
}

// Shows only the data axis of p, labelled 0 .. max by spacing, with the
// given ticks per label and format.
AxisSettings &only_data_axis(Plan *p, float max, float spacing, int minors, const char *format)
{
    p->axes[AXIS_ROW].shown = p->axes[AXIS_COLUMN].shown = 0;
    AxisSettings &z = p->axes[AXIS_DATA];
    z.shown = 1;
    // Range and label limits are set to the same values, so the first label stands at one end of
    // the axis and the last one at the other.
    z.min = z.labelmin = 0;
    z.max = z.labelmax = max;
    z.labelspacing = spacing;
    z.majorticks = 1;
    z.minorticks = minors;
    std::strcpy(z.format, format);
    return z;
}

}  // namespace

// Only the data axis shown, no walls: every short line that starts on a
// vertical box edge and is not a box edge is one of its ticks.
TEST_F(SurfaceTest, DataAxisTicksOfTypesTwoToFourStandOutFromTheBox)
{
    Plan *p = surface(10, 10, [](int c, int r) { return float(c * r); });
    SurfaceState *s = p->surf;
    s->backstop_on = 0;
    s->skirt_on = 0;
    // The data run from 0 to 9 * 9 = 81. A spacing of 27 gives the four labels 0, 27, 54 and 81,
    // and three ticks per label give a tick every 9, ten in all.
    AxisSettings &z = only_data_axis(p, 81, 27, 3, "%g");
    z.majorlength = 8;
    z.minorlength = 4;
    std::strcpy(z.title, "Depth");
    const struct {
        float x, y, z;
    } views[] = {{-50, 0, -45}, {-50, 0, 30}, {-70, 10, 135}, {-30, -20, -120}, {-60, 0, 200}};
    int slanted = 0;
    for (int inout : {0, 1})
        for (int type = 2; type <= 4; ++type)
            for (const auto &v : views) {
                z.tickinout = inout == 1 ? 1 : 2;
                Surf_SetAxisType(p, type);
                Surf_SetAngles(p, 1, v.x, 1, v.y, 1, v.z);
                Recorder scratch;
                // Rendering fills the box corners and the projection; its drawing is thrown away.
                // The decorations are then drawn alone at origin (0, 0), so their points compare
                // directly with box_x and box_y.
                ASSERT_EQ(0, Surf_Render(p, &scratch, 1));
                Recorder rec;
                Surf_DrawDecorations(p, &rec, 0, 0, 1);
                SurfPoint bx[8];
                double cx = 0, cy = 0;
                for (int i = 0; i < 8; ++i) {
                    bx[i] = {s->box_x[i], s->box_y[i]};
                    cx += bx[i].x / 8.0;
                    cy += bx[i].y / 8.0;
                }
                auto is_corner = [&](SurfPoint q) {
                    return std::any_of(bx, bx + 8, [&](SurfPoint b) { return b.x == q.x && b.y == q.y; });
                };
                int ticks = 0;
                std::vector<SurfPoint> tick_points;
                for (auto &q : rec.prims) {
                    // Ticks are lines of two points; a line between two corners is an edge of the
                    // box.
                    if (q.kind != 0 || q.pts.size() != 2 || (is_corner(q.pts[0]) && is_corner(q.pts[1])))
                        continue;
                    SurfPoint a = q.pts[0], e = q.pts[1];
                    bool on_edge = false;
                    // Corner k and corner k + 4 are the two ends of a vertical edge. The line must
                    // start on the edge, within 1.5 pixels, and end off it; an end beyond the
                    // segment counts as off, because off_segment returns its large value.
                    for (int k = 0; k < 4 && !on_edge; ++k)
                        on_edge = off_segment(a, bx[k], bx[k + 4]) < 1.5 && off_segment(e, bx[k], bx[k + 4]) > 0.5;
                    if (!on_edge)
                        continue;
                    ++ticks;
                    tick_points.push_back(a);
                    double da = std::hypot(a.x - cx, a.y - cy), de = std::hypot(e.x - cx, e.y - cy);
                    if (inout == 1)
                        EXPECT_LT(de, da) << type << " " << v.z;   // inward only
                    else
                        EXPECT_GT(de, da) << type << " " << v.z;
                    slanted += e.y != a.y;
                }
                // Every drawn data edge has its 10 ticks (0..81 by 9);
                // type 4 may draw two.
                EXPECT_TRUE(ticks == 10 || (type == 4 && ticks == 20)) << type << " " << v.z << " " << ticks;
                // Labels stand outside their ticks with either tick
                // direction, 4 per edge (every third tick), and each edge's
                // title is written beyond its labels.
                auto from_centre = [&](double x, double y) { return std::hypot(x - cx, y - cy); };
                std::vector<std::pair<double, double>> label_at, title_at;
                for (auto &t : rec.texts)
                    (t.text == "Depth" ? title_at : label_at).push_back({t.x + 4.0 * t.text.size(), t.y + 8.0});
                EXPECT_EQ(ticks / 10 * 4, int(label_at.size())) << type << " " << v.z;
                EXPECT_EQ(ticks / 10, int(title_at.size())) << type << " " << v.z;
                // Matches by distance because type 4 may draw two edges, and a label must be held
                // against the ticks of its own edge.
                auto nearest = [](const std::vector<std::pair<double, double>> &from, double x, double y) {
                    std::pair<double, double> best{0, 0};
                    double d = 1e18;
                    for (auto &q : from)
                        if (std::hypot(q.first - x, q.second - y) < d) {
                            d = std::hypot(q.first - x, q.second - y);
                            best = q;
                        }
                    return best;
                };
                std::vector<std::pair<double, double>> tick_at;
                for (SurfPoint a : tick_points)
                    tick_at.push_back({a.x, a.y});
                for (auto &l : label_at) {
                    auto t = nearest(tick_at, l.first, l.second);
                    EXPECT_GT(from_centre(l.first, l.second), from_centre(t.first, t.second)) << type << " " << v.z;
                }
                for (auto &t : title_at) {
                    auto l = nearest(label_at, t.first, t.second);
                    EXPECT_GT(from_centre(t.first, t.second), from_centre(l.first, l.second)) << type << " " << v.z;
                }
            }
    EXPECT_GT(slanted, 0);   // not horizontal only
}

TEST_F(SurfaceTest, ExponentLabelsAreWrittenWithRaisedPowersOfTen)
{
    Plan *p = surface(10, 10, [](int c, int r) { return float(c * r * 100); });
    SurfaceState *s = p->surf;
    // Given by hand because no real font stands behind the record. The raise of an exponent is
    // derived from these two numbers.
    p->font.metrics.tmHeight = 16;
    p->font.metrics.tmExternalLeading = 2;
    AxisSettings &z = only_data_axis(p, 3000, 1500, 1, "%.1e");
    z.majorlength = 5;
    z.tickinout = 2;
    Surf_SetAxisType(p, 1);
    Recorder scratch;
    ASSERT_EQ(0, Surf_Render(p, &scratch, 1));
    Recorder rec;
    Surf_DrawDecorations(p, &rec, 0, 0, 1);
    // Both passes go into the same recorder, so the labels are found whichever pass writes them.
    Surf_DrawDecorations(p, &rec, 0, 0, 2);
    std::vector<std::string> said;
    for (auto &t : rec.texts)
        said.push_back(t.text);
    // The format gives "1.5e+03" for 1500. It is written as two texts, one right after the other:
    // the mantissa with "x10", then the exponent with its sign and leading zero.
    auto at = std::find(said.begin(), said.end(), "1.5x10");
    ASSERT_NE(said.end(), at);
    ASSERT_NE(said.end(), at + 1);
    EXPECT_EQ("+03", *(at + 1));
    const auto &m = rec.texts[size_t(at - said.begin())], &e = rec.texts[size_t(at - said.begin()) + 1];
    EXPECT_EQ(m.x + 8 * 6, e.x);   // right after "1.5x10"
    EXPECT_EQ(m.y - 9, e.y);       // raised by (16 + 2) / 2
    EXPECT_NE(said.end(), std::find(said.begin(), said.end(), "0.0x10"));
    (void)s;
}

TEST_F(SurfaceTest, ScrollRangeIsTheCanvasRaisedOnlyToTheOverlays)
{
    // Has to precede surface, since Surf_Init copies the variable into the state.
    Sym_SetBool("surface_overlay", true);
    Plan *p = surface(10, 10, [](int c, int r) { return float(c + r); });
    EXPECT_EQ(1, p->surf->overlay);
    Sym_SetInt("image_canvash", 300);
    Sym_SetInt("image_canvasv", 200);
    p->image_rect = {50, 50, 900, 700};   // the drawing may stand anywhere: no raise to it
    p->new_scroll_ranges = 1;
    Surf_UpdateScrollRange(p);
    EXPECT_EQ(300, p->canvas_w);
    EXPECT_EQ(200, p->canvas_h);
    EXPECT_EQ(0, p->new_scroll_ranges);
    // A value that no calculation here would give. The flag was cleared by the first call, so the
    // 1 must survive the second.
    p->canvas_w = 1;
    Surf_UpdateScrollRange(p);   // only when flagged
    EXPECT_EQ(1, p->canvas_w);
    alignas(16) static char overlay[64];
    // The update only needs a pointer that is not null; the zeroed block stands in for an overlay.
    p->overlays = reinterpret_cast<Overlay *>(overlay);
    p->overlay_rect = {10, 10, 450, 150};
    p->new_scroll_ranges = 1;
    Surf_UpdateScrollRange(p);
    // The overlay reaches 450 to the right, past the canvas width of 300, and raises it. Its
    // bottom at 150 lies within the height of 200, which stays.
    EXPECT_EQ(450, p->canvas_w);
    EXPECT_EQ(200, p->canvas_h);
    // Must be cleared before TearDown closes the record, because the block is static storage and
    // not an overlay that could be released.
    p->overlays = nullptr;
    Sym_SetBool("surface_overlay", false);
}
