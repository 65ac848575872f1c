// RenderLoader: the rendering tool's data loader.
#include "RenderLoader.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "MirelText.h"

namespace mirel {

// Reads a data file whole, cuts it into lines and fills the point arrays of PlotData.
// LoadForRender walks the lines with one index: a header loop stops at the first line in which
// Numbers finds values, and the data loop goes on from that same line. Numbers relies on two byte
// tests, one for where a token may begin and one for how far it runs. A last step derives the grid
// axes from the order of the points.
static bool NumberByte(char c) { return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'; }
// Narrower than NumberByte: a plus sign or an e can continue a number but not begin one, so a line
// starting with a word is not numeric.
static bool StartByte(char c) { return (c >= '0' && c <= '9') || c == '.' || c == '-'; }

// The numbers of a numeric line (a lone "-" is missing); empty when the
// line is not numeric.
static std::vector<float> Numbers(const std::string &line)
{
    std::vector<float> out;
    size_t i = 0;
    // The cast keeps UTF-8 bytes above 127 from turning negative and passing as blanks where char
    // is signed.
    while (i < line.size() && static_cast<unsigned char>(line[i]) <= 32)
        ++i;
    if (i >= line.size() || !StartByte(line[i]))
        return out;
    while (i < line.size()) {
        size_t j = i;
        while (j < line.size() && NumberByte(line[j]))
            ++j;
        // Holds at least one byte, since each start byte is also a number byte, so the loop always
        // advances. "1-2" is a single token, not two values.
        const std::string tok = line.substr(i, j - i);
        if (tok == "-") {
            out.push_back(MissingValue());
        } else {
            double v;
            if (!TextToFloat(tok.data(), tok.data() + tok.size(), &v))
                ThrowInvalidFloat(tok);
            out.push_back(float(v));
        }
        i = j;
        // Anything that cannot start a number separates: "3 e5" gives 3 and 5.
        while (i < line.size() && !StartByte(line[i]))
            ++i;
    }
    return out;
}

void LoadForRender(PlotData &d, ControlModel &c, const UiHooks &)
{
    std::FILE *f = OpenNative(d.fileName, "rb");
    if (!f)
        throw FileError(FormatText(text::kFileOpen, d.fileName));
    std::string all;
    char buf[32768];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        all.append(buf, n);
    // Closed before parsing, so the exceptions thrown below have no file to release.
    std::fclose(f);
    // Lines end at CR, LF or CR LF; a last line without a line end is not data.
    std::vector<std::string> lines;
    std::string cur;
    for (size_t i = 0; i < all.size(); ++i) {
        const char ch = all[i];
        if (ch == '\r' || ch == '\n') {
            lines.push_back(cur);
            cur.clear();
            // Without this step CR LF would add an empty line after each line and upset the skip
            // count.
            if (ch == '\r' && i + 1 < all.size() && all[i + 1] == '\n')
                ++i;
        } else {
            cur += ch;
        }
    }
    const bool panel = c.Checked(Ctl::menenpanel);
    d.panelMode = panel;
    d.hasZ = panel || c.Checked(Ctl::menengraph) || c.Checked(Ctl::menenscatter) || c.Checked(Ctl::menentoko);
    d.hasUV = !panel && c.Checked(Ctl::menenvector);
    d.autoMesh = false;
    d.meshBuilt = false;
    d.triangles.clear();
    d.x.clear();
    d.y.clear();
    d.z.clear();
    d.u.clear();
    d.v.clear();
    c.ClearLabels();
    // The skip counts raw lines, blank ones included. A count beyond the end is cut to the number
    // of lines, and loading then fails with kNoData.
    size_t i = std::min<size_t>(size_t(c.SpinValue(Ctl::SEskip)), lines.size());
    for (; i < lines.size(); ++i) {
        if (!Numbers(lines[i]).empty())
            break;
        const std::string &l = lines[i];
        // Seven is the directive's six letters and one separator: "LABELS 1,2,abc" adds the row
        // "1,2,abc". A shorter line adds an empty row.
        if (StartsText("LABELS", l))
            c.AddLabelRow(l.size() > 7 ? l.substr(7) : std::string());
        else if (StartsText("MESH", l))
            d.autoMesh = SameText(TrimLeft(l.substr(4)), "AUTOCREATE");
    }
    size_t columns = 0;
    int32_t row = 0;
    const size_t cx = c.SpinValue(Ctl::SEdataX), cy = c.SpinValue(Ctl::SEdataY), cz = c.SpinValue(Ctl::SEdataZ),
                 cu = c.SpinValue(Ctl::SEdataU), cv = c.SpinValue(Ctl::SEdataV);
    // Highest column that point mode reads. Columns of switched-off quantities do not count, so
    // rows may lack them.
    size_t need = std::max(cx, cy);
    if (d.hasZ)
        need = std::max(need, cz);
    if (d.hasUV)
        need = std::max({need, cu, cv});
    const bool transpose = c.Checked(Ctl::CBtenchi);
    for (; i < lines.size(); ++i) {
        std::vector<float> v = Numbers(lines[i]);
        // Lines without numbers are passed over here, so a directive after the first numeric line
        // has no effect.
        if (v.empty())
            continue;
        // The first numeric row fixes the column count, and the chosen columns are checked against
        // it once.
        if (columns == 0) {
            columns = std::min<size_t>(v.size(), 10000);
            if (cx > columns)
                throw Exception(text::kNoXData);
            if (cy > columns)
                throw Exception(text::kNoYData);
            if (!panel && d.hasUV && cu > columns)
                throw Exception(text::kNoUData);
            if (!panel && d.hasUV && cv > columns)
                throw Exception(text::kNoVData);
            if (!panel && d.hasZ && cz > columns)
                throw Exception(text::kNoZData);
        }
        if (panel) {
            if (v.size() < columns)
                throw Exception(text::kBadRow);
            // Each value becomes a point at its column and row index. The second row "5 6 7" gives
            // (0,1), (1,1), (2,1), or (1,0), (1,1), (1,2) when transposed. Values beyond the first
            // row's count are dropped.
            for (size_t k = 0; k < columns; ++k) {
                d.x.push_back(float(transpose ? row : int32_t(k)));
                d.y.push_back(float(transpose ? int32_t(k) : row));
                d.z.push_back(v[k]);
            }
            ++row;
            continue;
        }
        if (v.size() < need)
            throw Exception(text::kBadRow);
        d.x.push_back(v[cx - 1]);
        d.y.push_back(v[cy - 1]);
        if (d.hasZ)
            d.z.push_back(v[cz - 1]);
        if (d.hasUV) {
            d.u.push_back(v[cu - 1]);
            d.v.push_back(v[cv - 1]);
        }
    }
    if (d.x.empty())
        throw Exception(text::kNoData);
    d.pointCount = int32_t(d.x.size());
    // The structured-grid test of the reader (counts only).
    d.gridX.assign(1, d.x[0]);
    d.gridY.assign(1, d.y[0]);
    // Repeats of the previous value are skipped and the walk ends when the first value returns.
    // With x = 0 1 2 0 1 2 and y = 0 0 0 1 1 1 the lists become 0 1 2 and 0 1, and 3 x 2 matches
    // the six points.
    for (int32_t k = 1; k < d.pointCount && d.gridX.size() < size_t(kGridListMax); ++k) {
        if (d.x[k] == d.x[k - 1])
            continue;
        if (d.x[k] == d.x[0])
            break;
        d.gridX.push_back(d.x[k]);
    }
    for (int32_t k = 1; k < d.pointCount && d.gridY.size() < size_t(kGridListMax); ++k) {
        if (d.y[k] == d.y[k - 1])
            continue;
        if (d.y[k] == d.y[0])
            break;
        d.gridY.push_back(d.y[k]);
    }
    d.gridXCount = int32_t(d.gridX.size());
    d.gridYCount = int32_t(d.gridY.size());
    // Multiplied in 64 bits to avoid overflow. Zero counts and empty lists mark the points as not
    // gridded.
    if (int64_t(d.gridXCount) * d.gridYCount != d.pointCount) {
        d.gridXCount = d.gridYCount = 0;
        d.gridX.clear();
        d.gridY.clear();
    }
}

}  // namespace mirel
