// Frame: the MDI frame window of velplot3 ("%s_Frame").
#pragma once
#include <windows.h>

struct PlanClass;

int Frame_InitFaceBrush(void);      // shared button-face brush; always 1
HBRUSH Frame_FaceBrush(void);
int Frame_RegisterClass(void);      // class, menu 32592, accelerators 32528; 1 ok
int Frame_Create(void);             // creates the frame; 1 ok, 0 after its message
LRESULT CALLBACK Frame_WndProc(HWND frame, UINT msg, WPARAM wp, LPARAM lp);
void Frame_Layout(HWND frame);
void Frame_MdiClientRect(HWND frame, RECT *out);
LRESULT Frame_DefProc(HWND frame, UINT msg, WPARAM wp, LPARAM lp);
// The frame's class record (menu, accelerators, Macros-menu version -1).
PlanClass *Frame_PlanClass(void);
const char *Frame_ClassName(void);  // "Veltrix_Frame"
