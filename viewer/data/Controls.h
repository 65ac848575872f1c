// Controls: the state of every named control of mirel's main window and
// settings dialog, and the change rules that run when a control changes.
//
// mirel keeps all of its settings as control states: the reader, the
// geometry and the drawing read them here when they run. The Win32 forms
// bind their real controls to this model: a user's edit calls the setter of
// the control (which runs its rule, as the form's own handler would), and
// the `changed` hook tells the form which controls to bring up to date.
// Setting a value in code behaves like the class library's property
// assignment: the rule runs only when the value actually changes, and
// checking a radio button unchecks the others of its group.
//
// The table of controls (names, kinds, defaults, ranges, walk order) is
// ControlTable.def.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace mirel {

struct PlotData;

enum class Ctl : int {
#define CONTROL(name, kind, parent, def, mn, mx, group, filter, items) name,
#include "ControlTable.def"
#undef CONTROL
    Count,
    NoParent
};

constexpr int kControlCount = static_cast<int>(Ctl::Count);

enum class CtlKind {
    Form,         // a form: root of a walk
    Container,    // page control, tab sheet, control bar: walked into, holds no state
    ToolBar,      // position (Top, Left) kept with the window state; walked into
    Edit,         // text
    SpinEdit,     // text; its value is the text as an integer, clamped to the range
    CheckBox,     // checked
    RadioButton,  // checked; one of its radio group
    ComboBox,     // item index (-1 none)
    ListBox,      // rows and item index
    FontList,     // the four font rows of LBfont and its item index
    Shape,        // a colour swatch: fill colour
    TrackBar,     // position; not stored (the angles persist through SEeta/SEphi)
    MenuItem      // a View menu check mark; not a control of the walk
};

// Keys a field lets through when typed.
enum class KeyFilter {
    None,         // any key
    Digits,       // digits, backspace and Enter
    DigitsPoint,  // digits, '.', backspace and Enter (EDv)
    NoTyping      // spin arrows only
};

struct ControlInfo {
    const char *name;        // control name, also its INI key
    CtlKind kind;
    Ctl parent;              // Ctl::NoParent for a form
    const char *defaultText; // design-time state in its INI form
    int32_t minValue;        // range of a spin edit or track bar
    int32_t maxValue;
    int radioGroup;          // radio buttons of one group exclude each other
    KeyFilter filter;
    const char *items;       // combo items separated by '|'
};

// A font as the sample label Labfont carries it.
struct FontSpec {
    std::string face;   // face name (UTF-8)
    int32_t size = 0;   // point size
    int32_t style = 0;  // bold 1, italic 2, underline 4, strike-out 8
    int32_t color = 0;  // colour, red in the lowest byte
};

// One row of the font list LBfont: place, face, size, style.
struct FontRow {
    std::string place;
    std::string face;
    int32_t size = 0;
    int32_t style = 0;
};

constexpr int kFontRowCount = 4;
enum FontRowIndex { kFontLabel = 0, kFontLegend = 1, kFontAxisTitle = 2, kFontTick = 3 };

// Position and size of a form or position of a tool bar, in pixels.
struct Geometry {
    int32_t top = 0;
    int32_t left = 0;
    int32_t height = 0;
    int32_t width = 0;
};

// What the model needs from the rest of the program. Every hook may be left
// empty.
struct ControlHooks {
    // BuildLevelColours(n) of the colour maps: SEcolor or CBfold changed.
    std::function<void(int n)> buildLevelColours;
    // The dialog's FormShow refresh (colour-bar preview, read-only field
    // colours); the model has already updated Labfont's colours.
    std::function<void()> formShow;
    // The angle preview PBangle needs repainting.
    std::function<void()> anglePreview;
    // A control's state changed (value, check, item index, rows, read-only,
    // geometry); the Win32 form brings its real control up to date.
    std::function<void(Ctl)> changed;
    // SyncViewControls ran: menu checks and the redraw command may differ.
    std::function<void()> viewSynced;
};

class ControlModel {
public:
    // Every control at its design-time default; LBfont holds its four rows.
    ControlModel();

    static const ControlInfo &Info(Ctl id);
    static const char *Name(Ctl id) { return Info(id).name; }
    // Finds a control by name (case-insensitive, as INI keys are); false
    // when there is none.
    static bool FindByName(std::string_view name, Ctl *id);
    // The items of a combo box (empty for other kinds).
    static std::vector<std::string> ComboItems(Ctl id);

    void SetHooks(ControlHooks hooks) { hooks_ = std::move(hooks); }
    // The loaded data that SyncViewControls weighs (hasZ, hasUV,
    // panelMode); nullptr reads as no data.
    void AttachData(const PlotData *data) { data_ = data; }

    // ---- state, read
    const std::string &Text(Ctl id) const;   // Edit, SpinEdit
    bool Checked(Ctl id) const;              // CheckBox, RadioButton, MenuItem
    int32_t ItemIndex(Ctl id) const;         // ComboBox, ListBox, FontList
    int32_t Color(Ctl id) const;             // Shape
    int32_t Position(Ctl id) const;          // TrackBar
    bool ReadOnly(Ctl id) const;             // Edit
    Geometry GetGeometry(Ctl id) const;      // Form, ToolBar
    // The rows of LBlabel ("x\ty\ttext").
    const std::vector<std::string> &Rows(Ctl id) const;

    // ---- state, write (the rule runs when the value changes)
    void SetText(Ctl id, const std::string &text);
    void SetChecked(Ctl id, bool checked);
    // An index outside the items selects nothing (-1), as the list controls do.
    void SetItemIndex(Ctl id, int32_t index);
    void SetColor(Ctl id, int32_t color);
    // Clamped to the track bar's range.
    void SetPosition(Ctl id, int32_t position);
    // Kept by the Win32 form as the window moves; no rule.
    void SetGeometry(Ctl id, const Geometry &g);

    // ---- values as the drawing reads them
    // A spin edit's value: its text as an integer (the minimum when the
    // text is not one), clamped to the range.
    int32_t SpinValue(Ctl id) const;
    // An edit's text, surrounding blanks removed, as a float; throws
    // ConvertError when it is not one.
    double FloatValue(Ctl id) const;
    // An edit's text as an integer; throws ConvertError when it is not one.
    int32_t IntValue(Ctl id) const;

    // ---- the label list LBlabel
    void ClearLabels();
    // AddLabelRow: splits `text` by the comma-text rule (commas or blanks
    // separate items, double quotes group, "" inside quotes is a quote) and
    // appends the first three items joined by TABs. Fewer than three items
    // throw ListIndexError and add nothing.
    void AddLabelRow(const std::string &text);

    // ---- the font list LBfont and the sample label Labfont
    const FontRow &GetFontRow(int row) const;
    // The row as the list shows it: place TAB face TAB size TAB style.
    std::string FontRowText(int row) const;
    // Sets a row's face, size and style (TABs and line ends in the face
    // become blanks, so the row always splits back).
    void SetFontRow(int row, const std::string &face, int32_t size, int32_t style);
    // LBfontClick: selects the row and puts its face, size and style on
    // Labfont. An index outside 0..3 selects nothing and changes no font.
    void SelectFontRow(int row);
    // "Taking font row k" of the drawing: selects the row and returns
    // Labfont's font (with its present colour).
    FontSpec TakeFontRow(int row);
    const FontSpec &Labfont() const { return labfont_; }
    // SpeedButton1Click after the font dialog's OK: Labfont takes the font
    // (colour SPFGcolor) and the selected row is rewritten from it; nothing
    // happens without a selected row.
    void ChooseFont(const FontSpec &font);
    // The colour buttons after the colour dialog's OK: CCBvector,
    // CCBvectorhead and CCBtoko set their swatch; CCBback sets SPBGcolor,
    // CCBfront sets SPFGcolor and Labfont's colour.
    enum class ColorButton { CCBvector, CCBvectorhead, CCBtoko, CCBback, CCBfront };
    void ChooseColor(ColorButton button, int32_t color);

    // ---- commands of the View menu and the dialog
    // SyncViewControls: the View menu follows the dialog's check boxes and
    // the redraw command is enabled when the loaded data fit the views.
    void SyncViewControls();
    bool RedrawEnabled() const { return redrawEnabled_; }
    // Disables the redraw command (load failure, close); SyncViewControls
    // and EnableRedraw enable it again.
    void DisableRedraw();
    void EnableRedraw();
    // A View menu item was clicked: sets its dialog control (menenflat and
    // menenland both toggle the land view).
    void ViewCommand(Ctl menuItem);
    // Runs the buildLevelColours hook (BuildLevelColours of the colour maps).
    void BuildLevelColours(int n)
    {
        if (hooks_.buildLevelColours)
            hooks_.buildLevelColours(n);
    }
    // BTDefAngleClick: both angles back to 30 degrees.
    void DefaultAngles();
    // The model part of the dialog's FormShow: Labfont's colours follow
    // SPFGcolor, then the formShow hook runs.
    void FormShow();

private:
    struct State {
        std::string text;
        bool checked = false;
        int32_t itemIndex = -1;
        int32_t color = 0;
        int32_t position = 0;
        bool readOnly = false;
        Geometry geometry;
        std::vector<std::string> rows;
    };

    void RunRule(Ctl id);
    void Changed(Ctl id);
    void UncheckAll(std::initializer_list<Ctl> ids);
    int32_t ItemCount(Ctl id) const;

    State states_[kControlCount];
    FontRow fontRows_[kFontRowCount];
    FontSpec labfont_;
    const PlotData *data_ = nullptr;
    ControlHooks hooks_;
    bool redrawEnabled_ = false;
};

}  // namespace mirel
