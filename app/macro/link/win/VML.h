// VML: velplot3's end of the computer-algebra link. The link library is
// loaded by name at the first Connect ([MathLink] mthlnk32 of the INI file,
// "mthlnk32.dll" by default) and its calls are bound by name; an open link
// is polled from the frame's timer IDT_MathLinkPoll every 500 ms, and each
// message packet is one request answered by the symbol $VeltrixReady or
// $Failed (see macro/link/MLProto.h for the library's side). Every call
// into the library runs under a guard: an access violation inside it drops
// the link and unloads the library, which the next Connect loads again.
//
// The session secret the library checks comes from the environment
// (VELTRIX_LINK_SECRET), never from the INI file.
#pragma once
#include <windows.h>

// Sets mathlink_lasterror to "No Previous Error.", registers VML_Shutdown as
// an exit handler (once), reads [MathLink] Yield and mthlnk32, loads the
// library and binds its calls. 1 ok; 0 with a warning when the library
// cannot be loaded or a system-error box naming the first missing call.
int VML_Initialize(void);
// Opens the link described by text ("3000", "3000@localhost",
// "3000 -linkmode Listen"), hand-shakes and starts polling. 1 open; 0 failed
// or nothing to open (boxes shown for library errors); -1 when the library
// cannot be initialised or a link is already open.
int VML_OpenLink(const char *text);
// The greeting after MLOpen. 1 passed; 0 at the first error (the link is
// then closed and the error shown).
int VML_Handshake(void);
// 1 (link closed, "MathLink Error: ..." shown over the message owner) when
// the library reports an error, else 0.
int VML_CheckError(void);
// Stops polling and closes the link when one is open. Always 0.
int VML_CloseLink(void);
// Exit handler: closes the link and unloads the library.
void VML_Shutdown(void);
// The frame's WM_TIMER: polls for the poll timer's id unless a poll is
// already running.
void VML_OnTimer(HWND frame, UINT_PTR id);
// Serves one request when the open link has data waiting.
void VML_Poll(void);
// Serves one request packet (the link must be open).
void VML_ProcessPacket(void);
void VML_SetLastError(const char *text);
int VML_IsOpen(void);
// The window over which link errors show (null: the frame).
void VML_SetMessageOwner(HWND owner);
// Copies the text of the last link opened ("3000" at start) into out (256
// bytes).
void VML_GetLinkName(char *out);
// The library's yield function: with [MathLink] Yield set, a busy tick that
// lets messages through, and its cancel flag; else 0.
int VML_YieldProc(void);

// Command 46: the link dialog (1040).
void DlgMLink_RunDialog(HWND owner);
