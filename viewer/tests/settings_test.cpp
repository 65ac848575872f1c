// The settings: the change rules of the view check boxes and the View menu,
// the values the drawing reads, the label list, and TAutoIni's INI files and
// snapshot (round trip with Japanese face names, walk order, failures).
#include <gtest/gtest.h>

#include "IniFile.h"
#include "MirelText.h"
#include "reader_fixture.h"

using namespace mirel;
using mirel_test::TempDir;

// ------------------------------------------------------------- view rules

TEST(ViewRules, PanelClearsSixGraphClearsTwo)
{
    // The seven view boxes that influence one another; CBgraph is the one that is on at the start.
    const Ctl views[] = {Ctl::CBscatter, Ctl::CBgraph, Ctl::CBtoko, Ctl::CBland,
                         Ctl::CBvector, Ctl::CBpoint, Ctl::CBpanel};
    ControlModel m;
    m.SetChecked(Ctl::CBpanel, true);
    for (Ctl id : views)
        EXPECT_EQ(m.Checked(id), id == Ctl::CBpanel) << ControlModel::Name(id);
    // The menu items are brought in line within SetChecked, with no separate call.
    EXPECT_TRUE(m.Checked(Ctl::menenpanel));
    EXPECT_FALSE(m.Checked(Ctl::menengraph));

    // CBgraph clears only CBpanel and CBscatter.
    ControlModel g;
    // CBgraph starts on and is switched off first, so that setting it below is a real change and
    // its rules run.
    g.SetChecked(Ctl::CBgraph, false);
    g.SetChecked(Ctl::CBvector, true);
    g.SetChecked(Ctl::CBtoko, true);
    g.SetChecked(Ctl::CBpoint, true);
    g.SetChecked(Ctl::CBscatter, true);  // clears CBtoko
    // CBscatter is the one box of this state that goes off. CBvector and CBpoint may be combined
    // with the distribution map, so they stay.
    g.SetChecked(Ctl::CBgraph, true);
    EXPECT_FALSE(g.Checked(Ctl::CBscatter));
    EXPECT_TRUE(g.Checked(Ctl::CBvector));
    EXPECT_TRUE(g.Checked(Ctl::CBpoint));
    EXPECT_TRUE(g.Checked(Ctl::menenvector));
}

TEST(ViewRules, ExclusionsOfEachBox)
{
    struct Case {
        Ctl box;
        // The boxes that must go off when box goes on.
        std::vector<Ctl> cleared;
    };
    const Case cases[] = {
        {Ctl::CBland, {Ctl::CBpanel, Ctl::CBtoko, Ctl::CBvector}},
        {Ctl::CBscatter, {Ctl::CBtoko, Ctl::CBgraph, Ctl::CBpanel}},
        {Ctl::CBvector, {Ctl::CBland, Ctl::CBpanel}},
        {Ctl::CBtoko, {Ctl::CBscatter, Ctl::CBpanel, Ctl::CBland}},
        {Ctl::CBpoint, {Ctl::CBpanel}},
    };
    for (const Case &c : cases) {
        for (Ctl victim : c.cleared) {
            // A new model for each pair, because the victims exclude one another too: setting
            // CBland after CBtoko would already clear CBtoko.
            ControlModel m;
            m.SetChecked(victim, true);
            // Without this check a box that could not be set at all would pass as cleared.
            ASSERT_TRUE(m.Checked(victim));
            m.SetChecked(c.box, true);
            EXPECT_FALSE(m.Checked(victim))
                << ControlModel::Name(c.box) << " leaves " << ControlModel::Name(victim);
        }
    }
}

TEST(ViewRules, MenuCommandsAndRadioButtons)
{
    ControlModel m;
    m.ViewCommand(Ctl::menenflat);  // both items toggle the land view
    EXPECT_TRUE(m.Checked(Ctl::CBland));
    EXPECT_TRUE(m.Checked(Ctl::menenland));
    // Land and flat are one box seen from two sides, so the two menu items show opposite ticks.
    EXPECT_FALSE(m.Checked(Ctl::menenflat));
    m.ViewCommand(Ctl::menenland);
    EXPECT_FALSE(m.Checked(Ctl::CBland));

    m.ViewCommand(Ctl::mencylindrical);
    // Choosing one radio button releases its partner, and the menu pair changes with it.
    EXPECT_TRUE(m.Checked(Ctl::RBcylindrical));
    EXPECT_FALSE(m.Checked(Ctl::RBcartesian));
    EXPECT_TRUE(m.Checked(Ctl::mencylindrical));
    EXPECT_FALSE(m.Checked(Ctl::mencartesian));

    // View commands toggle. The legend is on at the start, so one command switches it off.
    m.ViewCommand(Ctl::menenlegend);
    EXPECT_FALSE(m.Checked(Ctl::CBlegend));
    EXPECT_FALSE(m.Checked(Ctl::menenlegend));

    // Radio groups are separate: the picture type does not touch the axes.
    m.SetChecked(Ctl::RBusewmf, true);
    EXPECT_FALSE(m.Checked(Ctl::RBusebmp));
    EXPECT_TRUE(m.Checked(Ctl::RBcylindrical));
}

TEST(ViewRules, RedrawFitsTheData)
{
    PlotData d;
    ControlModel m;
    m.AttachData(&d);
    // hasZ and hasUV are plain fields of the data record, and changing them tells the model
    // nothing. SyncViewControls must be called after such a change, while SetChecked brings
    // RedrawEnabled up to date itself.
    m.SyncViewControls();
    EXPECT_FALSE(m.RedrawEnabled());  // a distribution map without Z data
    d.hasZ = true;
    m.SyncViewControls();
    EXPECT_TRUE(m.RedrawEnabled());
    m.SetChecked(Ctl::CBvector, true);  // vectors without U and V
    EXPECT_FALSE(m.RedrawEnabled());
    d.hasUV = true;
    m.SyncViewControls();
    EXPECT_TRUE(m.RedrawEnabled());
    m.SetChecked(Ctl::CBpanel, true);  // panel view on point data
    // Having Z, U and V is not enough: the data must also have been read in panel mode.
    EXPECT_FALSE(m.RedrawEnabled());

    // Only the axes: loadable, but nothing that needs data is drawn.
    ControlModel a;
    // The data has Z, U and V by now, so the refusal below comes from the choice of views and not
    // from missing columns.
    a.AttachData(&d);
    a.SetChecked(Ctl::CBgraph, false);
    a.SetChecked(Ctl::CBaxis, true);
    EXPECT_TRUE(AnyLoadableViewChecked(a));
    EXPECT_FALSE(a.RedrawEnabled());
    a.SetChecked(Ctl::CBaxis, false);
    EXPECT_FALSE(AnyLoadableViewChecked(a));
}

TEST(ControlRules, PairedEditsAnglesAndHooks)
{
    ControlModel m;
    std::vector<int> bands;
    int previews = 0, shows = 0;
    std::vector<Ctl> changed;
    ControlHooks hooks;
    hooks.buildLevelColours = [&](int n) { bands.push_back(n); };
    hooks.anglePreview = [&] { ++previews; };
    hooks.formShow = [&] { ++shows; };
    hooks.changed = [&](Ctl id) { changed.push_back(id); };
    m.SetHooks(hooks);

    // The edit stays locked until its check box is set.
    EXPECT_TRUE(m.ReadOnly(Ctl::EDenVMax));
    m.SetChecked(Ctl::CBenVMax, true);
    EXPECT_FALSE(m.ReadOnly(Ctl::EDenVMax));
    // Unlocking the edit is reported as a change of the edit itself, so a window that listens can
    // redraw it.
    EXPECT_NE(std::find(changed.begin(), changed.end(), Ctl::EDenVMax), changed.end());
    EXPECT_TRUE(m.ReadOnly(Ctl::EDenXmin));  // always

    m.SetText(Ctl::SEeta, "-20");
    EXPECT_EQ(m.Position(Ctl::TBeta), -20);
    m.SetText(Ctl::SEphi, "99");  // beyond the range: the track bar stops at 85
    EXPECT_EQ(m.Position(Ctl::TBphi), 85);
    // The value that the track bar settled on is written back, so text and position agree again
    // after a number out of range.
    EXPECT_EQ(m.Text(Ctl::SEphi), "85");
    // Two angles were changed, so at least two previews are due. Writing 85 back may cause more,
    // hence no exact count.
    EXPECT_GE(previews, 2);
    m.DefaultAngles();
    EXPECT_EQ(m.Position(Ctl::TBeta), 30);
    EXPECT_EQ(m.Text(Ctl::SEeta), "30");
    EXPECT_EQ(m.Text(Ctl::SEphi), "30");

    m.SetText(Ctl::SEcolor, "1");  // half-typed values outside 1-200 are ignored
    m.SetText(Ctl::SEcolor, "250");
    m.SetText(Ctl::SEcolor, "12");
    // 1 and 12 lie within 1 to 200 and build the colours; 250 does not and makes no call.
    EXPECT_EQ(bands, (std::vector<int>{1, 12}));
    m.SetChecked(Ctl::CBfold, true);
    // CBfold builds the colours again with the number of bands in force, 12.
    EXPECT_EQ(bands.back(), 12);
    int before = shows;
    m.SetItemIndex(Ctl::CBtype, 4);
    EXPECT_EQ(shows, before + 1);

    m.SetChecked(Ctl::CBvectorhead, false);
    m.SetChecked(Ctl::CBpaint, false);
    m.SetChecked(Ctl::CBpaint, true);
    // CBvectorhead was switched off by hand, and taking CBpaint off and on again brings it back.
    // Code that sets both has to set CBvectorhead last.
    EXPECT_TRUE(m.Checked(Ctl::CBvectorhead));
    m.SetChecked(Ctl::CBaxisscale, true);
    EXPECT_TRUE(m.Checked(Ctl::CBgridscale));
}

TEST(ControlValues, SpinFloatAndItems)
{
    ControlModel m;
    m.SetText(Ctl::SEsize, "999999");
    // SpinValue brings the number into the control's range: 999999 becomes the maximum 50000, and
    // a column number of 0 becomes 1.
    EXPECT_EQ(m.SpinValue(Ctl::SEsize), 50000);
    m.SetText(Ctl::SEdataX, "0");
    EXPECT_EQ(m.SpinValue(Ctl::SEdataX), 1);
    m.SetText(Ctl::SEmar, "abc");
    EXPECT_EQ(m.SpinValue(Ctl::SEmar), 0);  // not a number: the minimum
    m.SetText(Ctl::EDdt, " 2.5e-1 ");
    // Blanks around the number and an exponent are allowed.
    EXPECT_DOUBLE_EQ(m.FloatValue(Ctl::EDdt), 0.25);
    m.SetText(Ctl::EDdt, "1,5");
    // FloatValue throws where SpinValue falls back to a limit. A decimal comma is an error and is
    // not cut short to 1.
    EXPECT_THROW(m.FloatValue(Ctl::EDdt), ConvertError);
    m.SetText(Ctl::EDdt, "nan");
    // The usual conversion routines accept "nan" as a number, so it has to be refused on purpose.
    EXPECT_THROW(m.FloatValue(Ctl::EDdt), ConvertError);
    m.SetItemIndex(Ctl::CBtype, 9);  // past the items: nothing selected
    EXPECT_EQ(m.ItemIndex(Ctl::CBtype), -1);
    EXPECT_EQ(ControlModel::ComboItems(Ctl::CBscattemode).size(), 4u);
    Ctl id;
    // Names are found whatever their case, which the hand-written keys of INI files rely on.
    ASSERT_TRUE(ControlModel::FindByName("cbaxsiscross", &id));
    EXPECT_EQ(id, Ctl::CBaxsiscross);
}

TEST(LabelRows, CommaTextRule)
{
    struct Case {
        const char *text;
        const char *row;  // nullptr: too few items
    };
    // Blanks and commas separate alike, quotes hold an item together and a doubled quote inside
    // them stands for one. An empty item between two commas is kept, so "1,,x" has three items.
    // Items after the third are dropped.
    const Case cases[] = {
        {"10,20,Peak", "10\t20\tPeak"},
        {"10,20,\"two words\"", "10\t20\ttwo words"},
        {"10,20,two words", "10\t20\ttwo"},
        {"  1 2 3 4", "1\t2\t3"},
        {"1,,x", "1\t\tx"},
        {"1,2,\"say \"\"hi\"\"\"", "1\t2\tsay \"hi\""},
        {"1,2,\"ラベル\"", "1\t2\tラベル"},
        {"10,20", nullptr},
        {"", nullptr},
    };
    for (const Case &c : cases) {
        ControlModel m;
        if (!c.row) {
            EXPECT_THROW(m.AddLabelRow(c.text), ListIndexError) << c.text;
            // A row that fails must not leave a half-built entry in the list.
            EXPECT_TRUE(m.Rows(Ctl::LBlabel).empty());
            continue;
        }
        m.AddLabelRow(c.text);
        ASSERT_EQ(m.Rows(Ctl::LBlabel).size(), 1u) << c.text;
        EXPECT_EQ(m.Rows(Ctl::LBlabel)[0], c.row) << c.text;
    }
}

TEST(FontRows, SelectChooseAndTake)
{
    ControlModel m;
    m.ChooseFont({"ＭＳ 明朝", 20, 3, 0});  // no row selected: nothing
    EXPECT_EQ(m.GetFontRow(0).face, "ＭＳ Ｐゴシック");
    // Colour and font go to the selected row, so the row must be selected before either is chosen.
    m.SelectFontRow(2);
    m.ChooseColor(ControlModel::ColorButton::CCBfront, 0x0000FF);
    m.ChooseFont({"ＭＳ 明朝", 20, 3, 0});
    // The row shows title, face, size and style but not the colour, which has to be checked on its
    // own.
    EXPECT_EQ(m.FontRowText(2), "軸タイトル\tＭＳ 明朝\t20\t3");
    // The font was chosen with colour 0 after the colour was set, and the colour stays: ChooseFont
    // leaves it to ChooseColor.
    EXPECT_EQ(m.Labfont().color, 0x0000FF);
    FontSpec tick = m.TakeFontRow(kFontTick);
    EXPECT_EQ(tick.face, "terminal");
    EXPECT_EQ(tick.size, 6);
    // Taking a row also selects it, so a later ChooseFont would change row 3 and no longer row 2.
    EXPECT_EQ(m.ItemIndex(Ctl::LBfont), 3);
    m.SetFontRow(1, "a\tb", 9, 1);  // a TAB would break the row's split
    EXPECT_EQ(m.GetFontRow(1).face, "a b");
}

// ------------------------------------------------------------- INI files

namespace {
struct SettingsSetup {
    TempDir dir;
    UiHooks ui;
    std::vector<std::string> notices;
    // Keeps the address of ui, so the notify hook can be set after the settings are built.
    Settings settings{&ui};
    SettingsSetup()
    {
        settings.SetProgramPath(dir.File("mirel.exe"));
        ui.notify = [this](const std::string &t) { notices.push_back(t); };
    }
};

// Every stored state of both forms, as the snapshot lines give them.
std::vector<std::string> States(Settings &s)
{
    // Takes fresh snapshots to read the state and drops both at the end. A call between
    // DialogOpened and DialogClosed would therefore lose the snapshot that Cancel needs.
    s.autoIni1.TakeSnapshot();
    s.autoIni2.TakeSnapshot();
    std::vector<std::string> all = s.autoIni1.Snapshot();
    // Snapshot() is called twice for one range, which works only if both calls refer to the same
    // vector.
    all.insert(all.end(), s.autoIni2.Snapshot().begin(), s.autoIni2.Snapshot().end());
    s.autoIni1.DropSnapshot();
    s.autoIni2.DropSnapshot();
    return all;
}
}  // namespace

TEST(AutoIni, DefaultFileHoldsTheFirstStartValues)
{
    SettingsSetup s;
    // No INI file exists yet, so the controls keep their first values.
    s.settings.Startup();
    // The order is top, left, height, width, as the Form1 keys expected below show.
    s.settings.controls.SetGeometry(Ctl::Form1, {12, 34, 402, 560});
    s.settings.SaveDefault();
    IniFile f;
    f.Load(s.dir.File("mirel.ini"));
    // A null value means that the key must not be in the file: track bars and menu items follow
    // other controls. Colours are written in decimal, so white, 0xFFFFFF, is 16777215. LBfont is 3
    // because the walk over the font rows ends on the last one.
    const std::pair<const char *, const char *> expected[] = {
        {"SEsize", "300"},     {"CBmode", "0"},       {"EDv", "1"},          {"EDh", "1"},
        {"Form1Top", "12"},    {"Form1Left", "34"},   {"Form1height", "402"}, {"Form1width", "560"},
        {"ToolBar2Top", "0"},  {"SEcolor", "200"},    {"SEmar", "30"},       {"SElegendw", "200"},
        {"SElegendh", "15"},   {"SEtoko", "10"},      {"EDvector", "100"},   {"EDhead", "40"},
        {"SEmaxbmp", "4"},     {"CBgraph", "1"},      {"CBlegend", "1"},     {"CBLabel", "1"},
        {"CBsurface", "1"},    {"CBDataCheck", "1"},  {"CBLoadConf", "1"},   {"RBcartesian", "1"},
        {"RBusebmp", "1"},     {"SPBGcolor", "16777215"}, {"SPFGcolor", "0"},
        {"CBaxsiscross", "1"}, {"SEAngle", nullptr},  {"TBphi", nullptr},    {"menengraph", nullptr},
        {"LBfontMemfontname", "terminal"}, {"LBfontMemfontsize", "6"},
        {"LBfontlabelfontname", "ＭＳ Ｐゴシック"}, {"LBfontAxisfontname", "ＭＳ Ｐ明朝"},
        {"LBfontlegendfontstyle", "0"}, {"LBfont", "3"}, {"LBlabel", "-1"},
    };
    for (const auto &e : expected) {
        std::string v;
        bool found = f.Read("mirel.exe", e.first, &v);
        if (!e.second) {
            EXPECT_FALSE(found) << e.first << " is not stored";
            continue;
        }
        ASSERT_TRUE(found) << e.first;
        EXPECT_EQ(v, e.second) << e.first;
    }
    // The section is named after the program's file, as given to SetProgramPath.
    EXPECT_EQ(f.Lines()[0], "[mirel.exe]");
    // Plain UTF-8, CR LF line ends.
    std::string bytes = s.dir.Read("mirel.ini");
    EXPECT_NE(bytes.find("LBfontlegendfontname=ＭＳ ゴシック\r\n"), std::string::npos);
}

TEST(AutoIni, SaveAsAndLoadRoundTripWithJapaneseFaces)
{
    SettingsSetup a;
    ControlModel &m = a.settings.controls;
    m.SetText(Ctl::SEsize, "420");
    m.SetItemIndex(Ctl::CBmode, 1);
    m.SetText(Ctl::EDv, "1.5");
    // Reading drops blanks around a value and a pair of quotes enclosing it, as HandMadeFileForms
    // shows. Saving has to protect this title and the quoted one below, or they would come back
    // changed.
    m.SetText(Ctl::EDXtitle, "  距離 (km)");  // leading blanks survive
    m.SetText(Ctl::EDYtitle, "\"quoted\"");
    m.SetChecked(Ctl::CBpanel, true);
    m.SetChecked(Ctl::RBcylindrical, true);
    m.SetChecked(Ctl::RBctmode2, true);
    // As a signed 32-bit number this is 0x8000000F. The minus sign must survive the file, so a
    // colour cannot be handled as unsigned text.
    m.SetColor(Ctl::SPtokocolor, -2147483633);  // a system colour
    m.SetItemIndex(Ctl::CBtype, 8);
    m.SetText(Ctl::SEeta, "-15");
    m.SelectFontRow(0);
    m.ChooseFont({"ＭＳ 明朝", 18, 1, 0});
    m.SelectFontRow(3);
    m.ChooseFont({"游ゴシック", 8, 6, 0});
    m.SetGeometry(Ctl::Form1, {-5, 7, 300, 640});
    m.SetGeometry(Ctl::ToolBar3, {30, 120, 0, 0});
    std::string path = a.dir.File("named.ini");
    a.settings.SaveAs(path);
    // The name serves this one save. Left in place, it would send later default saves to
    // named.ini.
    EXPECT_TRUE(a.settings.autoIni1.AIniFileName.empty());

    // A second setup has its own folder and untouched controls, so equal states can come only from
    // the file.
    SettingsSetup b;
    b.settings.LoadSettingsFile(path);
    EXPECT_EQ(States(b.settings), States(a.settings));
    ControlModel &n = b.settings.controls;
    EXPECT_EQ(n.GetFontRow(0).face, "ＭＳ 明朝");
    EXPECT_EQ(n.GetFontRow(3).face, "游ゴシック");
    EXPECT_EQ(n.GetFontRow(3).style, 6);
    EXPECT_EQ(n.Labfont().face, "游ゴシック");  // the last row's font, as the walk leaves it
    EXPECT_EQ(n.Text(Ctl::EDXtitle), "  距離 (km)");
    EXPECT_EQ(n.Text(Ctl::EDYtitle), "\"quoted\"");
    // Track bar positions are not stored; loading the text of SEeta has to move the bar.
    EXPECT_EQ(n.Position(Ctl::TBeta), -15);  // the angle follows its spin edit
    EXPECT_EQ(n.GetGeometry(Ctl::Form1).left, 7);
    EXPECT_EQ(n.GetGeometry(Ctl::ToolBar3).left, 120);
    EXPECT_TRUE(n.Checked(Ctl::menenpanel));
    EXPECT_TRUE(n.Checked(Ctl::mencylindrical));
    EXPECT_TRUE(b.settings.autoIni2.AIniFileName.empty());
}

TEST(AutoIni, MissingKeysLeaveControlsAsTheyAre)
{
    SettingsSetup s;
    ControlModel &m = s.settings.controls;
    // 44 differs from the first value 30, so a load that reset missing keys to their defaults
    // would be noticed.
    m.SetText(Ctl::SEmar, "44");
    std::vector<std::string> before = States(s.settings);
    s.dir.Write("mirel.ini", "[mirel.exe]\r\nForm1Top=250\r\n");
    s.settings.Startup();
    EXPECT_EQ(m.GetGeometry(Ctl::Form1).top, 250);
    // Only the window moved (the walk re-selected the font rows, as it does).
    std::vector<std::string> after = States(s.settings);
    // The lists are equal although Form1 has moved, so window positions are not part of the
    // snapshot, and Cancel in the dialog does not move windows back.
    EXPECT_EQ(after, before);
    // No file at all changes nothing either.
    SettingsSetup t;
    std::vector<std::string> fresh = States(t.settings);
    t.settings.Startup();
    EXPECT_EQ(States(t.settings), fresh);
}

TEST(AutoIni, ConflictingBoxesResolveInWalkOrder)
{
    SettingsSetup s;
    // The walk meets CBland (page 俯瞰図), then CBgraph and CBpanel (page
    // 分布図: CBpanel clears CBgraph and CBland), then CBvector (page
    // ベクトル: clears CBpanel). The order of the file's lines plays no part.
    s.dir.Write("mirel.ini", "[MIREL.EXE]\nCBvector=1\nCBpanel=1\nCBgraph=1\nCBland=1\n");
    // Taken line by line the file would end differently: CBpanel clears CBvector, CBgraph clears
    // CBpanel, and CBland then joins CBgraph. The checks below fail if loading ever follows the
    // lines.
    s.settings.Startup();
    ControlModel &m = s.settings.controls;
    EXPECT_FALSE(m.Checked(Ctl::CBland));
    EXPECT_FALSE(m.Checked(Ctl::CBgraph));
    EXPECT_FALSE(m.Checked(Ctl::CBpanel));
    EXPECT_TRUE(m.Checked(Ctl::CBvector));
    EXPECT_TRUE(m.Checked(Ctl::menenvector));
    EXPECT_FALSE(m.Checked(Ctl::menenpanel));
}

TEST(AutoIni, HandMadeFileForms)
{
    SettingsSetup s;
    // Holds the forms a file edited by hand may have: a byte order mark, a comment, a foreign
    // section, a section and key in other case, blanks around the equals sign, single quotes, a
    // hexadecimal colour, a repeated key and a line without a key.
    s.dir.Write("mirel.ini",
                "\xEF\xBB\xBF; comment\r\n[other]\r\nSEmar=1\r\n"
                "[Mirel.Exe]\r\n  semar = 12 \r\nEDXtitle='a b'\r\nCBgraph=junk\r\n"
                "SPBGcolor=$00FF00\r\nCBtype=7\r\nSEmar=99\r\nnot a key line\r\n");
    s.settings.Startup();
    ControlModel &m = s.settings.controls;
    EXPECT_EQ(m.Text(Ctl::SEmar), "12");  // first key wins, case and blanks ignored
    EXPECT_EQ(m.Text(Ctl::EDXtitle), "a b");
    EXPECT_TRUE(m.Checked(Ctl::CBgraph));  // an unreadable value keeps the state
    // A leading $ marks hexadecimal; the program itself writes colours in decimal.
    EXPECT_EQ(m.Color(Ctl::SPBGcolor), 0x00FF00);
    EXPECT_EQ(m.ItemIndex(Ctl::CBtype), 7);

    // Saving keeps the other section and replaces the keys in place.
    s.settings.SaveDefault();
    IniFile f;
    f.Load(s.dir.File("mirel.ini"));
    std::string v;
    // Both sections have a key SEmar, so reading and replacing must keep to the section: 1 stays
    // in [other] and 12 in the program's own.
    ASSERT_TRUE(f.Read("other", "SEmar", &v));
    EXPECT_EQ(v, "1");
    ASSERT_TRUE(f.Read("mirel.exe", "SEmar", &v));
    // The first of the two SEmar lines is the one in force after the save as well; 99 must not
    // come back.
    EXPECT_EQ(v, "12");
}

TEST(AutoIni, LabelRowsAreNeverStored)
{
    SettingsSetup s;
    s.settings.controls.AddLabelRow("10,20,山頂");
    s.settings.SaveDefault();
    std::string bytes = s.dir.Read("mirel.ini");
    EXPECT_EQ(bytes.find("山頂"), std::string::npos);
    // For a list the file keeps the selected index, and -1 means that no row is selected. The rows
    // come from data files instead.
    EXPECT_NE(bytes.find("LBlabel=-1"), std::string::npos);
}

TEST(AutoIni, DialogSnapshotCancelAndOk)
{
    SettingsSetup s;
    s.settings.Startup();
    ControlModel &m = s.settings.controls;
    std::vector<std::string> before = States(s.settings);

    // Keeps the state to which Cancel returns, so it must run before the first edit in the dialog.
    s.settings.DialogOpened();
    m.SetChecked(Ctl::CBpanel, true);
    m.SetText(Ctl::SEtoko, "3");
    m.SetColor(Ctl::SPFGcolor, 0x123456);
    m.SelectFontRow(1);
    m.ChooseFont({"ＭＳ 明朝", 30, 2, 0});
    // Without DialogOk before it, closing means Cancel. All stored states are compared, since
    // setting CBpanel also cleared CBgraph and both have to come back.
    s.settings.DialogClosed();  // Cancel
    EXPECT_EQ(States(s.settings), before);
    EXPECT_TRUE(m.Checked(Ctl::CBgraph));
    EXPECT_TRUE(m.Checked(Ctl::menengraph));  // the menu follows the restored boxes
    EXPECT_FALSE(m.Checked(Ctl::menenpanel));

    s.settings.DialogOpened();
    m.SetText(Ctl::SEtoko, "3");
    // Must come before DialogClosed, which would otherwise put the old values back.
    s.settings.DialogOk();
    s.settings.DialogClosed();  // closing after OK keeps the edits
    EXPECT_EQ(m.Text(Ctl::SEtoko), "3");
}

TEST(AutoIni, FailedSaveReportsAndKeepsTheFile)
{
    SettingsSetup s;
    std::string missingFolder = s.dir.File("no/such/folder/x.ini");
    // The folders are not created on the way. The failure is reported twice, as a notice for the
    // user and as an exception for the caller.
    EXPECT_THROW(s.settings.SaveAs(missingFolder), FileError);
    ASSERT_EQ(s.notices.size(), 1u);
    EXPECT_EQ(s.notices[0], text::kCannotSaveIni);
    // The name is cleared on the failing path too, so the next save goes to the default file and
    // does not fail again on this one.
    EXPECT_TRUE(s.settings.autoIni1.AIniFileName.empty());

    // A read-only target: the old content stays whole.
    std::string path = s.dir.Write("ro.ini", "[mirel.exe]\r\nSEmar=5\r\n");
    // The right to write is taken from the folder and not from ro.ini, so a save that has to
    // create a file beside it cannot do so.
    std::filesystem::permissions(s.dir.File(""), std::filesystem::perms::owner_read |
                                                     std::filesystem::perms::owner_exec);
    bool refused = false;
    try {
        s.settings.SaveAs(path);
    } catch (const FileError &) {
        // Whether the save is refused depends on the user running the test, so the result is noted
        // here and judged after the permissions are back.
        refused = true;
    }
    // Must happen whatever the save did, and before the checks: TempDir could not delete the files
    // of a folder that is still read-only.
    std::filesystem::permissions(s.dir.File(""), std::filesystem::perms::owner_all);
    if (refused) {  // (running as root, the folder stays writable)
        EXPECT_EQ(s.dir.Read("ro.ini"), "[mirel.exe]\r\nSEmar=5\r\n");
    }
}
