// AutoIni: TAutoIni, the component that stores the control states of one
// form in one section of an INI file, keyed by control name, reads them back
// and keeps an in-memory snapshot of them for the settings dialog's Cancel.
//
// Values: an edit or spin edit its text; a check box or radio button "1" or
// "0"; a combo box, list box or radio group its item index; a colour swatch
// its colour as a signed 32-bit integer (red lowest); the font list LBfont
// three keys per row (LBfontlabel, LBfontlegend, LBfontAxis, LBfontMem +
// "fontname", "fontsize", "fontstyle"); with CheckWinState the tool bars'
// name+"Top"/"Left" and the form's name+"Top", "Left", "height", "width".
//
// The walk visits the form's controls in the order of ControlTable.def.
// Loading or restoring a value sets it through the control model, so its
// change rule runs as a user's edit would: the exclusions between the view
// check boxes resolve in walk order.
#pragma once

#include <string>
#include <vector>

#include "Controls.h"
#include "common.h"

namespace mirel {

// Kinds of control a TAutoIni handles (CheckControls is a set of these).
enum TCheckControl : unsigned {
    ccEdit = 1,
    ccCheckBox = 2,
    ccRadioButton = 4,
    ccRadioGroup = 8,
    ccListBox = 16,
    ccComboBox = 32,
    ccColor = 64,
    ccAll = 127
};

class TAutoIni {
public:
    // Handles the controls of form `owner` (Ctl::Form1 or Ctl::Dlgconfig) of
    // `model`; both must outlive the component. `ui` shows the failure
    // notices (may be null).
    TAutoIni(ControlModel &model, Ctl owner, const UiHooks *ui = nullptr);

    std::string Section;          // INI section; empty: the program's file name
    std::string AIniFileName;     // INI file; empty: the program's path with ".ini"
    unsigned CheckControls = ccAll;
    bool CheckWinState = false;   // also the form's geometry and its tool bars
    bool CheckTag = false;        // only controls whose tag equals EnableTag
    int EnableTag = 0;
    bool MakeIniWinDir = false;   // keep only the INI path's file name

    // The program's full path (GetModuleFileName under Win32); the default
    // "mirel.exe" gives the section "mirel.exe" and the file "mirel.ini".
    void SetProgramPath(const std::string &path) { programPath_ = path; }
    const std::string &ProgramPath() const { return programPath_; }

    // Fills Section when empty and fixes the INI path (IniPath).
    void ResolveIniTarget();
    const std::string &IniPath() const { return iniPath_; }

    // Writes the states into the INI file (other sections and keys of the
    // file are kept; the file is replaced only when fully written). On a
    // failure shows "Can not save to IniFile" and rethrows; the file is then
    // as it was.
    void SaveToIni();
    // Reads the states back; a missing key or file leaves a control as it
    // is. On a failure shows "Can not load from IniFile" and rethrows; the
    // controls loaded before the failure keep their new states.
    void LoadFromIni();

    // Replaces the snapshot with the present states.
    void TakeSnapshot();
    // Puts the snapshot's states back and empties it; an empty snapshot
    // changes nothing. A line that does not convert throws ConvertError.
    void RestoreSnapshot();
    void DropSnapshot() { snapshot_.clear(); }
    // The snapshot, lines of the form name=value.
    const std::vector<std::string> &Snapshot() const { return snapshot_; }

private:
    enum class Mode { Save, Load, Snapshot, Restore };
    struct Store;
    void WalkControls(Ctl parent, Mode mode, Store &store);
    void WalkOne(Ctl id, Mode mode, Store &store);
    bool Handles(Ctl id) const;

    ControlModel &model_;
    Ctl owner_;
    const UiHooks *ui_;
    std::string programPath_ = "mirel.exe";
    std::string iniPath_;
    std::vector<std::string> snapshot_;
};

}  // namespace mirel
