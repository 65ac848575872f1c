// DataFile: header scan, line count, number parsing and the reading pass.
#include "DataFile.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "LineReader.h"
#include "MirelText.h"

namespace mirel {

namespace {
// Reads a numeric text file into PlotData's arrays in separate passes, each opening the file anew.
// LoadPlotData drives them in a fixed order: the header scan may load settings and yields the
// column count, the line count gives an upper bound for the array size, and the reading pass fills
// the arrays without growing them. The passes share PlotData and the ControlModel, so a choice
// changed by the header scan counts for the later ones. Problems leave as exceptions, which
// LoadPlotData lets through after closing the data.
struct FileCloser {
    void operator()(std::FILE *f) const
    {
        if (f)
            std::fclose(f);
    }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

FilePtr OpenData(const std::string &path)
{
    FilePtr f(OpenNative(path, "rb"));
    if (!f)
        throw FileError(FormatText(text::kFileOpen, path));
    return f;
}

// '+', 'e' and 'E' cannot start a token though they may continue one: "1 +5" gives 1 and 5, while
// a line that begins with "+5" is not numeric at all.
bool StartsNumber(unsigned char c) { return c == '-' || c == '.' || (c >= '0' && c <= '9'); }

// Bytes that may belong to a number token.
bool NumberByte(unsigned char c)
{
    return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
}
}  // namespace

// ------------------------------------------------------------------- arrays

void AllocateDataArrays(PlotData &data, int64_t n)
{
    // Swapping with an empty vector releases the storage; clear() would keep the capacity.
    // meshBuilt is reset with it, since the triangles belonged to the old points.
    std::vector<Triangle>().swap(data.triangles);
    data.meshBuilt = false;
    data.pointCount = 0;
    if (n < 0)
        n = 0;
    auto emptyAll = [&data] {
        std::vector<float>().swap(data.x);
        std::vector<float>().swap(data.y);
        std::vector<float>().swap(data.z);
        std::vector<float>().swap(data.u);
        std::vector<float>().swap(data.v);
    };
    // The old arrays go before the new ones are allocated, so two full sets never exist at once.
    emptyAll();
    // pointCount is an int32_t, so a larger array could not be counted by it.
    if (n > INT32_MAX)
        throw Exception(text::kTooManyData);
    if (n == 0)
        return;
    size_t count = static_cast<size_t>(n);
    try {
        data.x.assign(count, 0.0f);
        data.y.assign(count, 0.0f);
        // hasZ and hasUV must already describe the new data here; ReadDataFile later refuses
        // arrays that do not match them.
        if (data.hasZ)
            data.z.assign(count, 0.0f);
        if (data.hasUV) {
            data.u.assign(count, 0.0f);
            data.v.assign(count, 0.0f);
        }
    } catch (const std::bad_alloc &) {
        // The failure may come after x or y was already sized, so all five are emptied again to
        // keep their sizes consistent.
        emptyAll();
        throw Exception(text::kOutOfMemory);
    }
}

// ---------------------------------------------------------------- numbers

int32_t ParseNumberLine(const std::string &line, int32_t maxCount, std::vector<float> *values)
{
    values->clear();
    const unsigned char *p = reinterpret_cast<const unsigned char *>(line.data());
    size_t n = line.size(), i = 0;
    // Byte 0 is not skipped, so a line starting with it is not numeric.
    while (i < n && p[i] >= 1 && p[i] <= 32)
        ++i;
    if (i == n || !StartsNumber(p[i]) || maxCount <= 0)
        return 0;
    // On each turn i stands on a byte accepted by StartsNumber, which NumberByte accepts too. The
    // token therefore has at least one byte and the loop always advances.
    while (i < n) {
        size_t start = i;
        while (i < n && NumberByte(p[i]))
            ++i;
        const char *b = line.data() + start, *e = line.data() + i;
        float value;
        // Only a token that is exactly "-" means missing: "- 2" gives a missing value and 2, while
        // "-2" is an ordinary number.
        if (e - b == 1 && *b == '-') {
            value = MissingValue();
        } else {
            double d = 0;
            // A value beyond float32 would turn into +infinity, which means
            // missing; it is refused like any other unreadable number.
            if (!TextToFloat(b, e, &d) || std::fabs(d) > FLT_MAX)
                ThrowInvalidFloat(std::string(b, e));
            value = static_cast<float>(d);
        }
        values->push_back(value);
        // The rest of the line is not looked at once maxCount is reached, so an unreadable token
        // further right raises no error.
        if (static_cast<int32_t>(values->size()) >= maxCount)
            break;
        // Separators are skipped as one run, so an empty field holds no place: "1,,3" gives two
        // values, and 3 is column 2.
        while (i < n && !StartsNumber(p[i]))
            ++i;
    }
    return static_cast<int32_t>(values->size());
}

// ------------------------------------------------------------ header scan

int32_t ScanDataHeader(PlotData &data, ReaderEnv &env)
{
    ControlModel &c = *env.controls;
    data.autoMesh = false;
    c.ClearLabels();
    bool embedded = false;
    std::string include;
    int32_t result = 0;
    {
        // The file is open only inside this block, so it is closed again before loadSettingsFile
        // is given the same path below.
        FilePtr f = OpenData(data.fileName);
        LineReader reader(f.get(), kDataLineMax, true);
        reader.SetPathForMessages(data.fileName);
        std::string line;
        bool terminated = false;
        int32_t skip = c.SpinValue(Ctl::SEskip);
        // Running out of lines here is not an error; the scan below then finds nothing and result
        // stays 0.
        for (int32_t s = 0; s < skip; ++s)
            if (!reader.Next(&line, &terminated))
                break;
        std::vector<float> values;
        while (reader.Next(&line, &terminated)) {
            // The first numeric line ends the scan, so directives after it have no effect. Its
            // number count becomes the column count of the file.
            int32_t n = ParseNumberLine(line, kHeaderNumberMax, &values);
            if (n > 0) {
                result = n;
                break;
            }
            if (SameText(line, "[MIREL.EXE]"))
                embedded = true;
            else if (StartsText("INCLUDEINI", line))
                include = TrimLeft(line.size() > 10 ? line.substr(10, 255) : std::string());
            else if (StartsText("LABELS", line))
                c.AddLabelRow(line.size() > 7 ? line.substr(7) : std::string());
            else if (StartsText("MESH", line))
                data.autoMesh = SameText(TrimLeft(line.substr(4)), "AUTOCREATE");
        }
    }
    if (c.Checked(Ctl::CBLoadConf)) {
        // Settings embedded in the data file take precedence; an INCLUDEINI name is then not even
        // checked.
        if (embedded) {
            if (env.loadSettingsFile)
                env.loadSettingsFile(data.fileName);
        } else if (!include.empty()) {
            // Only a file of the data file's own folder may be named.
            if (include.find_first_of("\\/:") != std::string::npos ||
                include.find("..") != std::string::npos)
                throw Exception(text::kBadIncludeName);
            if (env.loadSettingsFile)
                env.loadSettingsFile(ExtractFilePath(data.fileName) + include);
        }
    }
    // The column choices are tested after the settings load, so that the values in force
    // afterwards are the ones checked. Columns count from 1: with three numbers in the line, a
    // choice of 3 passes and 4 throws.
    if (c.SpinValue(Ctl::SEdataX) > result)
        throw Exception(text::kNoXData);
    if (c.SpinValue(Ctl::SEdataY) > result)
        throw Exception(text::kNoYData);
    // Panel mode takes every column as Z, so the Z, U and V choices do not matter there. The views
    // that require Z here are the same three that make LoadPlotData set hasZ.
    if (!c.Checked(Ctl::menenpanel)) {
        if (c.Checked(Ctl::menenvector)) {
            if (c.SpinValue(Ctl::SEdataU) > result)
                throw Exception(text::kNoUData);
            if (c.SpinValue(Ctl::SEdataV) > result)
                throw Exception(text::kNoVData);
        }
        if (c.Checked(Ctl::menengraph) || c.Checked(Ctl::menentoko) ||
            c.Checked(Ctl::menenscatter)) {
            if (c.SpinValue(Ctl::SEdataZ) > result)
                throw Exception(text::kNoZData);
        }
    }
    return result;
}

// ------------------------------------------------------------- line count

int32_t CountDataLines(const PlotData &data)
{
    FilePtr f = OpenData(data.fileName);
    LineReader reader(f.get(), kDataLineMax, true);
    reader.SetPathForMessages(data.fileName);
    std::string line;
    bool terminated = false;
    int64_t count = 0;
    while (reader.Next(&line, &terminated)) {
        // An unterminated last line is left out because ReadDataFile stops at it too.
        if (!terminated || line.empty())
            continue;
        unsigned char first = static_cast<unsigned char>(line[0]);
        // The ranges are '!'..'*' and 'A'..'z', neither of which holds a byte that can start a
        // numeric line, so no such line is missed. The count may be too high: "  abc" starts with
        // a space and is counted, as are numeric lines that SEskip will skip.
        if ((first >= 0x21 && first <= 0x2A) || (first >= 0x41 && first <= 0x7A))
            continue;
        // Stopping at INT32_MAX keeps the cast below in range.
        if (count < INT32_MAX)
            ++count;
    }
    return static_cast<int32_t>(count);
}

// ------------------------------------------------------------ reading pass

namespace {

// Collects the distinct values of one coordinate as the grid test does:
// a new entry whenever the value changes from the previous point, until it
// comes back to the first value. False when the list would pass its
// capacity (such data are not taken for a structured grid).
bool ScanGridList(const std::vector<float> &coord, int32_t count, std::vector<float> *list)
{
    list->clear();
    // Needs at least one point, which ReadDataFile ensures before it calls DetectGrid. For x = 0 1
    // 2 0 1 2 the list becomes 0 1 2 and the scan stops at the second 0; for y = 0 0 0 5 5 5 it
    // becomes 0 5.
    list->push_back(coord[0]);
    for (int32_t i = 1; i < count; ++i) {
        if (coord[i] != coord[i - 1]) {
            if (coord[i] == coord[0])
                break;
            if (static_cast<int32_t>(list->size()) >= kGridListMax)
                return false;
            list->push_back(coord[i]);
        }
    }
    return true;
}

// Accepts the points as a grid when the two list lengths multiply to the point count, as 3 x 2 = 6
// does for the six points of the example in ScanGridList. Only the count is compared; the order of
// the points is not checked further.
void DetectGrid(PlotData &data, const ReaderEnv &env)
{
    data.gridXCount = data.gridYCount = 0;
    data.gridX.clear();
    data.gridY.clear();
    const ControlModel &c = *env.controls;
    // With autoMesh already set the data will be triangulated anyway, so neither the test nor the
    // question is needed.
    if (data.autoMesh || !c.Checked(Ctl::CBDataCheck))
        return;
    bool okX = ScanGridList(data.x, data.pointCount, &data.gridX);
    bool okY = ScanGridList(data.y, data.pointCount, &data.gridY);
    if (okX && okY &&
        int64_t(data.gridX.size()) * int64_t(data.gridY.size()) == int64_t(data.pointCount)) {
        data.gridXCount = static_cast<int32_t>(data.gridX.size());
        data.gridYCount = static_cast<int32_t>(data.gridY.size());
        return;
    }
    data.gridX.clear();
    data.gridY.clear();
    // Without a UI the answer is Closed, which ends the load like Abort. Ignore goes on with both
    // grid counts at 0 and autoMesh off.
    Answer a = env.ui ? env.ui->Ask(text::kMeshQuestion, Buttons::YesAbortIgnore) : Answer::Closed;
    if (a == Answer::Yes)
        data.autoMesh = true;
    else if (a != Answer::Ignore)
        throw Exception(text::kAborted);
}

}  // namespace

void ReadDataFile(PlotData &data, const ReaderEnv &env, int32_t columns)
{
    const ControlModel &c = *env.controls;
    int32_t skip = c.SpinValue(Ctl::SEskip);
    bool transpose = c.Checked(Ctl::CBtenchi);
    int32_t colX = c.SpinValue(Ctl::SEdataX), colY = c.SpinValue(Ctl::SEdataY);
    int32_t colZ = c.SpinValue(Ctl::SEdataZ), colU = c.SpinValue(Ctl::SEdataU);
    int32_t colV = c.SpinValue(Ctl::SEdataV);
    // Panel mode needs as many numbers per line as the first numeric line had. Point mode needs
    // only the highest chosen column: X = 1, Y = 2, Z = 5 gives 5, and ParseNumberLine stops
    // there.
    int32_t needed = columns;
    if (!data.panelMode) {
        needed = std::max(colX, colY);
        if (data.hasZ)
            needed = std::max(needed, colZ);
        if (data.hasUV)
            needed = std::max(needed, std::max(colU, colV));
    }
    size_t capacity = data.x.size();
    bool zOk = !data.hasZ || data.z.size() == capacity;
    bool uvOk = !data.hasUV || (data.u.size() == capacity && data.v.size() == capacity);
    // The loop below writes by index into all active arrays, so they must share one size before it
    // starts.
    if (data.y.size() != capacity || !zOk || !uvOk)
        throw Exception(text::kTooManyData);

    data.pointCount = 0;
    FilePtr f = OpenData(data.fileName);
    LineReader reader(f.get(), kDataLineMax, true);
    reader.SetPathForMessages(data.fileName);
    std::string line;
    std::vector<float> values;
    bool terminated = false;
    int32_t skipped = 0;
    int64_t row = 0;
    size_t count = 0;
    while (reader.Next(&line, &terminated)) {
        if (!terminated)
            break;  // a last line without a line end is not data
        // Skipped lines are counted before parsing, so they may hold numbers, even unreadable
        // ones.
        if (skipped < skip) {
            ++skipped;
            continue;
        }
        int32_t n = ParseNumberLine(line, needed, &values);
        if (n == 0)
            continue;
        // A longer row is cut at needed by ParseNumberLine; a shorter one would leave chosen
        // columns without a value.
        if (n < needed)
            throw Exception(text::kBadRow);
        if (data.panelMode) {
            // count never exceeds capacity, so the unsigned subtraction cannot wrap.
            if (capacity - count < static_cast<size_t>(n))
                throw Exception(text::kTooManyData);
            for (int32_t k = 0; k < n; ++k) {
                // row advances on numeric lines only, so text lines leave no hole in the
                // coordinates. A second row "7 8" gives the points (0, 1, 7) and (1, 1, 8), or (1,
                // 0, 7) and (1, 1, 8) when transposed.
                float fk = static_cast<float>(k), fr = static_cast<float>(row);
                data.x[count] = transpose ? fr : fk;
                data.y[count] = transpose ? fk : fr;
                data.z[count] = values[k];
                ++count;
            }
            ++row;
        } else {
            if (count >= capacity)
                throw Exception(text::kTooManyData);
            // The column numbers are 1-based and at most needed, which is no more than the number
            // of values here.
            data.x[count] = values[colX - 1];
            data.y[count] = values[colY - 1];
            if (data.hasUV) {
                data.u[count] = values[colU - 1];
                data.v[count] = values[colV - 1];
            }
            if (data.hasZ)
                data.z[count] = values[colZ - 1];
            ++count;
        }
        // The arrays are not trimmed to the rows read, so pointCount, not the vector size, tells
        // how many entries are data.
        data.pointCount = static_cast<int32_t>(count);
    }
    // Counted lines that hold no number at all leave nothing to draw.
    if (data.pointCount == 0)
        throw Exception(text::kNoData);
    DetectGrid(data, env);
}

// -------------------------------------------------------------- the load

static int64_t FileSize(const std::string &path)
{
    // Opens the file directly instead of through OpenData, because a failure here is reported as
    // -1 and not as an exception.
    FilePtr f(OpenNative(path, "rb"));
    if (!f || std::fseek(f.get(), 0, SEEK_END) != 0)
        return -1;
    long size = std::ftell(f.get());
    return size < 0 ? -1 : static_cast<int64_t>(size);
}

void LoadPlotData(PlotData &data, ReaderEnv &env)
{
    ControlModel &c = *env.controls;
    try {
        AllocateDataArrays(data, 0);
        // Runs before the mode is chosen, since settings loaded by the scan may change the View
        // checks read below.
        int32_t columns = ScanDataHeader(data, env);
        int32_t lines = CountDataLines(data);
        if (lines == 0)
            throw Exception(text::kNoData);
        if (c.Checked(Ctl::menenpanel)) {
            // The mode flags have to be set before AllocateDataArrays, which sizes z, u and v by
            // them.
            data.panelMode = true;
            data.hasZ = true;
            data.hasUV = false;
            c.SetChecked(Ctl::CBvector, false);
            c.SetChecked(Ctl::CBtoko, false);
            c.SyncViewControls();
        } else {
            data.panelMode = false;
            data.hasUV = c.Checked(Ctl::menenvector);
            data.hasZ = c.Checked(Ctl::menengraph) || c.Checked(Ctl::menenscatter) ||
                        c.Checked(Ctl::menentoko);
        }
        int64_t n = lines;
        if (data.panelMode) {
            // The product is formed in 64 bits: 10000 columns by 300000 lines is already beyond
            // int32_t.
            n = int64_t(columns) * int64_t(lines);
            // Every stored value takes a byte and a separator in the file,
            // so the file's size bounds the matrix whatever its first line
            // claims.
            int64_t size = FileSize(data.fileName);
            // A 100-byte file is given at most 51 cells, even if 10000 columns by 3 lines would
            // ask for 30000. With an unknown size of -1 the product stands, and AllocateDataArrays
            // still refuses more than INT32_MAX.
            if (size >= 0 && n > size / 2 + 1)
                n = size / 2 + 1;
        }
        AllocateDataArrays(data, n);
        ReadDataFile(data, env, columns);
    } catch (...) {
        data.fileName = "nodata";
        ClosePlotData(data);
        // A bare throw passes on the original exception with its type intact.
        throw;
    }
}

void ClosePlotData(PlotData &data)
{
    data.levelGrid.Clear();
    // A size of 0 returns before hasZ and hasUV are consulted, so the flags can be cleared
    // afterwards.
    AllocateDataArrays(data, 0);
    data.hasZ = false;
    data.hasUV = false;
}

// Axis, vector and grid views count as loadable too, although LoadPlotData reads no Z values for
// them.
bool AnyLoadableViewChecked(const ControlModel &c)
{
    for (Ctl id : {Ctl::menengraph, Ctl::menenpanel, Ctl::menentoko, Ctl::menenscatter,
                   Ctl::menenaxis, Ctl::menenvector, Ctl::menengrid})
        if (c.Checked(id))
            return true;
    return false;
}

}  // namespace mirel
