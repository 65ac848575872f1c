// DataFile: the data file reader. It turns one text file of numbers into
// PlotData: the header directives ("[MIREL.EXE]" settings, "INCLUDEINI",
// "LABELS", "MESH"), then the numeric lines in point mode (one point a line,
// its columns chosen by SEdataX..SEdataV) or panel mode (a matrix of Z
// values, X the column and Y the line, swapped with CBtenchi), and finally
// the test for a structured grid, which may ask whether to triangulate.
//
// Lines end at CR, LF or CR LF. A line is numeric when its first byte after
// the bytes 1-32 is '-', '.' or a digit. A number is a run of the bytes
// 0-9 . e E + - starting at '-', '.' or a digit, and converted without a
// locale; a lone "-" is a missing value (+infinity); any other byte
// separates numbers. A last line without a line end is not data.
//
// All choices come from the controls (ControlModel); every failure is an
// exception with its fixed message (MirelText.h).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Controls.h"
#include "common.h"

namespace mirel {

constexpr int32_t kHeaderNumberMax = 10000;   // numbers looked at in a header line
constexpr size_t kDataLineMax = 32768;        // a line of this many bytes is refused

// What the reader needs besides PlotData.
struct ReaderEnv {
    ControlModel *controls = nullptr;  // settings, View menu checks, LBlabel
    // LoadSettingsFile of the main window (Settings::LoadSettingsFile).
    std::function<void(const std::string &path)> loadSettingsFile;
    const UiHooks *ui = nullptr;  // asks the unstructured-data question
};

// AllocateDataArrays: empties the mesh (triangles, meshBuilt) and sizes x
// and y to n, z when hasZ, u and v when hasUV (the others empty), all
// zero-filled; n = 0 empties all five. n above 2^31 - 1 throws
// Exception("データが多すぎます"), a failed allocation Exception("メモリが
// 不足しています"); the arrays are then empty.
void AllocateDataArrays(PlotData &data, int64_t n);

// ParseNumberLine: the numbers of one line, at most maxCount of them, into
// values (resized to the count); 0 when the line is not numeric. A token
// that does not convert (or overflows float32) throws ConvertError.
int32_t ParseNumberLine(const std::string &line, int32_t maxCount, std::vector<float> *values);

// ScanDataHeader: reads the skipped lines and the header of data.fileName,
// applies its directives (settings through env.loadSettingsFile when
// CBLoadConf is checked), checks the column choices and returns the count of
// numbers of the first numeric line (0 when there is none), at most 10000.
// Clears autoMesh and the label list first.
int32_t ScanDataHeader(PlotData &data, ReaderEnv &env);

// CountDataLines: an upper bound of the number of numeric lines of
// data.fileName (lines not starting with a byte of '!'..'*' or 'A'..'z').
int32_t CountDataLines(const PlotData &data);

// ReadDataFile: reads every numeric line into the arrays (sized before by
// AllocateDataArrays), sets pointCount, then detects a structured grid and,
// when the data are not one (with CBDataCheck on and autoMesh off), asks the
// Yes/Abort/Ignore mesh question: Yes sets autoMesh, Abort or no answer
// throws Exception("中止しました").
void ReadDataFile(PlotData &data, const ReaderEnv &env, int32_t columns);

// The data part of the load command, in the order it runs the reader:
// AllocateDataArrays(0), ScanDataHeader, CountDataLines ("ファイルにデータ
// が含まれていません" when 0), the mode (panel mode unchecks CBvector and
// CBtoko and syncs the View menu), AllocateDataArrays and ReadDataFile. On
// a failure the data are closed (ClosePlotData), fileName becomes "nodata"
// and the exception propagates. `data.fileName` names the file to read.
void LoadPlotData(PlotData &data, ReaderEnv &env);

// The data part of the close command: frees the level grid's cells, empties
// the arrays and clears hasZ and hasUV; fileName stays.
void ClosePlotData(PlotData &data);

// Whether a view is checked that the load command can draw (the load fails
// with "表示するグラフが選択されていません" otherwise).
bool AnyLoadableViewChecked(const ControlModel &controls);

}  // namespace mirel
