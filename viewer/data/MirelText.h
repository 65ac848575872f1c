// MirelText: every fixed text of mirel's data side in one place, each beside
// the condition it reports. Texts are UTF-8; they are shown verbatim in the
// program's message boxes, so none may be reworded.
#pragma once

namespace mirel {
namespace text {

// Data file reader
constexpr const char kLineTooLong[] = "1行の文字数が多すぎます";            // a line of 32768 bytes or more
constexpr const char kNoXData[] = "X のデータがありません";                 // SEdataX beyond the first numeric line
constexpr const char kNoYData[] = "Y のデータがありません";
constexpr const char kNoUData[] = "U のデータがありません";
constexpr const char kNoVData[] = "V のデータがありません";
constexpr const char kNoZData[] = "Z のデータがありません";
constexpr const char kNoData[] = "ファイルにデータが含まれていません";      // no counted data line
constexpr const char kBadRow[] = "データが不正です（１行のデータ数が不定です）"; // a numeric line too short
constexpr const char kAborted[] = "中止しました";                           // mesh question answered Abort
constexpr const char kMeshQuestion[] =
    "非構造格子データです\r三角メッシュを自動生成しますか？（時間がかかる場合があります）";
constexpr const char kNoViewSelected[] = "表示するグラフが選択されていません";
// An INCLUDEINI name that is not a bare file name of the data file's folder.
constexpr const char kBadIncludeName[] = "INCLUDEINI のファイル名が不正です（データファイルと同じフォルダのファイル名だけを指定できます）";
// More points than the arrays can address (count beyond 2^31 - 1).
constexpr const char kTooManyData[] = "データが多すぎます";
constexpr const char kOutOfMemory[] = "メモリが不足しています";

// Errors the class library would raise; %s is the offending text or path.
constexpr const char kInvalidFloat[] = "'%s' は正しい浮動小数点数ではありません";
constexpr const char kInvalidInteger[] = "'%s' は正しい整数ではありません";
constexpr const char kListIndex[] = "リストのインデックスが範囲を超えています (%d)";
constexpr const char kFileOpen[] = "ファイル %s を開けません";
constexpr const char kFileRead[] = "ファイル %s を読み込めません";
constexpr const char kFileWrite[] = "ファイル %s に書き込めません";
constexpr const char kZeroDivide[] = "浮動小数点数のゼロ除算";

// Level grid and interpolation
constexpr const char kSetDibPixels[] = "致命的エラー：setDIBpixels";           // SetLevel outside the grid
constexpr const char kFewKnots[] = "データ数が少ないラインがあるためスプライン補完できません";
constexpr const char kSplineFP[] = "スプライン補間でエラー（浮動小数点）";
constexpr const char kImageTooLarge[] = "作成するイメージが大きすぎます";      // also a level grid side above 65535
constexpr const char kAllocatedLeft[] = "Allocated memory must be disposed";   // blocks left at program end
constexpr const char kAllocatedLeftCaption[] = "Error Message";
constexpr const char kFPFailure[] = "浮動小数点演算エラー";                   // TInterpolate's kept failure text

// Colour gradient (raised as ezurierror)
constexpr const char kGet24bitRGB[] = "致命的エラー：get24bitRGB";

// Triangular mesh and its progress form
constexpr const char kFewPoints[] = "点数が足りません（3点以上必要）";
constexpr const char kMeshCaption[] = "三角メッシュ自動生成";
constexpr const char kMeshVersion[] = "Version  0.01";
constexpr const char kMeshStep1[] = "Construction step1... %d/%d";
constexpr const char kMeshStep2[] = "Construction step2... %d/%d";
constexpr const char kMeshFitting[] = "fitting... %d/%d";
constexpr const char kMeshDrawing[] = "drawing... %d/%d";

// Control-state persistence
constexpr const char kCannotSaveIni[] = "Can not save to IniFile";
constexpr const char kCannotLoadIni[] = "Can not load from IniFile";

}  // namespace text
}  // namespace mirel
