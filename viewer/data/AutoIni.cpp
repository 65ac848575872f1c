// AutoIni: the control walk in its four modes and the INI and snapshot
// stores behind it.
#include "AutoIni.h"

#include "IniFile.h"
#include "MirelText.h"

namespace mirel {

// Indexed by font row. The prefixes become part of the stored keys, so changing one makes the
// values already saved under it unreachable.
static const char *const kFontRowPrefix[kFontRowCount] = {"LBfontlabel", "LBfontlegend",
                                                           "LBfontAxis", "LBfontMem"};

// Where a walk puts or finds its values.
struct TAutoIni::Store {
    // The mode decides which pointers below are used; the others stay null. They point at objects
    // owned by the calling method, so a Store must not outlive that call.
    Mode mode;
    IniFile *file = nullptr;                          // Save
    const std::string *section = nullptr;             // Save
    const IniSection *in = nullptr;                   // Load
    std::vector<std::string> *lines = nullptr;        // Snapshot
    const std::vector<std::string> *snap = nullptr;   // Restore

    void Put(const std::string &key, const std::string &value)
    {
        // Only the two writing modes may come here: whatever is not Save is taken as Snapshot and
        // goes to lines.
        if (mode == Mode::Save)
            file->Write(*section, key, value);
        else
            lines->push_back(key + "=" + value);
    }

    bool Get(const std::string &key, std::string *value) const
    {
        if (mode == Mode::Load)
            return in->Get(key, value);
        for (const std::string &line : *snap) {
            size_t eq = line.find('=');
            // The line is cut at its first '=', so a value may itself contain one: "Edit1=a=b"
            // yields the value "a=b" for the key Edit1. The first matching line wins.
            if (eq != std::string::npos && SameText(line.substr(0, eq), key)) {
                *value = line.substr(eq + 1);
                return true;
            }
        }
        return false;
    }

    // An integer value: an INI text that is not one keeps the present
    // value; a snapshot line that is not one is an error.
    bool GetInt(const std::string &key, int32_t present, int32_t *value) const
    {
        std::string text;
        // A missing key leaves *value as the caller set it; the font and geometry code relies on
        // this to keep present values.
        if (!Get(key, &text))
            return false;
        *value = mode == Mode::Load ? StrToIntDef(text, present) : StrToInt(text);
        return true;
    }

    bool GetBool(const std::string &key, bool present, bool *value) const
    {
        std::string text;
        if (!Get(key, &text))
            return false;
        *value = mode == Mode::Load ? StrToIntDef(text, present ? 1 : 0) != 0 : text == "1";
        return true;
    }
};

TAutoIni::TAutoIni(ControlModel &model, Ctl owner, const UiHooks *ui)
    : model_(model), owner_(owner), ui_(ui)
{
}

void TAutoIni::ResolveIniTarget()
{
    // A filled-in Section stays set for later calls, while iniPath_ is worked out afresh each
    // time.
    if (Section.empty())
        Section = ExtractFileName(programPath_);
    iniPath_ = AIniFileName.empty() ? ChangeFileExt(programPath_, ".ini") : AIniFileName;
    // Applied last, so the folder is dropped from an explicitly given file name as well as from
    // the derived one.
    if (MakeIniWinDir)
        iniPath_ = ExtractFileName(iniPath_);
}

bool TAutoIni::Handles(Ctl id) const
{
    // Decides by kind alone. Tool bars follow CheckWinState rather than the CheckControls mask
    // because it is their position that is stored, not a value.
    switch (ControlModel::Info(id).kind) {
    case CtlKind::Edit:
    case CtlKind::SpinEdit:
        return CheckControls & ccEdit;
    case CtlKind::CheckBox:
        return CheckControls & ccCheckBox;
    case CtlKind::RadioButton:
        return CheckControls & ccRadioButton;
    case CtlKind::ComboBox:
        return CheckControls & ccComboBox;
    case CtlKind::Shape:
        return CheckControls & ccColor;
    case CtlKind::ListBox:
        return CheckControls & ccListBox;
    case CtlKind::FontList:
        return true;  // its rows always; its index only with ccListBox
    case CtlKind::ToolBar:
        return CheckWinState;
    default:
        return false;
    }
}

// Handles one control in either direction. Both writing modes share a branch, as do both reading
// modes, so key names and value formats must stay paired between the two. When reading, a control
// whose key is missing is left as it is.
void TAutoIni::WalkOne(Ctl id, Mode mode, Store &store)
{
    const ControlInfo &info = ControlModel::Info(id);
    const std::string name = info.name;
    bool writing = mode == Mode::Save || mode == Mode::Snapshot;
    switch (info.kind) {
    case CtlKind::Edit:
    case CtlKind::SpinEdit: {
        std::string text;
        if (writing)
            store.Put(name, model_.Text(id));
        else if (store.Get(name, &text))
            model_.SetText(id, text);
        break;
    }
    case CtlKind::CheckBox:
    case CtlKind::RadioButton: {
        bool checked = false;
        if (writing)
            store.Put(name, model_.Checked(id) ? "1" : "0");
        else if (store.GetBool(name, model_.Checked(id), &checked))
            model_.SetChecked(id, checked);
        break;
    }
    case CtlKind::ComboBox:
    case CtlKind::ListBox: {
        int32_t index = 0;
        if (writing)
            store.Put(name, std::to_string(model_.ItemIndex(id)));
        else if (store.GetInt(name, model_.ItemIndex(id), &index))
            model_.SetItemIndex(id, index);
        break;
    }
    case CtlKind::Shape: {
        int32_t color = 0;
        if (writing)
            store.Put(name, std::to_string(model_.Color(id)));
        else if (store.GetInt(name, model_.Color(id), &color))
            model_.SetColor(id, color);
        break;
    }
    case CtlKind::FontList: {
        for (int row = 0; row < kFontRowCount; ++row) {
            // Selecting the row puts it on the sample label, as its click does.
            model_.SelectFontRow(row);
            const FontSpec &f = model_.Labfont();
            std::string prefix = kFontRowPrefix[row];
            if (writing) {
                store.Put(prefix + "fontname", f.face);
                store.Put(prefix + "fontsize", std::to_string(f.size));
                store.Put(prefix + "fontstyle", std::to_string(f.style));
            } else {
                // Each part starts from the row's present font, so a store holding only some of
                // the three keys changes just those parts.
                std::string face = f.face;
                int32_t size = f.size, style = f.style;
                store.Get(prefix + "fontname", &face);
                store.GetInt(prefix + "fontsize", f.size, &size);
                store.GetInt(prefix + "fontstyle", f.style, &style);
                model_.SetFontRow(row, face, size, style);
                // The row was selected before its font changed; selecting it again puts the new
                // font on the sample label.
                model_.SelectFontRow(row);
            }
        }
        // The index is stored under the control's plain name. It comes after the row loop so that,
        // on reading, the stored index is applied after the selections made there.
        if (CheckControls & ccListBox) {
            int32_t index = 0;
            if (writing)
                store.Put(name, std::to_string(model_.ItemIndex(id)));
            else if (store.GetInt(name, model_.ItemIndex(id), &index))
                model_.SetItemIndex(id, index);
        }
        break;
    }
    case CtlKind::ToolBar: {
        Geometry g = model_.GetGeometry(id);
        if (writing) {
            store.Put(name + "Top", std::to_string(g.top));
            store.Put(name + "Left", std::to_string(g.left));
        } else {
            bool any = store.GetInt(name + "Top", g.top, &g.top);
            // The call stands before "|| any" on purpose: with the operands swapped, finding Top
            // would short-circuit the test and Left would never be read.
            any = store.GetInt(name + "Left", g.left, &g.left) || any;
            if (any)
                model_.SetGeometry(id, g);
        }
        break;
    }
    default:
        break;
    }
}

void TAutoIni::WalkControls(Ctl parent, Mode mode, Store &store)
{
    // Visits the descendants of parent depth first, scanning the whole table once for each control
    // entered. Parent links must therefore form no cycle, or the recursion would not end.
    for (int i = 0; i < kControlCount; ++i) {
        Ctl id = static_cast<Ctl>(i);
        const ControlInfo &info = ControlModel::Info(id);
        // Skipping a menu item also skips everything below it, since the recursion is never
        // reached for it.
        if (info.parent != parent || info.kind == CtlKind::MenuItem)
            continue;
        // Every control of the table carries the tag 0.
        bool tagged = !CheckTag || EnableTag == 0;
        if (tagged && Handles(id))
            WalkOne(id, mode, store);
        // Outside the test above, so children are visited even when their container is of a kind
        // that is not stored.
        WalkControls(id, mode, store);
    }
}

void TAutoIni::SaveToIni()
{
    try {
        ResolveIniTarget();
        IniFile file;
        // Reading the existing file first means the new values are written over its contents
        // rather than into an empty file.
        file.Load(iniPath_);
        Store store{Mode::Save};
        store.file = &file;
        store.section = &Section;
        // The walk covers only what lies below owner_, so the form's own geometry has to be stored
        // here.
        if (CheckWinState) {
            std::string form = ControlModel::Name(owner_);
            Geometry g = model_.GetGeometry(owner_);
            file.Write(Section, form + "Top", std::to_string(g.top));
            file.Write(Section, form + "Left", std::to_string(g.left));
            file.Write(Section, form + "height", std::to_string(g.height));
            file.Write(Section, form + "width", std::to_string(g.width));
        }
        WalkControls(owner_, Mode::Save, store);
        file.Save(iniPath_);
    } catch (...) {
        // The user is told if there is a UI, and the exception still goes on to the caller, who
        // must be ready for it.
        if (ui_)
            ui_->Notify(text::kCannotSaveIni);
        throw;
    }
}

void TAutoIni::LoadFromIni()
{
    try {
        ResolveIniTarget();
        IniSection section;
        section.Read(iniPath_, Section);
        Store store{Mode::Load};
        store.in = &section;
        if (CheckWinState) {
            std::string form = ControlModel::Name(owner_);
            Geometry g = model_.GetGeometry(owner_);
            bool any = store.GetInt(form + "Top", g.top, &g.top);
            any = store.GetInt(form + "Left", g.left, &g.left) || any;
            any = store.GetInt(form + "height", g.height, &g.height) || any;
            any = store.GetInt(form + "width", g.width, &g.width) || any;
            // Sides without a key keep their present value. With none of the four stored, the form
            // is not touched at all.
            if (any)
                model_.SetGeometry(owner_, g);
        }
        WalkControls(owner_, Mode::Load, store);
    } catch (...) {
        if (ui_)
            ui_->Notify(text::kCannotLoadIni);
        // Nothing is rolled back: controls set before the failure keep their loaded values.
        throw;
    }
}

void TAutoIni::TakeSnapshot()
{
    // Collected in a local list and swapped in at the end, so a walk that throws leaves the
    // earlier snapshot intact. Unlike SaveToIni, this does not record the form's own geometry.
    std::vector<std::string> lines;
    Store store{Mode::Snapshot};
    store.lines = &lines;
    WalkControls(owner_, Mode::Snapshot, store);
    snapshot_.swap(lines);
}

void TAutoIni::RestoreSnapshot()
{
    if (snapshot_.empty())
        return;
    std::vector<std::string> lines;
    // Taking the lines out first makes a snapshot good for one restore; a second call finds it
    // empty and returns. It is also gone if the walk throws on a malformed number, with the
    // controls before that point already restored.
    lines.swap(snapshot_);
    Store store{Mode::Restore};
    store.snap = &lines;
    WalkControls(owner_, Mode::Restore, store);
}

}  // namespace mirel
