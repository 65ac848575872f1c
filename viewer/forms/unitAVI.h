// unitAVI: the batch dialog TdlgAVI ("連続処理"): the list of data files,
// its editing buttons, "BMP作成" (a BMP beside every data file) and
// "AVI作成" (every picture a frame of one uncompressed 8-bit AVI written
// through avifil32).
#pragma once

#include <string>
#include <vector>

#include "ColourMap.h"

namespace mirel {

// OpenFileList's batch: shows the dialog modally with `names` listed.
void ShowBatchDialog(const std::vector<std::string> &names);

// WriteAviFile's file part: one "vids" stream (no compression, scale 1,
// rate fps), the first frame's header and colour table as the format,
// every frame a key frame. The file is written beside the target of `path`
// (links followed, SafeWrite) and renamed over it when complete; a name
// that is not a regular file is refused. Throws FileError when the file cannot be made and
// Exception("フレームの作成に失敗しました") when a frame write fails; no
// partial file is left either way.
void WriteAvi(const std::string &path, const std::vector<Raster8> &frames, int fps);

}  // namespace mirel
