// Controls: the control table, the control states and their change rules
// (the handlers of the main window's View menu and of the settings dialog).
#include "Controls.h"

#include <cstdlib>

#include "MirelText.h"
#include "common.h"

namespace mirel {

// The enum Ctl is built from the same ControlTable.def, so a row's position here equals its
// enumerator's value. Every lookup by id rests on that, and reordering the .def moves both
// together.
static const ControlInfo kControls[] = {
#define CONTROL(name, kind, parent, def, mn, mx, group, filter, items) \
    {#name, CtlKind::kind, Ctl::parent, def, mn, mx, group, KeyFilter::filter, items},
#include "ControlTable.def"
#undef CONTROL
};
static_assert(sizeof kControls / sizeof kControls[0] == kControlCount,
              "one table row per control id");

// The four rows of LBfont at design time.
static const FontRow kDefaultFontRows[kFontRowCount] = {
    {"ラベル", "ＭＳ Ｐゴシック", 14, 0},
    {"凡例", "ＭＳ ゴシック", 12, 0},
    {"軸タイトル", "ＭＳ Ｐ明朝", 12, 0},
    {"軸目盛", "terminal", 6, 0},
};

// Edits that are read-only while their check box is unchecked.
struct PairedEdit {
    Ctl check;
    Ctl edit;
};
// The constructor uses these pairs for the starting read-only flags and RunRule for later changes.
// A new pair also needs its check box among the case labels in RunRule, or the edit would keep its
// starting flag.
static const PairedEdit kPairedEdits[] = {
    {Ctl::CBenZmin, Ctl::EDenZmin},       {Ctl::CBenZmax, Ctl::EDenZmax},
    {Ctl::CBentokomin, Ctl::EDtokomin},   {Ctl::CBentokomax, Ctl::EDtokomax},
    {Ctl::CBenVMax, Ctl::EDenVMax},
};

// No range check: Count and NoParent lie past the end of kControls and states_, so a parent id
// must be compared with NoParent before it is used as an index.
static int Index(Ctl id) { return static_cast<int>(id); }

const ControlInfo &ControlModel::Info(Ctl id) { return kControls[Index(id)]; }

// On a miss *id is left untouched, so callers have to test the result before reading it.
bool ControlModel::FindByName(std::string_view name, Ctl *id)
{
    std::string n(name);
    for (int i = 0; i < kControlCount; ++i) {
        if (SameText(n, kControls[i].name)) {
            *id = static_cast<Ctl>(i);
            return true;
        }
    }
    return false;
}

std::vector<std::string> ControlModel::ComboItems(Ctl id)
{
    std::vector<std::string> items;
    const ControlInfo &info = Info(id);
    if (info.kind != CtlKind::ComboBox)
        return items;
    std::string all = info.items;
    size_t start = 0;
    while (true) {
        // For "A|BC" the first pass finds the bar at 1 and adds "A", then start is 2 and the rest
        // "BC" ends the loop. Empty parts count as items: an empty list text gives one empty item,
        // and a trailing bar adds another.
        size_t bar = all.find('|', start);
        items.push_back(all.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    return items;
}

// States are written directly instead of through the setters, so no rule or hook runs and nothing
// settles conflicts between defaults. Two buttons of one radio group marked "1" in the table would
// both start checked.
ControlModel::ControlModel()
{
    for (int i = 0; i < kControlCount; ++i) {
        const ControlInfo &info = kControls[i];
        State &s = states_[i];
        switch (info.kind) {
        case CtlKind::Edit:
        case CtlKind::SpinEdit:
            s.text = info.defaultText;
            break;
        case CtlKind::CheckBox:
        case CtlKind::RadioButton:
        case CtlKind::MenuItem:
            s.checked = std::string(info.defaultText) == "1";
            break;
        case CtlKind::ComboBox:
        case CtlKind::ListBox:
        case CtlKind::FontList:
            s.itemIndex = std::atoi(info.defaultText);
            break;
        case CtlKind::Shape:
            s.color = std::atoi(info.defaultText);
            break;
        case CtlKind::TrackBar:
            s.position = std::atoi(info.defaultText);
            break;
        case CtlKind::Form:
            s.geometry.height = 402;  // designed size of the main window
            s.geometry.width = 560;
            break;
        default:
            break;
        }
    }
    // Runs after the loop because the check boxes must already have their defaults, wherever they
    // stand in the table relative to their edits.
    for (const PairedEdit &p : kPairedEdits)
        states_[Index(p.edit)].readOnly = !states_[Index(p.check)].checked;
    // These four have no check box in kPairedEdits, and no later step in the model clears their
    // read-only flag.
    for (Ctl id : {Ctl::EDenXmin, Ctl::EDenXmax, Ctl::EDenYmin, Ctl::EDenYmax})
        states_[Index(id)].readOnly = true;
    for (int r = 0; r < kFontRowCount; ++r)
        fontRows_[r] = kDefaultFontRows[r];
    // The sample font starts from row 0 whatever item index LBfont has by default. Its colour
    // stays 0 until FormShow, ChooseFont or the CCBfront button sets it.
    labfont_.face = fontRows_[0].face;
    labfont_.size = fontRows_[0].size;
    labfont_.style = fontRows_[0].style;
    labfont_.color = 0;
}

// --------------------------------------------------------------- state, read

const std::string &ControlModel::Text(Ctl id) const { return states_[Index(id)].text; }
bool ControlModel::Checked(Ctl id) const { return states_[Index(id)].checked; }
int32_t ControlModel::ItemIndex(Ctl id) const { return states_[Index(id)].itemIndex; }
int32_t ControlModel::Color(Ctl id) const { return states_[Index(id)].color; }
int32_t ControlModel::Position(Ctl id) const { return states_[Index(id)].position; }
bool ControlModel::ReadOnly(Ctl id) const { return states_[Index(id)].readOnly; }
Geometry ControlModel::GetGeometry(Ctl id) const { return states_[Index(id)].geometry; }
const std::vector<std::string> &ControlModel::Rows(Ctl id) const { return states_[Index(id)].rows; }

int32_t ControlModel::ItemCount(Ctl id) const
{
    switch (Info(id).kind) {
    case CtlKind::ComboBox:
        return static_cast<int32_t>(ComboItems(id).size());
    case CtlKind::ListBox:
        return static_cast<int32_t>(states_[Index(id)].rows.size());
    case CtlKind::FontList:
        return kFontRowCount;
    default:
        return 0;
    }
}

// -------------------------------------------------------------- state, write

void ControlModel::Changed(Ctl id)
{
    if (hooks_.changed)
        hooks_.changed(id);
}

void ControlModel::SetText(Ctl id, const std::string &text)
{
    // The new text is stored before the hook and the rule run, so both read the new value. The
    // early return on equal text is also what ends the mutual updates between the spin edits and
    // the track bars.
    State &s = states_[Index(id)];
    if (s.text == text)
        return;
    s.text = text;
    Changed(id);
    RunRule(id);
}

void ControlModel::SetChecked(Ctl id, bool checked)
{
    State &s = states_[Index(id)];
    // Without this return the rules would not settle: they call SetChecked on other controls,
    // whose rules call back into SyncViewControls.
    if (s.checked == checked)
        return;
    s.checked = checked;
    const ControlInfo &info = Info(id);
    if (info.kind == CtlKind::RadioButton && checked) {
        // Checking a radio button turns the others of its group off; they
        // run no rule of their own.
        for (int i = 0; i < kControlCount; ++i) {
            if (i != Index(id) && kControls[i].kind == CtlKind::RadioButton &&
                kControls[i].radioGroup == info.radioGroup && states_[i].checked) {
                // The others are cleared before the rule of the newly checked button runs.
                // SyncViewControls derives both coordinate menu marks from RBcartesian alone, so
                // when RBcylindrical is checked, RBcartesian must already be off.
                states_[i].checked = false;
                Changed(static_cast<Ctl>(i));
            }
        }
    }
    Changed(id);
    // A radio button's click comes only when it becomes checked; a menu
    // item has no rule.
    if (info.kind == CtlKind::RadioButton && !checked)
        return;
    RunRule(id);
}

void ControlModel::SetItemIndex(Ctl id, int32_t index)
{
    // Normalised before the comparison, so repeating a bad index changes nothing. With three
    // items, 0 to 2 are kept and 3 becomes -1; a kind without items has a count of 0 and so always
    // ends at -1.
    if (index < -1 || index >= ItemCount(id))
        index = -1;
    State &s = states_[Index(id)];
    if (s.itemIndex == index)
        return;
    s.itemIndex = index;
    Changed(id);
    // Selecting a list row in code runs no click handler; a combo box runs
    // its change rule.
    if (Info(id).kind == CtlKind::ComboBox)
        RunRule(id);
}

void ControlModel::SetColor(Ctl id, int32_t color)
{
    // No rule follows a colour change. Setting SPFGcolor here leaves Labfont's colour behind until
    // FormShow or ChooseFont copies it.
    State &s = states_[Index(id)];
    if (s.color == color)
        return;
    s.color = color;
    Changed(id);
}

void ControlModel::SetPosition(Ctl id, int32_t position)
{
    const ControlInfo &info = Info(id);
    // Clamping comes before the comparison, so pushing a bar further past its end neither fires
    // the hook nor runs the rule again.
    if (position < info.minValue)
        position = info.minValue;
    if (position > info.maxValue)
        position = info.maxValue;
    State &s = states_[Index(id)];
    if (s.position == position)
        return;
    s.position = position;
    Changed(id);
    RunRule(id);
}

void ControlModel::SetGeometry(Ctl id, const Geometry &g)
{
    // Unlike the other setters this one does not compare, so the hook fires even for an unchanged
    // geometry. A hook that always passed the geometry back here would recurse.
    State &s = states_[Index(id)];
    s.geometry = g;
    Changed(id);
}

// ------------------------------------------------------------------- values

int32_t ControlModel::SpinValue(Ctl id) const
{
    const ControlInfo &info = Info(id);
    int32_t v = StrToIntDef(states_[Index(id)].text, info.minValue);
    // Equal bounds mean that the control has no range, and the number passes through unclamped.
    // With a range of 1 to 200, "250" reads as 200 and unparsable text as 1; the stored text is
    // not rewritten.
    if (info.maxValue != info.minValue) {
        if (v < info.minValue)
            v = info.minValue;
        if (v > info.maxValue)
            v = info.maxValue;
    }
    return v;
}

double ControlModel::FloatValue(Ctl id) const { return StrToFloat(states_[Index(id)].text); }

int32_t ControlModel::IntValue(Ctl id) const { return StrToInt(states_[Index(id)].text); }

// --------------------------------------------------------------- label list

void ControlModel::ClearLabels()
{
    // The item index is reset along with the rows so that it cannot point at a row that is gone. A
    // list already empty and unselected fires no hook.
    State &s = states_[Index(Ctl::LBlabel)];
    if (s.rows.empty() && s.itemIndex == -1)
        return;
    s.rows.clear();
    s.itemIndex = -1;
    Changed(Ctl::LBlabel);
}

// The comma-text rule of the class library's string lists: blanks and
// commas separate items, a double-quoted item may hold both, "" inside
// quotes stands for one quote, and an empty item stands between two commas.
static std::vector<std::string> SplitCommaText(const std::string &text)
{
    // For example, 1,2,"a, b" gives the items 1, 2 and a, b, while a,,b gives a, an empty item and
    // b. A comma at the very end adds no empty item, because the outer loop stops there.
    std::vector<std::string> items;
    size_t i = 0, n = text.size();
    auto blank = [&](size_t k) {
        // The cast keeps the bytes of UTF-8 characters above 127; as negative chars they would
        // pass for values below a blank. A NUL is not a blank but ends the whole parse.
        unsigned char c = static_cast<unsigned char>(text[k]);
        return c >= 1 && c <= 32;
    };
    while (i < n && blank(i))
        ++i;
    while (i < n && text[i] != '\0') {
        std::string item;
        if (text[i] == '"') {
            ++i;
            while (i < n) {
                if (text[i] == '"') {
                    // A doubled quote adds one quote and stays inside the item, so "a""b" yields
                    // a"b. A single one closes the item, and an item never closed runs to the end
                    // of the text.
                    if (i + 1 < n && text[i + 1] == '"') {
                        item += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
        } else {
            size_t start = i;
            // Standing on a comma, this loop stops at once and yields an empty item; the step
            // after push_back then consumes that comma, so the outer loop always advances.
            while (i < n && static_cast<unsigned char>(text[i]) > 32 && text[i] != ',')
                ++i;
            item = text.substr(start, i - start);
        }
        items.push_back(item);
        while (i < n && blank(i))
            ++i;
        if (i < n && text[i] == ',') {
            do
                ++i;
            while (i < n && blank(i));
        }
    }
    return items;
}

void ControlModel::AddLabelRow(const std::string &text)
{
    std::vector<std::string> items = SplitCommaText(text);
    // The check precedes the push_back, so a short line leaves the list as it was. The reported
    // number is the first missing index: "1,2" reports 2. Items past the third are dropped, so
    // 1,2,a b keeps only "a" as its text unless a b is quoted.
    if (items.size() < 3)
        throw ListIndexError(FormatText(text::kListIndex, static_cast<long long>(items.size())));
    states_[Index(Ctl::LBlabel)].rows.push_back(items[0] + "\t" + items[1] + "\t" + items[2]);
    Changed(Ctl::LBlabel);
}

// ---------------------------------------------------------------- font list

const FontRow &ControlModel::GetFontRow(int row) const { return fontRows_[row]; }

std::string ControlModel::FontRowText(int row) const
{
    // Precondition: row is 0 to 3. GetFontRow and this method index the array unchecked, whereas
    // SetFontRow ignores a bad row.
    const FontRow &r = fontRows_[row];
    return r.place + "\t" + r.face + "\t" + std::to_string(r.size) + "\t" + std::to_string(r.style);
}

void ControlModel::SetFontRow(int row, const std::string &face, int32_t size, int32_t style)
{
    if (row < 0 || row >= kFontRowCount)
        return;
    std::string f = face;
    for (char &c : f)
        if (c == '\t' || c == '\r' || c == '\n')
            c = ' ';
    // The row's place is never changed. Masking the style with 15 keeps the four style bits, so 19
    // becomes 3. Labfont is not updated even if this row is selected; SelectFontRow has to be
    // called for that.
    FontRow &r = fontRows_[row];
    r.face = f;
    r.size = size;
    r.style = style & 15;
    Changed(Ctl::LBfont);
}

void ControlModel::SelectFontRow(int row)
{
    if (row < 0 || row >= kFontRowCount) {
        SetItemIndex(Ctl::LBfont, -1);
        return;
    }
    // SetItemIndex runs no rule for a font list, so the font is copied here. The copy happens even
    // if the row was already selected, which picks up an earlier SetFontRow; Labfont's colour is
    // left alone.
    SetItemIndex(Ctl::LBfont, row);
    labfont_.face = fontRows_[row].face;
    labfont_.size = fontRows_[row].size;
    labfont_.style = fontRows_[row].style;
}

FontSpec ControlModel::TakeFontRow(int row)
{
    // This moves LBfont's selection as a side effect and may fire the changed hook. For a row
    // outside the list, the font returned is the one Labfont already had.
    SelectFontRow(row);
    return labfont_;
}

void ControlModel::ChooseFont(const FontSpec &font)
{
    int row = ItemIndex(Ctl::LBfont);
    if (row < 0 || row >= kFontRowCount)
        return;
    SetFontRow(row, font.face, font.size, font.style);
    // Read back from the row rather than from the argument, so Labfont gets the cleaned face and
    // the masked style. The colour carried by the argument is ignored.
    labfont_.face = fontRows_[row].face;
    labfont_.size = fontRows_[row].size;
    labfont_.style = fontRows_[row].style;
    labfont_.color = Color(Ctl::SPFGcolor);
}

void ControlModel::ChooseColor(ColorButton button, int32_t color)
{
    switch (button) {
    case ColorButton::CCBvector:
        SetColor(Ctl::SPvectorcolor, color);
        break;
    case ColorButton::CCBvectorhead:
        SetColor(Ctl::SPvectorheadcolor, color);
        break;
    case ColorButton::CCBtoko:
        SetColor(Ctl::SPtokocolor, color);
        break;
    case ColorButton::CCBback:
        SetColor(Ctl::SPBGcolor, color);
        break;
    case ColorButton::CCBfront:
        SetColor(Ctl::SPFGcolor, color);
        // Set even when SetColor returned early because the swatch already had this colour, which
        // brings a lagging Labfont back in step.
        labfont_.color = color;
        break;
    }
}

// ------------------------------------------------------------- view & rules

void ControlModel::UncheckAll(std::initializer_list<Ctl> ids)
{
    // Going through SetChecked means that each box that really was checked runs its own rule,
    // which syncs the View menu again. The menu therefore ends up matching the final state of the
    // boxes.
    for (Ctl id : ids)
        SetChecked(id, false);
}

void ControlModel::SyncViewControls()
{
    struct Mirror {
        Ctl menu;
        Ctl control;
        bool negate;
    };
    static const Mirror kMirrors[] = {
        {Ctl::menengraph, Ctl::CBgraph, false},     {Ctl::menenvector, Ctl::CBvector, false},
        {Ctl::menentoko, Ctl::CBtoko, false},       {Ctl::menenaxis, Ctl::CBaxis, false},
        {Ctl::menenscatter, Ctl::CBscatter, false}, {Ctl::menenpanel, Ctl::CBpanel, false},
        {Ctl::menengrid, Ctl::CBgrid, false},       {Ctl::menenland, Ctl::CBland, false},
        {Ctl::menenflat, Ctl::CBland, true},        {Ctl::menenpoint, Ctl::CBpoint, false},
        {Ctl::mencartesian, Ctl::RBcartesian, false},
        {Ctl::mencylindrical, Ctl::RBcartesian, true},
        {Ctl::menenlegend, Ctl::CBlegend, false},   {Ctl::menenlabel, Ctl::CBLabel, false},
    };
    // The inequality flips the value for negated entries: with CBland checked, menenland becomes
    // true and menenflat false. Menu items have no rule, so these calls cannot lead back here.
    for (const Mirror &m : kMirrors)
        SetChecked(m.menu, Checked(m.control) != m.negate);

    bool hasZ = data_ && data_->hasZ;
    bool hasUV = data_ && data_->hasUV;
    bool panelMode = data_ && data_->panelMode;
    bool graph = Checked(Ctl::menengraph), scatter = Checked(Ctl::menenscatter);
    bool toko = Checked(Ctl::menentoko), panel = Checked(Ctl::menenpanel);
    bool vector = Checked(Ctl::menenvector);
    // Graph, scatter, toko and panel need hasZ, and vector needs hasUV; at least one of the five
    // must be on, and the panel mark must equal the data's panelMode. With hasZ only and panelMode
    // false, graph alone enables the redraw, while adding vector disables it.
    redrawEnabled_ = (hasZ || !(graph || scatter || toko || panel)) && (hasUV || !vector) &&
                     (graph || scatter || vector || toko || panel) && panelMode == panel;
    if (hooks_.viewSynced)
        hooks_.viewSynced();
}

void ControlModel::DisableRedraw()
{
    redrawEnabled_ = false;
    if (hooks_.viewSynced)
        hooks_.viewSynced();
}

void ControlModel::EnableRedraw()
{
    // Set without weighing the data, so it holds only until the next SyncViewControls computes the
    // flag afresh.
    redrawEnabled_ = true;
    if (hooks_.viewSynced)
        hooks_.viewSynced();
}

void ControlModel::ViewCommand(Ctl menuItem)
{
    // Menu marks are not written here: the dialog control changes, and its rule updates the marks
    // through SyncViewControls. The toggles read the old mark, so a mark out of step with its
    // control could ask for the value the control already has, and nothing would happen.
    switch (menuItem) {
    case Ctl::menenflat:
    case Ctl::menenland:
        SetChecked(Ctl::CBland, !Checked(Ctl::menenland));
        return;
    case Ctl::mencartesian:
        SetChecked(Ctl::RBcartesian, true);
        return;
    case Ctl::mencylindrical:
        SetChecked(Ctl::RBcylindrical, true);
        return;
    default:
        break;
    }
    static const struct {
        Ctl menu;
        Ctl control;
    } kItems[] = {
        {Ctl::menengraph, Ctl::CBgraph},   {Ctl::menenscatter, Ctl::CBscatter},
        {Ctl::menenpanel, Ctl::CBpanel},   {Ctl::menenvector, Ctl::CBvector},
        {Ctl::menentoko, Ctl::CBtoko},     {Ctl::menenaxis, Ctl::CBaxis},
        {Ctl::menengrid, Ctl::CBgrid},     {Ctl::menenpoint, Ctl::CBpoint},
        {Ctl::menenlegend, Ctl::CBlegend}, {Ctl::menenlabel, Ctl::CBLabel},
    };
    for (const auto &item : kItems)
        if (item.menu == menuItem)
            SetChecked(item.control, !Checked(menuItem));
}

void ControlModel::DefaultAngles()
{
    // Each call runs the track bar rule, which also writes the angle into the spin edits, so they
    // need no separate reset.
    SetPosition(Ctl::TBeta, 30);
    SetPosition(Ctl::TBphi, 30);
}

void ControlModel::FormShow()
{
    // Copied before the hook so that the refresh already sees the new colour.
    labfont_.color = Color(Ctl::SPFGcolor);
    if (hooks_.formShow)
        hooks_.formShow();
}

// The dialog's handlers, one case per control that has one.
void ControlModel::RunRule(Ctl id)
{
    // Every exclusion between view boxes is listed in both boxes' cases, for example CBgraph with
    // CBscatter and the reverse. A new one needs both entries, or the two could stay on together
    // depending on which was checked last. The nesting ends because an unchecked box only syncs
    // and unchecks nothing.
    switch (id) {
    case Ctl::CBland:  // CBlandClick, also bound to CBsurface
    case Ctl::CBsurface:
        SyncViewControls();
        // Tests CBland even when CBsurface was the one that changed, so toggling CBsurface alone
        // unchecks nothing while CBland is off.
        if (Checked(Ctl::CBland))
            UncheckAll({Ctl::CBpanel, Ctl::CBtoko, Ctl::CBvector});
        break;
    case Ctl::CBgraph:
        SyncViewControls();
        if (Checked(Ctl::CBgraph))
            UncheckAll({Ctl::CBpanel, Ctl::CBscatter});
        break;
    case Ctl::CBscatter:
        SyncViewControls();
        if (Checked(Ctl::CBscatter))
            UncheckAll({Ctl::CBtoko, Ctl::CBgraph, Ctl::CBpanel});
        break;
    case Ctl::CBpanel:
        SyncViewControls();
        if (Checked(Ctl::CBpanel))
            UncheckAll({Ctl::CBscatter, Ctl::CBgraph, Ctl::CBtoko, Ctl::CBland, Ctl::CBvector,
                        Ctl::CBpoint});
        break;
    case Ctl::CBvector:
        SyncViewControls();
        if (Checked(Ctl::CBvector))
            UncheckAll({Ctl::CBland, Ctl::CBpanel});
        break;
    case Ctl::CBtoko:
        SyncViewControls();
        if (Checked(Ctl::CBtoko))
            UncheckAll({Ctl::CBscatter, Ctl::CBpanel, Ctl::CBland});
        break;
    case Ctl::CBpoint:
        SyncViewControls();
        if (Checked(Ctl::CBpoint))
            UncheckAll({Ctl::CBpanel});
        break;
    case Ctl::CBaxis:
    case Ctl::CBgrid:
    case Ctl::CBlegend:
    case Ctl::CBLabel:
    case Ctl::RBcartesian:
    case Ctl::RBcylindrical:
        SyncViewControls();
        break;
    case Ctl::CBenZmin:
    case Ctl::CBenZmax:
    case Ctl::CBentokomin:
    case Ctl::CBentokomax:
    case Ctl::CBenVMax:
        for (const PairedEdit &p : kPairedEdits) {
            if (p.check == id) {
                // Only the flag changes; the edit keeps its text, so checking the box again brings
                // the old limit back into use.
                states_[Index(p.edit)].readOnly = !Checked(id);
                Changed(p.edit);
            }
        }
        break;
    case Ctl::CBpaint:
        // The link runs one way: unchecking CBpaint leaves CBvectorhead on, and unchecking
        // CBvectorhead does not clear CBpaint. CBaxisscale and CBgridscale behave alike.
        if (Checked(Ctl::CBpaint))
            SetChecked(Ctl::CBvectorhead, true);
        break;
    case Ctl::CBaxisscale:
        if (Checked(Ctl::CBaxisscale))
            SetChecked(Ctl::CBgridscale, true);
        break;
    case Ctl::CBfold:
        // The colours are built before FormShow so that its preview refresh works from the new
        // levels.
        if (hooks_.buildLevelColours)
            hooks_.buildLevelColours(SpinValue(Ctl::SEcolor));
        FormShow();
        break;
    case Ctl::CBreverse:
    case Ctl::CBtype:
        FormShow();
        break;
    case Ctl::SEcolor: {
        // Values outside 1-200 (half-typed numbers) are ignored.
        int32_t n = StrToIntDef(Text(Ctl::SEcolor), 0);
        if (n >= 1 && n <= 200) {
            if (hooks_.buildLevelColours)
                hooks_.buildLevelColours(n);
            FormShow();
        }
        break;
    }
    case Ctl::SEeta:  // SEetaChange, bound to both spin edits
    case Ctl::SEphi:
        // Typing 45 into SEeta moves TBeta to 45, whose rule writes "45" back to SEeta; the text
        // is equal, so the chain stops. An out-of-range entry is replaced by the clamped number
        // when the bar moves.
        SetPosition(Ctl::TBeta, SpinValue(Ctl::SEeta));
        SetPosition(Ctl::TBphi, SpinValue(Ctl::SEphi));
        break;
    case Ctl::TBeta:  // TBphiChange: the preview repaints, and its paint puts
    case Ctl::TBphi:  // the track bars' angles into the spin edits
        if (hooks_.anglePreview)
            hooks_.anglePreview();
        SetText(Ctl::SEeta, std::to_string(Position(Ctl::TBeta)));
        SetText(Ctl::SEphi, std::to_string(Position(Ctl::TBphi)));
        break;
    default:
        break;
    }
}

}  // namespace mirel
