// MacProject: the project-file built-ins of the macro language that live
// with the project writer.
#pragma once

// loadhdfoverlay(window, file, reference), built-in 829: adds the overlay
// stored as the tag-802 element of that reference to the window. 0 added,
// or nothing to add because the reference names an element of tag 800 or
// 8006 instead; -1 no such window, no readable file, no such element or an
// element that holds no overlay (the dispatcher then reports -105).
int MAC_LoadHdfOverlay(const char *window, const char *file, int reference);

// Registers the workers (Builtin_SetWorker); safe to call again.
void MacProject_Register(void);
