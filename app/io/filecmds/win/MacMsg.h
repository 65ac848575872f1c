// MacMsg: the message boxes of macro runs, owned by the frame.
#pragma once

// text in a "Warning!" box owned by the frame.
void MAC_ShowMessage(const char *text);
