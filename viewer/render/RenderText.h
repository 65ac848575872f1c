// RenderText: every fixed text of mirel's picture side (ranges, geometry,
// colour maps, contours, legend), each beside the condition it reports.
// Texts are UTF-8 and shown verbatim in the program's message boxes.
#pragma once

namespace mirel {
namespace text {

// Ranges and picture geometry
constexpr const char kBadXY[] = "データが不正です（XY データが範囲外";      // a point's X or Y missing (no closing bracket)
constexpr const char kBadUV[] = "データが不正です（UV データが範囲外";      // a point's U or V missing
constexpr const char kYEqual[] = "Y のデータが異常です（Ymax=Ymin）";
constexpr const char kXEqual[] = "X のデータが異常です（Xmax=Xmin）";
constexpr const char kTooNarrow[] = "作成するイメージの横幅が小さすぎます（with > 99）";
// A drawing area lower than two rows: the level grid and the read-out
// need at least two rows to map Y.
constexpr const char kTooLow[] = "作成するイメージの縦幅が小さすぎます（height > 1）";
// kImageTooLarge ("作成するイメージが大きすぎます") is shared with the level grid (MirelText.h).
constexpr const char kSizeQuestionHead[] = "ビットマップのサイズが ";      // + SEmaxbmp text +
constexpr const char kSizeQuestionTail[] = "M byte を超えます。続けますか？";
constexpr const char kSizeAborted[] = "作業を中止しました";                // size question answered No
constexpr const char kNothingToDraw[] = "描画するデータがありません";      // fileName is "nodata"
constexpr const char kZRangeBad[] = "Z の指定値が異常です（Zmax<=Zmin）";
constexpr const char kZMaxOut[] = "Z の指定最大値がデータ範囲外です";
constexpr const char kZMinOut[] = "Z の指定最小値がデータ範囲外です";
constexpr const char kUVRefBad[] = "UV の指定最大値が０以下です";

// Contours
constexpr const char kNoContourInRange[] = "等高線は描けませんでした（範囲内に等高線は存在しません）";
constexpr const char kTooManyContours[] = "等高線は描けませんでした（等高線の数が多すぎます）";
// An interval of 0 (or not a positive number) in EDdt.
constexpr const char kBadContourInterval[] = "等高線の間隔が不正です（0 より大きい値を指定してください）";

// Vectors: a thinning step of 0 (or below) in EDstepx / EDstepy.
constexpr const char kBadVectorStep[] = "ベクトルの間引き間隔が不正です（1 以上の値を指定してください）";

// Legend
constexpr const char kLegendTooWide[] = "凡例の横幅が画像の横幅を超えています（自動で調節されます）";

}  // namespace text
}  // namespace mirel
