// Settings: mirel's settings as a whole: the control model of both forms and
// the two TAutoIni components over it (AutoIni1 for the main window: edits
// and combo boxes with the window state; AutoIni2 for the settings dialog:
// every kind), with the commands that save, load and snapshot them. The
// Win32 forms call these from their menu and dialog handlers; the reader
// calls LoadSettingsFile for settings a data file carries or names.
#pragma once

#include <string>

#include "AutoIni.h"
#include "Controls.h"
#include "common.h"

namespace mirel {

class Settings {
public:
    // `ui` (may be null) shows the INI failure notices; it must outlive this.
    explicit Settings(const UiHooks *ui = nullptr);
    Settings(const Settings &) = delete;
    Settings &operator=(const Settings &) = delete;

    ControlModel controls;
    TAutoIni autoIni1;  // main window: [ccEdit, ccComboBox], window state on
    TAutoIni autoIni2;  // settings dialog: all kinds, window state off

    // The program's path for both components (section and default INI file).
    void SetProgramPath(const std::string &path);

    // The settings part of the dialog's creation: BuildLevelColours(200);
    // CBmode to item 0 and AutoIni1 loaded; the five combo boxes CBtype,
    // CBscattemode, CBmemoryX/Y/Z to item 0 and AutoIni2 loaded;
    // BuildLevelColours(SEcolor); the snapshot taken; SyncViewControls.
    // A load failure propagates (after its notice).
    void Startup();

    // LoadSettingsFile: both components load from `path` (main window
    // first); their file names are cleared again also when loading fails.
    void LoadSettingsFile(const std::string &path);
    // "設定の保存": both components save to the default INI file.
    void SaveDefault();
    // "設定に名前を付けて保存": both save to `path`; file names cleared after.
    void SaveAs(const std::string &path);
    // FormCloseQuery: with CBautosave checked, SaveDefault.
    void SaveOnExit();

    // "詳細設定": the snapshot is taken before the dialog shows.
    void DialogOpened();
    // OK: the snapshot is dropped, so closing keeps the edits.
    void DialogOk();
    // FormClose: the snapshot (if any is left) is restored, the bands are
    // rebuilt from SEcolor and the View menu follows the check boxes.
    void DialogClosed();
};

}  // namespace mirel
