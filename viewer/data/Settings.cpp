// Settings: the save, load and snapshot commands over both forms.
#include "Settings.h"

namespace mirel {

// Runs load, save and snapshot commands over one control model shared by two INI components. Each
// load or save handles the main window first, then the dialog; snapshots concern the dialog
// component alone.
Settings::Settings(const UiHooks *ui)
    : autoIni1(controls, Ctl::Form1, ui), autoIni2(controls, Ctl::Dlgconfig, ui)
{
    autoIni1.CheckControls = ccEdit | ccComboBox;
    autoIni1.CheckWinState = true;
    autoIni2.CheckControls = ccAll;
    autoIni2.CheckWinState = false;
}

void Settings::SetProgramPath(const std::string &path)
{
    autoIni1.SetProgramPath(path);
    autoIni2.SetProgramPath(path);
}

void Settings::Startup()
{
    controls.BuildLevelColours(200);
    controls.SetItemIndex(Ctl::CBmode, 0);
    autoIni1.LoadFromIni();
    // Preset before the dialog's load, so a stored choice replaces item 0 and not the reverse.
    for (Ctl id : {Ctl::CBtype, Ctl::CBscattemode, Ctl::CBmemoryX, Ctl::CBmemoryY, Ctl::CBmemoryZ})
        controls.SetItemIndex(id, 0);
    autoIni2.LoadFromIni();
    // Built a second time because the load may have changed SEcolor.
    controls.BuildLevelColours(controls.SpinValue(Ctl::SEcolor));
    autoIni2.TakeSnapshot();
    controls.SyncViewControls();
}

void Settings::LoadSettingsFile(const std::string &path)
{
    // The names are set for this call only: SaveDefault sets none, so one left behind would
    // redirect its next save.
    autoIni1.AIniFileName = path;
    autoIni2.AIniFileName = path;
    try {
        autoIni1.LoadFromIni();
        autoIni2.LoadFromIni();
    } catch (...) {
        autoIni1.AIniFileName.clear();
        autoIni2.AIniFileName.clear();
        throw;
    }
    autoIni1.AIniFileName.clear();
    autoIni2.AIniFileName.clear();
}

void Settings::SaveDefault()
{
    autoIni1.SaveToIni();
    autoIni2.SaveToIni();
}

void Settings::SaveAs(const std::string &path)
{
    autoIni1.AIniFileName = path;
    autoIni2.AIniFileName = path;
    try {
        autoIni1.SaveToIni();
        autoIni2.SaveToIni();
    } catch (...) {
        autoIni1.AIniFileName.clear();
        autoIni2.AIniFileName.clear();
        throw;
    }
    autoIni1.AIniFileName.clear();
    autoIni2.AIniFileName.clear();
}

void Settings::SaveOnExit()
{
    // Reads the box as it stands at exit, so a change made this session counts.
    if (controls.Checked(Ctl::CBautosave))
        SaveDefault();
}

void Settings::DialogOpened() { autoIni2.TakeSnapshot(); }

void Settings::DialogOk() { autoIni2.DropSnapshot(); }

void Settings::DialogClosed()
{
    // Restoring comes first, since the bands and menu are derived from the restored values; after
    // DialogOk they follow the kept edits.
    autoIni2.RestoreSnapshot();
    controls.BuildLevelColours(controls.SpinValue(Ctl::SEcolor));
    controls.SyncViewControls();
}

}  // namespace mirel
