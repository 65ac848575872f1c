// common: the records every part of mirel shares: the loaded data
// (PlotData), the picture geometry (ImageLayout), the mesh records, the
// exception classes that carry the viewer's Japanese messages, the questions
// and notices a command may put to the user (UiHooks), and the small numeric
// and path helpers (halves-to-even rounding, the native-path hook).
//
// Failures in mirel are exceptions: mirel::Exception carries a UTF-8 message
// that the application's handler shows in a message box; ezurierror is the
// colour gradient's internal error. Every other class below stands for an
// error the class library would raise (conversion, list index, file).
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "EzDIB.h"

namespace mirel {

// ---------------------------------------------------------------- exceptions

// The viewer's failure: a fixed Japanese message (UTF-8), shown as it stands.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string &message) : std::runtime_error(message) {}
};

// The colour gradient's internal error ("致命的エラー：get24bitRGB").
class ezurierror : public Exception {
public:
    explicit ezurierror(const std::string &message) : Exception(message) {}
};

// A text that does not convert to a number.
class ConvertError : public Exception {
public:
    explicit ConvertError(const std::string &message) : Exception(message) {}
};

// An index past the end of a string list (a LABELS line with too few items).
class ListIndexError : public Exception {
public:
    explicit ListIndexError(const std::string &message) : Exception(message) {}
};

// A file that cannot be opened, read or written.
class FileError : public Exception {
public:
    explicit FileError(const std::string &message) : Exception(message) {}
};

// Formats one of the fixed texts holding a single %s or %d.
std::string FormatText(const char *format, const std::string &arg);
std::string FormatText(const char *format, long long arg);

// Throws ConvertError for a text that is not a float / an integer.
[[noreturn]] void ThrowInvalidFloat(const std::string &text);
[[noreturn]] void ThrowInvalidInteger(const std::string &text);

// ------------------------------------------------------------ user questions

enum class Buttons { Ok, OkCancel, YesNo, YesAbortIgnore };
enum class Answer { Ok, Cancel, Yes, No, Abort, Ignore, Closed };

// The message boxes a command may show. The Win32 program binds them to its
// own dialogs; tests bind them to scripted answers. An unset `ask` answers
// Closed (as if the box were closed without a choice); an unset `notify`
// shows nothing.
struct UiHooks {
    std::function<Answer(const std::string &text, Buttons buttons)> ask;
    std::function<void(const std::string &text)> notify;

    Answer Ask(const std::string &text, Buttons buttons) const
    {
        return ask ? ask(text, buttons) : Answer::Closed;
    }
    void Notify(const std::string &text) const
    {
        if (notify)
            notify(text);
    }
};

// ------------------------------------------------------------------- records

// Missing values are float32 +infinity with exactly the bits 0x7F800000;
// negative infinity and NaN are values, not missing.
constexpr uint32_t kMissingBits = 0x7F800000u;
bool IsMissing(float value);
float MissingValue();

// One triangle of the mesh: three indices into the point arrays.
struct Triangle {
    int32_t v[3];
};

// One edge made while the mesh is built: start and end point; the triangles
// already built lie on its left (counter-clockwise, Y upwards).
struct FrontEdge {
    int32_t a;
    int32_t b;
};

// Capacity of the structured-grid lists gridX and gridY.
constexpr int32_t kGridListMax = 65536;

// The loaded data: one record for the whole run, owned by the program.
struct PlotData {
    std::string fileName = "nodata";  // path of the data file; "nodata" when none
    int32_t pointCount = 0;           // points stored
    std::vector<float> x, y;          // coordinates, pointCount long
    std::vector<float> z;             // values; sized only when hasZ
    std::vector<float> u, v;          // vector components; sized only when hasUV
    std::vector<float> gridX, gridY;  // distinct X / Y of a structured grid, in the order met
    int32_t gridXCount = 0;           // entries of gridX; 0 when not a structured grid
    int32_t gridYCount = 0;
    // Ranges, filled before every picture.
    float xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    float zDataMin = 0, zDataMax = 0, uvDataMax = 0;
    float zMin = 0, zMax = 0, spanMin = 0, spanMax = 0, uvRef = 0;
    bool hasZ = false;         // a Z value per point
    bool hasUV = false;        // U and V per point
    bool panelMode = false;    // read as a matrix (panel view)
    bool cylindrical = false;  // X is the angle, Y the radius; set by the redraw
    bool landView = false;     // bird's-eye view; set by the redraw
    bool autoMesh = false;     // the points are to be triangulated
    bool meshBuilt = false;    // `triangles` holds the mesh of the loaded points
    TEzDIB levelGrid;          // the 16-bit level grid of the current picture
    // Mesh state: positions and levels in level-grid coordinates (sized by
    // the drawing before each mesh drawing), and the triangles, kept until
    // the next AllocateDataArrays. The triangle count is triangles.size().
    std::vector<float> meshX, meshY, meshZ;
    std::vector<Triangle> triangles;

    int32_t triangleCount() const { return static_cast<int32_t>(triangles.size()); }
};

// The pixel geometry of the current picture (all int32 pixel counts).
struct ImageLayout {
    int32_t plotWidth = 0;     // drawing area width (with the land view's shear)
    int32_t plotHeight = 0;    // drawing area height (with the land height)
    int32_t radius = 0;        // radius in cylindrical coordinates
    int32_t gridWidth = 0;     // level grid width
    int32_t gridHeight = 0;    // level grid height
    int32_t margin = 0;        // empty border on all four sides
    int32_t legendHeight = 0;  // legend band below the drawing area; 0 without legend
    int32_t titleHeight = 0;   // band above the drawing area for the Y axis title
    int32_t titleWidth = 0;    // band right of the drawing area for the X axis title

    // Picture size, computed in 64 bits so a caller can check it before use.
    int64_t PictureWidth() const { return int64_t(plotWidth) + 2 * int64_t(margin) + titleWidth; }
    int64_t PictureHeight() const
    {
        return int64_t(plotHeight) + 2 * int64_t(margin) + legendHeight + titleHeight;
    }
};

// ----------------------------------------------------------- numeric helpers

// Round to the nearest integer, halves to even (the viewer's Round). NaN
// gives 0; values beyond +-2^62 saturate there, so no caller ever converts
// an out-of-range float to an integer.
int64_t RoundEven(double value);
// Cut towards zero (Trunc), with the same NaN and saturation rules.
int64_t TruncSat(double value);

// Parses a whole text as a float the way the class library's StrToFloat
// does, locale-free: surrounding blanks allowed, '.' as decimal point, an
// optional exponent. Throws ConvertError for anything else (also for a value
// beyond float64's range; values below it read as zero).
double StrToFloat(const std::string &text);
// Parses a whole text as a 32-bit integer (decimal, or hex after "$"/"0x");
// throws ConvertError otherwise.
int32_t StrToInt(const std::string &text);
// StrToInt with a fallback instead of the exception.
int32_t StrToIntDef(const std::string &text, int32_t fallback);
// Converts the bytes [b, e) as a whole, by the StrToFloat rules but without
// blanks; false when they are not a number. The reader's token conversion.
bool TextToFloat(const char *b, const char *e, double *out);

// ------------------------------------------------------------- path helpers

// Paths inside the viewer are the program's own (Windows form under Wine:
// "Z:\data\a.dat"). Every call into the C library opens files through
// NativePath, which the Win32 program points at its path converter; the
// default leaves paths unchanged.
using NativePathFn = std::string (*)(const std::string &path);
void SetNativePathHook(NativePathFn hook);
std::string NativePath(const std::string &path);
// Opens a file with fopen through NativePath; nullptr on failure.
std::FILE *OpenNative(const std::string &path, const char *mode);

// The folder part of a path with its trailing separator ("a\b\c.dat" ->
// "a\b\"); separators are '\', '/' and the drive colon.
std::string ExtractFilePath(const std::string &path);
// The file-name part of a path.
std::string ExtractFileName(const std::string &path);
// The path with the extension of its file name replaced ("" removes it).
std::string ChangeFileExt(const std::string &path, const std::string &ext);

// Removes leading / trailing bytes of value 0-32 (the class library's Trim).
std::string TrimLeft(const std::string &s);
std::string TrimRight(const std::string &s);
std::string Trim(const std::string &s);
// ASCII case-insensitive comparisons.
bool SameText(const std::string &a, const std::string &b);
bool StartsText(const std::string &prefix, const std::string &s);

}  // namespace mirel
