// The column import's gridding: text columns read as the engine reads them,
// then placed on a grid whose scales and interval counts come from the
// parameter bytes (rounded from the columns' ranges, or given, including
// ranges without extent and values far off the grid).
#include "FuzzText.h"

#include <cstdlib>

#include "io/columns/ColImport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace fuzz_text;
    ImportRequest r;
    ImportJob *job = job_for(data, size, &r, IMP_TYPE_TEXT_COLUMNS);
    if (!job)
        return 0;
    uint8_t p0 = param(data, size, 0), p1 = param(data, size, 1), p2 = param(data, size, 2), p3 = param(data, size, 3);
    if (IMP_EstimateColumns(job, &r, job->text) != 0 || IMP_ReadTextKinds(job, &r) != 0 || !job->column) {
        IMP_FreeJob(job);
        return 0;
    }
    ColumnImportSettings s;
    std::memset(&s, 0, sizeof s);
    s.x_column = IMP_NthColumn(job, 1);
    s.y_column = IMP_NthColumn(job, job->count > 1 ? 2 : 1);
    const ImportColumn *v = IMP_NthColumn(job, job->count > 2 ? 3 : 1);
    if (!s.x_column || !s.y_column || !v || !s.x_column->values || !s.y_column->values || !v->values) {
        IMP_FreeJob(job);
        return 0;
    }
    s.x_asked = static_cast<int16_t>(p1 % 40);
    s.y_asked = static_cast<int16_t>(p2 % 40);
    s.autoscale = p0 & 1;
    // Given scales: from the columns, without extent, or huge.
    const float given[4] = {0.0f, 1.0f, -3e38f, 3e38f};
    s.x_min = (p3 & 4) ? s.x_column->min : given[p3 % 4];
    s.x_max = (p3 & 8) ? s.x_min : given[(p3 >> 4) % 4];
    s.y_min = s.y_column->min;
    s.y_max = (p3 & 64) ? s.y_min : s.y_column->max;
    if (s.x_asked < 1)
        s.x_asked = 1;
    if (s.y_asked < 1)
        s.y_asked = 1;
    ColImp_SetRanges(&s);
    ColumnGrid g = ColImp_Grid(&s, (p0 >> 1) & 1, (p0 >> 2) & 1);
    size_t points = (size_t(g.nx) + 1) * (size_t(g.ny) + 1);
    if (points <= 1 << 16) {
        float *values = static_cast<float *>(std::malloc(points * sizeof(float)));
        int32_t *counts = static_cast<int32_t *>(std::malloc(points * sizeof(int32_t)));
        if (values && counts) {
            float low, high;
            ColImp_AcceptRange(v, &low, &high);
            int rows = s.x_column->rows;
            rows = rows < s.y_column->rows ? rows : s.y_column->rows;
            rows = rows < v->rows ? rows : v->rows;
            ColImp_Place(&g, s.x_column->values, s.y_column->values, (p0 & 8) ? nullptr : v->values, rows,
                         (p0 >> 4) % 3, -999.0f, low, high, values, counts);
        }
        std::free(values);
        std::free(counts);
    }
    IMP_FreeJob(job);
    return 0;
}
