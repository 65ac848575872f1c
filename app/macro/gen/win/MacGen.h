// MacGen: the Create Macro command of every window kind and the savemacro
// built-in.
#pragma once

struct Plan;

// Create Macro (command 38): proposes the window's name followed by
// "_macro" (made a valid name), asks "Enter a name for the macro to be
// created:"; when a macro of the answer exists, asks "The macro '%s'
// exists, overwrite?" (No asks for a name again; outside interactive mode,
// where the prompt answers its default, the macro is replaced without the
// question); on OK stores the window's macro under the name
// (MAC_StoreWindowMacro). Cancel stores nothing.
void MAC_CreateMacro(Plan *plan);
// Builds the window's Create Macro text (MacroGen_Window) and stores it in
// the macro library under name (MAC_Store, CR LF line ends). The element
// reference, or -1 (no window, no name, no memory, the library refused).
int MAC_StoreWindowMacro(Plan *plan, const char *name);
// savemacro(window, name), built-in 819: the named window's macro stored
// under name. 0, or -1 when there is no such window (the worker then
// reports -108) or the store failed.
int MAC_SaveMacro(const char *window, const char *name);

// Registers the savemacro worker (Builtin_SetWorker); safe to call again.
void MacGen_Register(void);
