// FormsText: every fixed text of mirel's windows (captions, status texts,
// messages, file filters), each beside the place it is shown. UTF-8; shown
// verbatim.
#pragma once

namespace mirel {
namespace text {

// Main window
constexpr const char kAppTitle[] = "mirel";                     // caption of the message boxes
constexpr const char kCaptionPrefix[] = "Mirel - ";
constexpr const char kNoDataName[] = "nodata";
constexpr const char kLoading[] = "読込中...";
constexpr const char kDrawing[] = "描画中...";
constexpr const char kSaving[] = "保存中...";
constexpr const char kMakingAvi[] = "AVI作成中...";
constexpr const char kNoImage[] = "イメージがありません";       // save or copy without a picture
constexpr const char kOutOfRange[] = "範囲外";                   // read-out over a missing or unset cell
constexpr const char kBadDropTarget[] = "Invalidate Window Handle in FileDrop";
constexpr const char kRedrawQuestion[] = "再描画しますか？";
constexpr const char kOpenFilter[] =
    "Mirelデータファイル(*.txt;*.dat)|*.txt;*.dat|テキストファイル(*.txt)|*.txt|データファイル(*.dat)|*.dat|すべてのファイル(*.*)|*.*";
constexpr const char kSaveFilter[] =
    "ビットマップファイル(*.bmp)|*.bmp|RLE 圧縮 ビットマップファイル(*.bmp)|*.bmp|ウィンドウズメタファイル(*.wmf)|*.wmf|エンハンストメタファイル(*.emf)|*.emf|PNGファイル(*.png)|*.png";
constexpr const char kSaveDefaultName[] = "default";
constexpr const char kIniFilter[] = "設定ファイル(*.ini)|*.ini";
constexpr const char kIniDefaultName[] = "mirel";

// Tool buttons: hints and captions
constexpr const char kHintLoad[] = "データファイルのロード";
constexpr const char kHintSave[] = "画像のセーブ";
constexpr const char kHintClip[] = "クリップボードにコピー";
constexpr const char kHintMode[] = "サイズ指定";
constexpr const char kHintSize[] = "代表長さ（ピクセル）";
constexpr const char kHintScale[] = "描画倍率設定（円筒座標では無視される）";
constexpr const char kLabelV[] = "  縦倍率";
constexpr const char kLabelH[] = "  横倍率";
constexpr const char kHintFlat[] = "平面図で表示";
constexpr const char kHintLand[] = "簡易立体表示";
constexpr const char kHintCartesian[] = "カーテシアン座標系";
constexpr const char kHintCylindrical[] = "円筒座標系";
constexpr const char kHintRedraw[] = "再描画";
constexpr const char kHintReload[] = "再読み込み";
constexpr const char kHintConfig[] = "設定の変更";
constexpr const char kHintHelp[] = "ヘルプ";

// Batch dialog
constexpr const char kNoFilesSelected[] = "データファイルが選択されていません";
constexpr const char kFrameImpossible[] = "画像を作成できないデータがあります";
constexpr const char kFrameWriteFailed[] = "フレームの作成に失敗しました";
constexpr const char kAviFilter[] = "AVI-Files (*.avi)|*.avi";

// Settings dialog
constexpr const char kConfigCaption[] = "設定";
constexpr const char kFontSample[] = "Sample +0.123 Mirel";

}  // namespace text
}  // namespace mirel
