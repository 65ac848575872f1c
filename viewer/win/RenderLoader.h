// RenderLoader: the rendering tool's own small data loader, a stand-in for
// the program's data file reader while the tool is built without it. It
// reads the header directives LABELS and MESH, then the numeric lines in
// point mode (columns SEdataX..SEdataV) or panel mode (menenpanel, with
// CBtenchi), and detects a structured grid. Settings in data files are not
// read; the tool takes them from its command line.
#pragma once

#include "Controls.h"
#include "common.h"

namespace mirel {

// Fills `data` from data.fileName. Throws Exception with the reader's
// messages (no data, a short line, a missing column) or FileError.
void LoadForRender(PlotData &data, ControlModel &controls, const UiHooks &ui);

}  // namespace mirel
