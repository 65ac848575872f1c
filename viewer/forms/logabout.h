// logabout: the about box TAboutBox ("ﾊﾞｰｼﾞｮﾝ情報").
#pragma once

#include <windows.h>

namespace mirel {

// Creates the about box, shows it modally and frees it when it closes.
void ShowAboutBox(HWND owner);

}  // namespace mirel
