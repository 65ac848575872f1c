// Prefs: the program defaults of every setting, and the preferences file.
//
// All settings are symbols of the program table (core/Sym.h); this module
// gives them their defaults in one fixed sequence and keeps 132 of them
// between sessions in the preferences file "prefs.qvn" of the program
// directory, a macro text of one assignment per line that the start-up
// runs. A file of another version, or one whose run fails, is moved to
// "prefs.bak" in the current directory and written anew from the settings
// as they then stand.
#pragma once

// File names of the preferences file, its legacy name and the backup.
#define PREFS_FILE_NAME "prefs.qvn"
#define PREFS_LEGACY_NAME "prefs.qzl"
#define PREFS_BACKUP_NAME "prefs.bak"
// The version id a current preferences file leaves in priv_versionid.
#define PREFS_VERSION_ID "# Veltrix 3.1"

// Screen figures some defaults derive from (full-screen client width and
// height); the Win32 start-up sets them before Sym_Init. 1024 x 768 until set.
void Prefs_SetScreenMetrics(int fullscreen_width, int fullscreen_height);
// The program directory (Windows form) that holds the preferences file;
// the Win32 start-up sets it before Sym_Init. Until it is set Prefs_Load
// reads and writes nothing (the defaults stay in force).
void Prefs_SetProgramDir(const char *dir);
// The program directory as set (empty until set).
const char *Prefs_ProgramDir(void);
// Path of the preferences file: the program directory, a backslash and
// "prefs.qvn", into out (out_size bytes). 1 ok, 0 when it does not fit.
int Prefs_FilePath(char *out, int out_size);

// The macro interpreter's runner of a macro text (Macro_ExecText), which
// executes preference files: the interpreter sits above this module, so
// the start-up (and a test's set-up) hands it over here.
typedef int (*PrefsMacroRunner)(const char *text);
// Installs the runner and makes Sym_Init load the preferences (the
// defaults, then Prefs_Load). Without a runner a preferences file is not
// run: Prefs_RunFile answers -100 and the defaults stay in force.
void Prefs_Install(PrefsMacroRunner runner);

// Assigns every program default to the program table (numbers as their
// "%d" / "%g" text, booleans as "true"/"false").
void Prefs_SetDefaults(void);

// Appends one line for name to the macro text buffer in the text form:
// "name = true" / "name = false" for exactly those values, else the value
// between double quotes (Macro_QuoteString); an undefined name gives
// "* Undefined symbol: name". 0 ok, -1 when the buffer cannot take it.
int Prefs_WriteBoolOrString(const char *name);
// The same in the plain form: "name = value" as stored; a value that is
// neither a number nor true/false is written quoted, so one odd value
// cannot break the file.
int Prefs_WriteValue(const char *name);
// Begins a new macro text buffer and appends the header and the 132
// setting lines (LF line ends). 0 ok, -1 when the buffer failed (it is
// then freed).
int Prefs_WriteMacro(void);
// Prefs_WriteMacro, then writes the text to the preferences file (CR LF
// line ends), keeping the previous file as "prefs.bak" beside it, and frees
// the buffer. 0 ok, -1 when the text or the file could not be written (the
// previous file then stays in place).
int Prefs_Save(void);
// Runs the preferences file of the program directory (renaming a legacy
// "prefs.qzl" first, or writing the file from the defaults when there is
// none). Returns the macro status of the run (0 ok; a failing line has
// shown its box). A file that failed or left another priv_versionid is
// copied to "prefs.bak" in the current directory and rewritten (in place
// of the old file, through a link) from the settings as they stand; the
// status is then that of running the new file.
int Prefs_Load(void);
// Runs a macro text file as the execmacrofile built-in reads it (CR LF read
// as LF): -109 when it cannot be opened, -112 when empty or unreadable,
// -102 out of memory, else the status of the run.
int Prefs_RunFile(const char *path);
