// ClipTextWin: Copy and Paste of text through the Win32 clipboard (CF_TEXT).
#pragma once

struct Plan;

// Puts the selection of the window's dataset on the clipboard as text
// (with the scales when with_scales), under a progress scope. 0 ok; -1 with
// message 65288 when memory runs out or 65299 when the clipboard refuses.
int VW_CopyFloat(Plan *plan, int with_scales);
// Pastes the clipboard's text into the window's dataset at its selection,
// or (null plan) into a new dataset "Untitled" with its text window. The
// block is checked against the room first: "Error: Not enough room to
// paste." or "Error: Bad Paste Data" as a warning, and nothing changes.
// 0 ok; -1 (without a message when the clipboard holds no text).
int CLIP_PasteText(Plan *plan);
// True when the clipboard holds text.
bool CLIP_HasText(void);
