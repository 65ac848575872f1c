// dlgunit: the settings dialog.
#include "dlgunit.h"

#include <commctrl.h>
#include <commdlg.h>
// The control model has methods of these names; the W calls are used by name.
#undef ChooseColor
#undef ChooseFont

#include <cmath>

#include "ColourMap.h"
#include "FormsText.h"
#include "MirelApp.h"
#include "PictureFiles.h"
#include "PictureFont.h"
#include "WinUtil.h"
#include "res/resource.h"
#include "unit1.h"

namespace mirel {

// Builds and runs the settings dialog from tables: each page is an array of Item records, which
// BuildPages turns into windows, ties to the control model through app.binding and gives their
// hints. Input arrives at the page windows, which pass it to Handle and so to Command or DrawItem.
// Edits are undone by FormClose unless OkClick has dropped the settings snapshot first. Create has
// to run before ShowModal, which keeps its own message loop until FormClose clears modal_. The
// window procedures find the object through g_self, so they serve one dialog at a time.
void InstallKeyFilter(HWND edit, KeyFilter filter);  // unit1

namespace {

const WCHAR kDlgClass[] = {'T', 'D', 'l', 'g', 'c', 'o', 'n', 'f', 'i', 'g', 0};
const WCHAR kPageClass[] = {'T', 'T', 'a', 'b', 'S', 'h', 'e', 'e', 't', 0};

// Buttons and pictures of the pages that hold no state of their own.
enum Extra {
    kNone = 0,
    // These ids run from 801 to 812, below the 1000 + Ctl ids that BuildPages gives to the model's
    // controls, so Command's switch cannot mistake one kind for the other.
    BTDefAngle = 801,
    CCBvector,
    CCBvectorhead,
    CCBtoko,
    CCBback,
    CCBfront,
    SpeedButton1,
    BTlabellistadd,
    BTlabellistdel,
    PBangle,
    Image1,
    Labfont,
};

enum class E { Label, Control, Button, Picture };

// One element of a page: row (26 pixels each) or, with y >= 0, a pixel
// position; width and height (0: one row).
struct Item {
    E e;
    // BuildPages places the element at 8 + row * kRow, so row 3 starts 86 pixels down the page.
    int row;
    int x;
    int w;
    // 0 stands for 22 pixels, which leaves 4 free before the next row.
    int h;
    Ctl id;
    int extra;
    const char *text;
    // Null gives no tooltip. A label gets none in any case, because BuildPages keeps no handle for
    // it.
    const char *hint;
};

constexpr int kRow = 26;

// Shorthands for the table rows below. C and CH put the bare id after Ctl::, and CH and P take a
// height where the others use the default. They are undefined again after the last table, because
// such short names would clash with other code.
#define L(r, x, w, t) {E::Label, r, x, w, 0, Ctl::Count, kNone, t, nullptr}
#define C(r, x, w, id, t, hint) {E::Control, r, x, w, 0, Ctl::id, kNone, t, hint}
#define CH(r, x, w, h, id, t, hint) {E::Control, r, x, w, h, Ctl::id, kNone, t, hint}
#define B(r, x, w, ex, t, hint) {E::Button, r, x, w, 0, Ctl::Count, ex, t, hint}
#define P(r, x, w, h, ex, t, hint) {E::Picture, r, x, w, h, Ctl::Count, ex, t, hint}

const Item kLand[] = {
    C(0, 10, 120, CBland, "俯瞰図", nullptr),
    L(1, 10, 100, "俯瞰図の高さ"),
    C(1, 115, 70, SElandheight, nullptr, "俯瞰図の高さ方向のピクセル数（1～1000）"),
    L(1, 190, 40, "pixels"),
    L(2, 10, 30, "η="),
    C(2, 40, 60, SEeta, nullptr, "X軸とY軸の角度（-45～45度）"),
    L(2, 110, 30, "φ="),
    C(2, 140, 60, SEphi, nullptr, "天頂角（0～85度）"),
    CH(3, 10, 200, 32, TBeta, nullptr, "X軸とY軸の角度（-45～45度）"),
    CH(1, 215, 32, 130, TBphi, nullptr, "天頂角（0～85度）"),
    C(5, 10, 120, CBsurface, "面で表示", "立体表示の形式"),
    B(5, 150, 30, BTDefAngle, "●", "角度をデフォルトに戻す"),
    P(0, 260, 200, 170, PBangle, nullptr, nullptr),
};
const Item kGraph[] = {
    L(0, 10, 200, "散布図"),
    C(1, 10, 150, CBgraph, "分布図", nullptr),
    C(2, 10, 150, CBpanel, "パネル状", nullptr),
    C(3, 10, 150, CBscatter, "散布図", nullptr),
    L(4, 10, 130, "散布図の点の大きさ"),
    C(4, 145, 70, SEdotsize, nullptr, "散布図の点の大きさのピクセル数（1～1000）"),
    L(5, 10, 130, "形状"),
    C(5, 145, 70, CBscattemode, nullptr, "点の形状"),
};
const Item kVector[] = {
    C(0, 10, 200, CBvector, "ベクトル線を描く", nullptr),
    C(1, 10, 180, CBskipx, "X（θ）方向に間引く", "間引く"),
    C(1, 195, 40, EDstepx, nullptr, "表示間隔"),
    L(1, 240, 60, "毎に描く"),
    L(1, 305, 95, "オフセット（X）"),
    C(1, 400, 40, EDoffsetx, nullptr, "オフセット"),
    C(2, 10, 180, CBskipy, "Y（ｒ）方向に間引く", "間引く"),
    C(2, 195, 40, EDstepy, nullptr, "表示間隔"),
    L(2, 240, 60, "毎に描く"),
    L(2, 305, 95, "オフセット（Y）"),
    C(2, 400, 40, EDoffsety, nullptr, "オフセット"),
    L(3, 10, 100, "ベクトルの長さ"),
    C(3, 115, 50, EDvector, nullptr, "ベクトルの長さ（代表長さの20分の1）"),
    L(3, 170, 20, "%"),
    L(3, 240, 90, "ベクトルの色"),
    C(3, 330, 40, SPvectorcolor, nullptr, nullptr),
    B(3, 380, 70, CCBvector, "変更(&V)", "ベクトル線の色を変更"),
    C(4, 10, 180, CBenVMax, "基準値を指定", "基準値を指定する"),
    C(4, 195, 100, EDenVMax, nullptr, "ベクトルの基準値"),
    C(5, 10, 180, CBvectorhead, "矢印をつける", "矢印をつける（付けない場合は線分のみ）"),
    L(5, 195, 35, "長さ"),
    C(5, 230, 40, EDhead, nullptr, "線分の長さに対する先端部分の大きさ"),
    L(5, 275, 20, "%"),
    L(5, 300, 35, "角度"),
    C(5, 335, 60, SEvectorheadangle, nullptr, "矢印の先端の開き角度"),
    L(5, 400, 20, "度"),
    C(6, 10, 300, CBfix, "矢印の大きさを統一する", "ベクトル値の大きさによって線分の長さを変更しない"),
    C(7, 10, 180, CBpaint, "矢印の色", "矢印を塗りつぶす（塗りつぶさない場合は鉤型）"),
    C(7, 195, 40, SPvectorheadcolor, nullptr, nullptr),
    B(7, 245, 70, CCBvectorhead, "変更(&H)", "矢印の色を変更"),
};
const Item kToko[] = {
    C(0, 10, 200, CBtoko, "等高線を描く", nullptr),
    C(1, 10, 180, RBctmode1, "等高線の数", "等高線の本数を指定する"),
    C(1, 200, 70, SEtoko, nullptr, "俯瞰図の高さ方向のピクセル数（1～1000）"),
    C(2, 10, 180, RBctmode2, "等高線の間隔", "等高線の間隔を指定する"),
    C(2, 200, 80, EDdt, nullptr, "等高線の間隔"),
    C(3, 10, 260, CBentokomin, "等高線の範囲の最小値を指定する", "等高線を描くZ値の範囲を指定する"),
    C(3, 280, 100, EDtokomin, nullptr, "Z値の範囲（最小）"),
    C(4, 10, 260, CBentokomax, "等高線の範囲の最大値を指定する", "等高線を描くZ値の範囲を指定する"),
    C(4, 280, 100, EDtokomax, nullptr, "Z値の範囲（最大）"),
    L(5, 10, 90, "等高線の色"),
    C(5, 100, 40, SPtokocolor, nullptr, nullptr),
    B(5, 150, 70, CCBtoko, "変更(&T)", "等高線の色を変更"),
};
const Item kAxis[] = {
    L(0, 10, 100, "座標系"),
    C(1, 10, 180, RBcartesian, "カーテシアン座標系", "座標系"),
    C(1, 200, 180, RBcylindrical, "円筒座標系", "座標系"),
    L(2, 10, 100, "座標軸"),
    C(3, 10, 180, CBaxis, "座標軸を描く", nullptr),
    L(4, 10, 60, "線の幅"),
    C(4, 75, 60, SEaxislinewidth, nullptr, "軸の太さ"),
    L(5, 10, 150, "座標軸の矢印の大きさ"),
    C(5, 165, 60, SEaxisheadsize, nullptr, "軸の矢印の大きさ"),
    L(5, 230, 40, "pixels"),
    C(6, 10, 180, CBaxsiscross, "十字", "軸の形式"),
    C(6, 200, 200, CBaxistitle, "軸タイトルを付ける", "軸タイトルを表示する"),
    L(7, 10, 120, "X軸/R軸"),
    L(7, 150, 120, "Y軸"),
    L(7, 290, 120, "Z軸"),
    C(8, 10, 120, EDXtitle, nullptr, "軸タイトル"),
    C(8, 150, 120, EDYtitle, nullptr, "軸タイトル"),
    C(8, 290, 120, EDZtitle, nullptr, "軸タイトル"),
};
const Item kGrid[] = {
    C(0, 10, 200, CBgrid, "グリッドを描く", "グリッド"),
    C(0, 250, 180, CBpoint, "データ点を表示", "データ点"),
    L(1, 10, 60, "線の幅"),
    C(1, 75, 60, SEgridlinewidth, nullptr, "グリッドの太さ"),
    C(2, 10, 180, CBgridmesh, "メッシュ", "グリッドの表示形式"),
    C(2, 200, 180, CBgridbox, "Box（外接）", "グリッドの表示形式"),
    C(3, 10, 180, CBgridscale, "軸目盛", "軸目盛"),
    L(3, 200, 35, "長さ"),
    C(3, 240, 60, SEgridlinelength, nullptr, "メモリの長さ"),
    C(4, 10, 200, CBaxisscale, "軸目盛の数字", "軸目盛の数字を付ける"),
    L(5, 10, 120, "X軸/R軸"),
    L(5, 150, 120, "Y軸/θ軸"),
    L(5, 290, 120, "Z軸"),
    C(6, 10, 120, CBmemoryX, nullptr, "目盛間隔"),
    C(6, 150, 120, CBmemoryY, nullptr, "目盛間隔"),
    C(6, 290, 120, CBmemoryZ, nullptr, "目盛間隔"),
};
// Image1 is 130 by 15 pixels, the same numbers PaintColourBar passes to DrawLegendBar. Change them
// together, since the bar is copied without scaling.
const Item kLegend[] = {
    C(0, 10, 200, CBlegend, "凡例を表示する", nullptr),
    C(1, 10, 180, CBenZmin, "Zの最小値を指定", "Z値の範囲を指定する（範囲外は白抜きになる）"),
    C(1, 200, 100, EDenZmin, nullptr, "Zの範囲値（最小）"),
    C(2, 10, 180, CBenZmax, "Zの最大値を指定", "Z値の範囲を指定する（範囲外は白抜きになる）"),
    C(2, 200, 100, EDenZmax, nullptr, "Zの範囲値（最大）"),
    L(3, 10, 150, "グラデーションのタイプ"),
    C(3, 160, 160, CBtype, nullptr, "コンターのグラデーションタイプを指定（3x3通り）"),
    L(4, 10, 45, "横幅"),
    C(4, 60, 80, SElegendw, nullptr, "凡例の横幅（3～）"),
    L(4, 150, 50, "X  高さ"),
    C(4, 200, 80, SElegendh, nullptr, "凡例の高さ（3～）"),
    L(4, 285, 40, "pixels"),
    L(5, 10, 110, "使用する色の数"),
    C(5, 120, 70, SEcolor, nullptr, "コンターの使用する色数（2～200）"),
    L(5, 195, 20, "色"),
    C(6, 10, 180, CBreverse, "反転する", "最大値から最小値までの色の順番を反転する"),
    C(6, 200, 180, CBfold, "折り返す", "中央から両脇に向かって色を変える"),
    L(7, 10, 30, "min"),
    P(7, 40, 130, 15, Image1, nullptr, nullptr),
    L(7, 175, 30, "max"),
};
// The column heads at 10, 60 and 110 stand over the texts that DrawItem paints at 2, 52 and 102
// from the list's left edge at 10, so moving one side means moving the other. The list is 150
// pixels tall and ends at y 210, just above row 8 at 216.
const Item kLabel[] = {
    C(0, 10, 200, CBLabel, "ラベルを描く", nullptr),
    L(1, 10, 45, "X"),
    L(1, 60, 45, "Y"),
    L(1, 110, 100, "文字列"),
    CH(2, 10, 440, 150, LBlabel, nullptr, "ラベル表示する座標と文字列"),
    L(8, 10, 300, "※ラベルは設定として保存されません"),
    B(8, 320, 60, BTlabellistadd, "追加(&A)", "リストへの追加"),
    B(8, 385, 60, BTlabellistdel, "削除(&D)", "リストからの削除"),
};
const Item kIO[] = {
    L(0, 10, 200, "データ入力形式"),
    L(1, 10, 60, "X"), L(1, 80, 60, "Y"), L(1, 150, 60, "Z"), L(1, 220, 60, "U"), L(1, 290, 60, "V"),
    L(2, 10, 60, "θ"), L(2, 80, 60, "r"), L(2, 150, 60, "Z"), L(2, 220, 60, "U"), L(2, 290, 60, "V"),
    C(3, 10, 60, SEdataX, nullptr, "ファイル中のデータ位置"),
    C(3, 80, 60, SEdataY, nullptr, "ファイル中のデータ位置"),
    C(3, 150, 60, SEdataZ, nullptr, "ファイル中のデータ位置"),
    C(3, 220, 60, SEdataU, nullptr, "ファイル中のデータ位置"),
    C(3, 290, 60, SEdataV, nullptr, "ファイル中のデータ位置"),
    C(4, 10, 250, CBtenchi, "パネル状のとき転置する", "転置して読みこむ"),
    L(5, 10, 65, "先頭から"),
    C(5, 80, 60, SEskip, nullptr, "ファイルの先頭部分を読み飛ばす"),
    L(5, 145, 200, "行のデータを読み飛ばす"),
};
const Item kScreen[] = {
    L(0, 10, 110, "上下左右の余白"),
    C(0, 120, 70, SEmar, nullptr, "画像に入れる余白"),
    L(0, 195, 40, "pixels"),
    L(1, 10, 60, "背景色"),
    C(1, 80, 40, SPBGcolor, nullptr, nullptr),
    B(1, 130, 70, CCBback, "変更(&B)", "背景色の変更"),
    L(2, 10, 60, "前景色"),
    C(2, 80, 40, SPFGcolor, nullptr, nullptr),
    B(2, 130, 70, CCBfront, "変更(&F)", "前景色の変更"),
    L(3, 10, 75, "Xの最小値"),
    C(3, 90, 100, EDenXmin, nullptr, "X と Y の最大値（指定不可）"),
    L(3, 210, 75, "Xの最大値"),
    C(3, 290, 100, EDenXmax, nullptr, "X と Y の最大値（指定不可）"),
    L(4, 10, 75, "Yの最小値"),
    C(4, 90, 100, EDenYmin, nullptr, "X と Y の最大値（指定不可）"),
    L(4, 210, 75, "Yの最大値"),
    C(4, 290, 100, EDenYmax, nullptr, "X と Y の最大値（指定不可）"),
};
// The heads at 110 and 260 belong to the columns DrawItem paints at 104 and 254 from the list's
// left edge at 10.
const Item kFont[] = {
    P(0, 10, 300, 44, Labfont, "Sample +0.123 Mirel", "選択したフォントのサンプル"),
    B(0, 320, 80, SpeedButton1, "変更(&C)", "フォントの変更"),
    L(2, 10, 90, "場所"),
    L(2, 110, 140, "フォント"),
    L(2, 260, 60, "サイズ"),
    CH(3, 10, 440, 90, LBfont, nullptr, nullptr),
    L(7, 10, 320, "※色の変更は「表示」-「前景色/背景色」"),
};
const Item kSpecial[] = {
    L(0, 10, 200, "イメージの取り扱い"),
    L(1, 10, 140, "ビットマップのサイズが"),
    C(1, 150, 60, SEmaxbmp, nullptr, "大き過ぎるイメージを作らないよう警告を出す"),
    L(1, 215, 220, "M byte を超える時警告を出す"),
    C(2, 10, 250, CBDataCheck, "厳密なデータチェックを行う", "データのチェックを行う"),
    L(3, 30, 300, "※チェックを外した場合の動作はサポート外"),
    C(4, 10, 380, CBautosave, "アプリケーションを終了する時に設定を保存する", "終了時に自動保存する"),
    C(5, 10, 180, RBusebmp, "ビットマップ （8bpp）", "ビットマップ （8bpp）"),
    C(5, 200, 200, RBusewmf, "ウィンドウズメタファイル", "ウィンドウズメタファイル"),
};
const Item kTrial[] = {
    C(0, 10, 250, CBLoadConf, "設定をファイルから読みこむ", "設定をファイルから読みこむ"),
    C(1, 10, 250, CBSpline, "スプラインで補間する", "スプラインで補間する"),
    C(2, 10, 250, CBcolorvector, "ベクトルの色分け", "ベクトル線を大きさで色分け"),
};

#undef L
#undef C
#undef CH
#undef B
#undef P

// One tab. Its position in kPages is at once the tab index, the index into pages_ and the value of
// activePage_, which holds only while the pages are created in table order.
struct Page {
    const char *title;
    Ctl sheet;
    const Item *items;
    size_t count;
};

#define PAGE(t, s, a) {t, Ctl::s, a, std::size(a)}
const Page kPages[] = {
    PAGE("俯瞰図", TSland, kLand),     PAGE("分布図", TSgraph, kGraph),   PAGE("ベクトル", TSvector, kVector),
    PAGE("等高線", TStoko, kToko),     PAGE("座標系", TSaxis, kAxis),     PAGE("グリッド", TSgrid, kGrid),
    PAGE("凡例", TSlegend, kLegend),   PAGE("ラベル", TabSheet2, kLabel), PAGE("入出力", TSIO, kIO),
    PAGE("表示", TSscreen, kScreen),   PAGE("フォント", TSfont, kFont),   PAGE("特殊", TSspecial, kSpecial),
    PAGE("暫定", TabSheet1, kTrial),
};
#undef PAGE

// The other sizes follow from these: a client area of 490 by 380, a tab control of 480 by 330 at
// 5, 5, and the two buttons at y 345.
constexpr int kPageW = 470, kPageH = 300;

// Set at the start of Create, before the window exists, because CreateWindowExW already sends
// messages to WndProc.
TDlgconfig *g_self = nullptr;

// Gives one field more than there are tabs and keeps the empty ones, so columns do not shift: "1",
// two tabs and "abc" give three fields with an empty one in the middle. An empty row gives one
// empty field.
std::vector<std::string> SplitTabs(const std::string &row)
{
    std::vector<std::string> out(1);
    for (char c : row) {
        if (c == '\t')
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

// The custom colours of the colour box, kept here so that colours mixed in one call are offered in
// the next, whichever button opened it.
COLORREF g_custom[16];

// Starts the box at *colour and writes it back only when the box is confirmed. The mask keeps the
// three colour bytes, so the stored number is never negative.
bool PickColour(HWND owner, int32_t *colour)
{
    CHOOSECOLORW cc = {};
    cc.lStructSize = sizeof cc;
    cc.hwndOwner = owner;
    cc.rgbResult = COLORREF(*colour);
    cc.lpCustColors = g_custom;
    cc.Flags = CC_RGBINIT | CC_FULLOPEN;
    if (!ChooseColorW(&cc))
        return false;
    *colour = int32_t(cc.rgbResult & 0xFFFFFF);
    return true;
}

}  // namespace

bool TDlgconfig::Create(HINSTANCE instance, HWND owner)
{
    g_self = this;
    owner_ = owner;
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = WndProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = HBRUSH(COLOR_BTNFACE + 1);
    wc.lpszClassName = kDlgClass;
    RegisterClassExW(&wc);
    WNDCLASSEXW pc = wc;
    pc.lpfnWndProc = PageProc;
    pc.lpszClassName = kPageClass;
    RegisterClassExW(&pc);

    // r starts as the wanted client size and AdjustWindowRectEx adds the frame. It needs the same
    // styles as CreateWindowExW, or the client area would come out in another size.
    RECT r = {0, 0, kPageW + 20, kPageH + 80};
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    AdjustWindowRectEx(&r, style, FALSE, WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT);
    hwnd_ = CreateWindowExW(WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, kDlgClass, W(text::kConfigCaption).data(), style,
                            CW_USEDEFAULT, CW_USEDEFAULT, r.right - r.left, r.bottom - r.top, owner, nullptr, instance,
                            nullptr);
    if (!hwnd_)
        return false;
    BuildPages();
    return true;
}

// Works in three passes: the tabs, then one page window per table with its elements, then the OK
// and cancel buttons. Run it once, from Create: pages_ is only appended to, so a second run would
// double the pages.
void TDlgconfig::BuildPages()
{
    MirelApp &app = App();
    HFONT gui = HFONT(GetStockObject(DEFAULT_GUI_FONT));
    tab_ = CreateWindowExW(0, WC_TABCONTROLW, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | TCS_MULTILINE, 5, 5,
                           kPageW + 10, kPageH + 30, hwnd_, HMENU(INT_PTR(IDC_TPCCONFIG)), app.instance, nullptr);
    SendMessageW(tab_, WM_SETFONT, WPARAM(gui), FALSE);
    tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, hwnd_,
                               nullptr, app.instance, nullptr);
    SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, 400);
    // All tabs go in before the display area is asked for, because with TCS_MULTILINE the number
    // of tab rows decides how much height is left.
    for (size_t p = 0; p < std::size(kPages); ++p) {
        WText t = W(kPages[p].title);
        TCITEMW ti = {};
        ti.mask = TCIF_TEXT;
        ti.pszText = t.data();
        SendMessageW(tab_, TCM_INSERTITEMW, p, reinterpret_cast<LPARAM>(&ti));
    }
    RECT area = {0, 0, kPageW + 10, kPageH + 30};
    // FALSE turns the control's window rectangle into its display area. The result is relative to
    // the tab control, which sits at 5, 5, so the pages, being children of the dialog, add 5 to
    // both coordinates.
    SendMessageW(tab_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    for (size_t p = 0; p < std::size(kPages); ++p) {
        HWND page = CreateWindowExW(WS_EX_CONTROLPARENT, kPageClass, nullptr, WS_CHILD | WS_CLIPSIBLINGS,
                                    5 + area.left, 5 + area.top, area.right - area.left, area.bottom - area.top, hwnd_,
                                    nullptr, app.instance, nullptr);
        pages_.push_back(page);
        for (size_t i = 0; i < kPages[p].count; ++i) {
            const Item &it = kPages[p].items[i];
            int y = 8 + it.row * kRow;
            int h = it.h ? it.h : 22;
            // c stays null for labels, which skips the tooltip below. ud is set only for spin
            // edits and goes to Bind together with the edit.
            HWND c = nullptr;
            HWND ud = nullptr;
            // Makes one child of the page in the interface font. It captures by reference, so a
            // case may change h before the call, as the combo box does.
            auto make = [&](const WCHAR *cls, DWORD style, DWORD ex, const char *txt, int id) {
                HWND w = CreateWindowExW(ex, cls, W(txt ? txt : "").data(), WS_CHILD | WS_VISIBLE | style, it.x, y, it.w,
                                         h, page, HMENU(INT_PTR(id)), app.instance, nullptr);
                SendMessageW(w, WM_SETFONT, WPARAM(gui), FALSE);
                return w;
            };
            const WCHAR kButton[] = {'B', 'U', 'T', 'T', 'O', 'N', 0};
            const WCHAR kStatic[] = {'S', 'T', 'A', 'T', 'I', 'C', 0};
            const WCHAR kEdit[] = {'E', 'D', 'I', 'T', 0};
            const WCHAR kCombo[] = {'C', 'O', 'M', 'B', 'O', 'B', 'O', 'X', 0};
            const WCHAR kList[] = {'L', 'I', 'S', 'T', 'B', 'O', 'X', 0};
            switch (it.e) {
            case E::Label:
                make(kStatic, SS_LEFT | SS_CENTERIMAGE, 0, it.text, -1);
                break;
            case E::Button:
                c = make(kButton, BS_PUSHBUTTON | WS_TABSTOP, 0, it.text, it.extra);
                if (it.extra == BTlabellistadd || it.extra == BTlabellistdel) {
                    ShowWindow(c, SW_HIDE);
                    EnableWindow(c, FALSE);
                }
                break;
            case E::Picture:
                // Owner-drawn, so Windows asks for the contents by WM_DRAWITEM. The pictures are
                // not bound, and DrawItem recognises them by the handles kept here.
                c = make(kStatic, SS_OWNERDRAW | SS_NOTIFY, it.extra == Labfont ? WS_EX_STATICEDGE : 0, it.text,
                         it.extra);
                if (it.extra == PBangle)
                    pbangle_ = c;
                else if (it.extra == Image1)
                    image1_ = c;
                else if (it.extra == Labfont)
                    labfont_ = c;
                break;
            case E::Control: {
                const ControlInfo &info = ControlModel::Info(it.id);
                int id = 1000 + int(it.id);
                switch (info.kind) {
                case CtlKind::CheckBox:
                    // BS_CHECKBOX, unlike the automatic style, does not flip its own tick: a click
                    // goes to the binding by way of Command, and the tick changes only when the
                    // program sets it. The radio buttons work the same way.
                    c = make(kButton, BS_CHECKBOX | WS_TABSTOP, 0, it.text, id);
                    break;
                case CtlKind::RadioButton:
                    c = make(kButton, BS_RADIOBUTTON | WS_TABSTOP, 0, it.text, id);
                    break;
                case CtlKind::Edit: {
                    bool ro = it.id == Ctl::EDenXmin || it.id == Ctl::EDenXmax || it.id == Ctl::EDenYmin ||
                              it.id == Ctl::EDenYmax;
                    c = make(kEdit, ES_AUTOHSCROLL | WS_TABSTOP | (ro ? ES_READONLY : 0), WS_EX_CLIENTEDGE, nullptr,
                             id);
                    InstallKeyFilter(c, info.filter);
                    break;
                }
                case CtlKind::SpinEdit:
                    c = make(kEdit, ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, nullptr, id);
                    InstallKeyFilter(c, info.filter);
                    // The up-down is made without a size, as UDS_ALIGNRIGHT fits it to the edit's
                    // right edge once UDM_SETBUDDY ties the two. UDS_SETBUDDYINT writes each step
                    // into the edit, which raises EN_CHANGE just like typing, and UDS_NOTHOUSANDS
                    // keeps 1000 from becoming 1,000.
                    ud = CreateWindowExW(0, UPDOWN_CLASSW, nullptr,
                                         WS_CHILD | WS_VISIBLE | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS |
                                             UDS_SETBUDDYINT,
                                         0, 0, 0, 0, page, nullptr, app.instance, nullptr);
                    SendMessageW(ud, UDM_SETBUDDY, WPARAM(c), 0);
                    SendMessageW(ud, UDM_SETRANGE32, WPARAM(info.minValue), LPARAM(info.maxValue));
                    break;
                case CtlKind::ComboBox: {
                    // A combo box's height includes its drop-down list, so the usual 22 pixels
                    // would leave no room for the items.
                    h = 200;
                    c = make(kCombo, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0, nullptr, id);
                    for (const std::string &s : ControlModel::ComboItems(it.id))
                        SendMessageW(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(W(s).data()));
                    break;
                }
                case CtlKind::ListBox:
                case CtlKind::FontList:
                    // LBS_HASSTRINGS makes the owner-drawn list keep the texts that DrawItem reads
                    // back with LB_GETTEXT. The item height is set by message afterwards, since
                    // PageProc does not pass on WM_MEASUREITEM.
                    c = make(kList,
                             LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL |
                                 WS_TABSTOP,
                             WS_EX_CLIENTEDGE, nullptr, id);
                    SendMessageW(c, LB_SETITEMHEIGHT, 0, info.kind == CtlKind::FontList ? 20 : 16);
                    break;
                case CtlKind::TrackBar:
                    c = make(TRACKBAR_CLASSW,
                             TBS_AUTOTICKS | WS_TABSTOP | (it.id == Ctl::TBphi ? TBS_VERT : TBS_HORZ), 0, nullptr, id);
                    SendMessageW(c, TBM_SETRANGEMIN, FALSE, info.minValue);
                    SendMessageW(c, TBM_SETRANGEMAX, FALSE, info.maxValue);
                    SendMessageW(c, TBM_SETTICFREQ, 5, 0);
                    break;
                case CtlKind::Shape:
                    c = make(kStatic, SS_OWNERDRAW, WS_EX_STATICEDGE, nullptr, id);
                    break;
                default:
                    break;
                }
                if (c)
                    app.binding.Bind(it.id, c, ud);
                break;
            }
            }
            if (c && it.hint) {
                WText ht = W(it.hint);
                TOOLINFOW ti = {};
                ti.cbSize = sizeof ti;
                // The control's own handle serves as the tool id, and TTF_SUBCLASS lets the
                // tooltip watch that window's mouse messages itself, so the message loop need not
                // relay them.
                ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
                ti.hwnd = page;
                ti.uId = UINT_PTR(c);
                ti.lpszText = ht.data();
                SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
            }
        }
    }
    // With the ids IDOK and IDCANCEL, Enter and Esc reach Command through IsDialogMessageW. Both
    // buttons are children of the dialog and not of a page, so they stay visible whichever tab is
    // chosen.
    HWND ok = CreateWindowExW(0, L"BUTTON", W("OK").data(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                              kPageW - 160, kPageH + 45, 80, 26, hwnd_, HMENU(IDOK), app.instance, nullptr);
    HWND cancel = CreateWindowExW(0, L"BUTTON", W("ｷｬﾝｾﾙ").data(), WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                                  kPageW - 70, kPageH + 45, 80, 26, hwnd_, HMENU(IDCANCEL), app.instance, nullptr);
    SendMessageW(ok, WM_SETFONT, WPARAM(gui), FALSE);
    SendMessageW(cancel, WM_SETFONT, WPARAM(gui), FALSE);
    // The pages lie over the tab control's display area.
    SetWindowPos(tab_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ShowPage(0);
}

// TCM_SETCURSEL sends no TCN_SELCHANGE, so a call from Handle does not come back here. The index
// is not checked: it must lie within kPages, because OkClick looks the page up by activePage_.
void TDlgconfig::ShowPage(int index)
{
    activePage_ = index;
    for (size_t i = 0; i < pages_.size(); ++i)
        ShowWindow(pages_[i], int(i) == index ? SW_SHOW : SW_HIDE);
    SendMessageW(tab_, TCM_SETCURSEL, WPARAM(index), 0);
}

// Returns once FormClose has cleared modal_. The owner is disabled meanwhile, which is what makes
// the dialog modal, and IsDialogMessageW sees each message first so that Tab, Enter and Esc work.
void TDlgconfig::ShowModal()
{
    FormShow();
    EnableWindow(owner_, FALSE);
    RECT o, d;
    GetWindowRect(owner_, &o);
    GetWindowRect(hwnd_, &d);
    SetWindowPos(hwnd_, nullptr, o.left + 20, o.top + 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ShowWindow(hwnd_, SW_SHOW);
    modal_ = true;
    MSG msg;
    while (modal_ && GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (IsDialogMessageW(hwnd_, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // A WM_QUIT that ended this loop is meant for the outer message loop too, so it is posted
    // again with its exit code.
    if (modal_ && msg.message == WM_QUIT)
        PostQuitMessage(int(msg.wParam));
    EnableWindow(owner_, TRUE);
    ShowWindow(hwnd_, SW_HIDE);
    SetActiveWindow(owner_);
}

// Lets a message loop other than ShowModal's serve the dialog's keys. While the dialog is not open
// the answer is false and the message is left to the caller.
bool TDlgconfig::IsDialogMessageFor(MSG *msg)
{
    return modal_ && IsWindowVisible(hwnd_) && IsDialogMessageW(hwnd_, msg);
}

// OkClick, the cancel button and WM_CLOSE all end here. An error from DialogClosed is shown but
// does not keep the dialog open, since clearing modal_ and hiding the window follow in either
// case.
void TDlgconfig::FormClose()
{
    // Every edit since the dialog opened is undone unless OK dropped the snapshot.
    try {
        App().settings.DialogClosed();
    } catch (const std::exception &e) {
        ShowError(hwnd_, e.what());
    }
    modal_ = false;
    ShowWindow(hwnd_, SW_HIDE);
}

void TDlgconfig::OkClick()
{
    MirelApp &app = App();
    // Has to come before FormClose: in the other order DialogClosed would still find the snapshot
    // and undo the edits just confirmed.
    app.settings.DialogOk();
    FormClose();
    // This runs inside ShowModal's loop, which enables the owner only after it has ended, so the
    // owner is enabled early for the question box and the redraw.
    EnableWindow(owner_, TRUE);
    // The question comes only when redrawing is enabled, a data file is loaded and the page last
    // shown is not TSIO. Declining skips the redraw and keeps the new settings.
    if (app.controls.RedrawEnabled() && app.data.fileName != text::kNoDataName &&
        kPages[size_t(activePage_)].sheet != Ctl::TSIO) {
        if (AskUser(owner_, text::kRedrawQuestion, Buttons::OkCancel) == Answer::Ok)
            app.form1->Guard([&] { app.form1->menredrawClick(); });
    }
}

// Shows no window itself: it rebuilds the sample font and marks the parts painted from the
// settings for repainting. ShowModal calls it on opening, and Command after the background and
// foreground colour boxes and after a new font.
void TDlgconfig::FormShow()
{
    UpdateSampleFont();
    if (labfont_)
        InvalidateRect(labfont_, nullptr, TRUE);
    if (image1_)
        InvalidateRect(image1_, nullptr, TRUE);
    for (Ctl id : {Ctl::EDenZmin, Ctl::EDenZmax, Ctl::EDenVMax})
        if (HWND w = App().binding.Window(id))
            InvalidateRect(w, nullptr, TRUE);
    HWND lb = App().binding.Window(Ctl::LBfont);
    if (lb)
        InvalidateRect(lb, nullptr, TRUE);
}

// The WM_DRAWITEM that follows runs PaintAngle, so this also refreshes the two angle edits. It
// does nothing before BuildPages has made the picture.
void TDlgconfig::RepaintAngle()
{
    if (pbangle_)
        InvalidateRect(pbangle_, nullptr, TRUE);
}

// The dialog owns sampleFont_, so the old font is freed before the new one is made. DrawItem
// selects it out again after painting, so it is in no DC at that time.
void TDlgconfig::UpdateSampleFont()
{
    if (sampleFont_)
        DeleteObject(sampleFont_);
    sampleFont_ = CreatePictureFont(App().controls.Labfont(), ScreenDpi());
}

LRESULT CALLBACK TDlgconfig::WndProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (!g_self)
        return DefWindowProcW(w, msg, wp, lp);
    return g_self->Handle(w, msg, wp, lp);
}

// Controls send their messages to their parent, the page, so without this forwarding the dialog
// would see none of them. The page's own handle goes along, so that what Handle does not treat
// reaches DefWindowProcW for the right window.
LRESULT CALLBACK TDlgconfig::PageProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_COMMAND:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_DRAWITEM:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORLISTBOX:
        if (g_self)
            return g_self->Handle(w, msg, wp, lp);
        break;
    }
    return DefWindowProcW(w, msg, wp, lp);
}

LRESULT TDlgconfig::Handle(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    MirelApp &app = App();
    switch (msg) {
    case WM_CLOSE:
        FormClose();
        return 0;
    case WM_NOTIFY: {
        NMHDR *nh = reinterpret_cast<NMHDR *>(lp);
        if (nh->hwndFrom == tab_ && nh->code == TCN_SELCHANGE)
            ShowPage(int(SendMessageW(tab_, TCM_GETCURSEL, 0, 0)));
        return 0;
    }
    case WM_COMMAND:
        Command(LOWORD(wp), HIWORD(wp), reinterpret_cast<HWND>(lp));
        return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
        // lp is the track bar or up-down that moved; it is 0 for a window's own scroll bar, where
        // there is no control to look up.
        if (lp)
            app.binding.Scrolled(reinterpret_cast<HWND>(lp));
        return 0;
    case WM_DRAWITEM:
        DrawItem(reinterpret_cast<DRAWITEMSTRUCT *>(lp));
        return TRUE;
    case WM_CTLCOLORSTATIC: {
        HWND c = reinterpret_cast<HWND>(lp);
        if (c == labfont_) {
            // The sample: background SPBGcolor, font colour SPFGcolor.
            HDC dc = HDC(wp);
            SetTextColor(dc, COLORREF(app.controls.Color(Ctl::SPFGcolor)));
            SetBkColor(dc, COLORREF(app.controls.Color(Ctl::SPBGcolor)));
            // Windows uses the returned brush after this call has ended, so it is kept in a member
            // and freed only when the next one replaces it.
            if (sampleBrush_)
                DeleteObject(sampleBrush_);
            sampleBrush_ = CreateSolidBrush(COLORREF(app.controls.Color(Ctl::SPBGcolor)));
            return LRESULT(sampleBrush_);
        }
        break;
    }
    }
    return DefWindowProcW(w, msg, wp, lp);
}

// OK and cancel are dealt with first. Other notifications are offered to the binding, which
// handles the controls tied to the model, and what it does not take goes on to the switch over the
// Extra ids. An exception from either step is shown in a box and the dialog stays open.
void TDlgconfig::Command(int id, int code, HWND from)
{
    MirelApp &app = App();
    ControlModel &m = app.controls;
    // A null from is an IDOK that no button window sent. With a button, the code is checked so
    // that its other notifications do not close the dialog.
    if (id == IDOK && (code == BN_CLICKED || !from)) {
        OkClick();
        return;
    }
    if (id == IDCANCEL) {
        FormClose();
        return;
    }
    if (!from)
        return;
    try {
        switch (code) {
        case EN_CHANGE:
            if (app.binding.EditChanged(from))
                return;
            break;
        case CBN_SELCHANGE:  // also LBN_SELCHANGE (both 1)
            if (app.binding.SelectionChanged(from))
                return;
            break;
        // A double click in the font list acts as the change button: the id is replaced, since the
        // list's own id would match no case below.
        case LBN_DBLCLK:
            if (app.binding.Find(from) == Ctl::LBfont)
                id = SpeedButton1;
            break;
        case BN_CLICKED:
            if (app.binding.Clicked(from))
                return;
            break;
        }
        // Text and selection changes the binding did not take end here; only a click or a double
        // click may reach the switch.
        if (code != BN_CLICKED && code != LBN_DBLCLK)
            return;
        int32_t colour = 0;
        switch (id) {
        case BTDefAngle:
            m.DefaultAngles();
            break;
        case CCBvector:
            // The colour buttons share one pattern: the box starts from the swatch's present
            // colour, and the model gets a new one only if the box was confirmed.
            colour = m.Color(Ctl::SPvectorcolor);
            if (PickColour(hwnd_, &colour))
                m.ChooseColor(ControlModel::ColorButton::CCBvector, colour);
            break;
        case CCBvectorhead:
            colour = m.Color(Ctl::SPvectorheadcolor);
            if (PickColour(hwnd_, &colour))
                m.ChooseColor(ControlModel::ColorButton::CCBvectorhead, colour);
            break;
        case CCBtoko:
            colour = m.Color(Ctl::SPtokocolor);
            if (PickColour(hwnd_, &colour))
                m.ChooseColor(ControlModel::ColorButton::CCBtoko, colour);
            break;
        case CCBback:
            colour = m.Color(Ctl::SPBGcolor);
            if (PickColour(hwnd_, &colour))
                m.ChooseColor(ControlModel::ColorButton::CCBback, colour);
            // The sample and the font list are painted in the background and foreground colours,
            // so a change of either has to repaint them.
            FormShow();
            break;
        case CCBfront:
            colour = m.Color(Ctl::SPFGcolor);
            if (PickColour(hwnd_, &colour))
                m.ChooseColor(ControlModel::ColorButton::CCBfront, colour);
            FormShow();
            break;
        case SpeedButton1: {
            if (m.ItemIndex(Ctl::LBfont) < 0)
                break;
            const FontSpec &cur = m.Labfont();
            LOGFONTW lf = {};
            HDC screen = GetDC(nullptr);
            // A negative height asks for the character height without the internal leading: 12
            // points at 96 dpi give -16.
            lf.lfHeight = -MulDiv(cur.size, GetDeviceCaps(screen, LOGPIXELSY), 72);
            ReleaseDC(nullptr, screen);
            // The style is a sum of bits: 1 bold, 2 italic, 4 underline, 8 strikeout, so 5 is bold
            // and underlined. The same bits are put together again after the dialog, where a
            // weight below 700 counts as not bold.
            lf.lfWeight = (cur.style & 1) ? FW_BOLD : FW_NORMAL;
            lf.lfItalic = (cur.style & 2) != 0;
            lf.lfUnderline = (cur.style & 4) != 0;
            lf.lfStrikeOut = (cur.style & 8) != 0;
            lf.lfCharSet = DEFAULT_CHARSET;
            WText face = W(cur.face);
            lstrcpynW(lf.lfFaceName, face.data(), LF_FACESIZE);
            CHOOSEFONTW cf = {};
            cf.lStructSize = sizeof cf;
            cf.hwndOwner = hwnd_;
            cf.lpLogFont = &lf;
            cf.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS;
            // Only sets the colour the dialog starts with. The one picked there is not read back,
            // as the foreground colour has its own button.
            cf.rgbColors = COLORREF(m.Color(Ctl::SPFGcolor));
            if (ChooseFontW(&cf)) {
                FontSpec spec;
                spec.face = U8(lf.lfFaceName);
                // iPointSize counts tenths of a point and the division drops the rest, so 105,
                // that is 10.5 points, is stored as 10.
                spec.size = cf.iPointSize / 10;
                spec.style = (lf.lfWeight >= FW_BOLD ? 1 : 0) | (lf.lfItalic ? 2 : 0) | (lf.lfUnderline ? 4 : 0) |
                             (lf.lfStrikeOut ? 8 : 0);
                m.ChooseFont(spec);
                FormShow();
            }
            break;
        }
        }
    } catch (const std::exception &e) {
        ShowError(hwnd_, e.what());
    }
}

// The pictures are known by their handles and come first. Anything else has to be bound to a Ctl,
// and Ctl::Count means that it is not. Objects selected into the DC are put back before the branch
// ends, so that they can be deleted.
void TDlgconfig::DrawItem(DRAWITEMSTRUCT *di)
{
    MirelApp &app = App();
    HDC dc = di->hDC;
    RECT rc = di->rcItem;
    if (di->hwndItem == pbangle_) {
        PaintAngle(dc, rc);
        return;
    }
    if (di->hwndItem == image1_) {
        PaintColourBar(dc, rc);
        return;
    }
    if (di->hwndItem == labfont_) {
        HBRUSH br = CreateSolidBrush(COLORREF(app.controls.Color(Ctl::SPBGcolor)));
        FillRect(dc, &rc, br);
        DeleteObject(br);
        HGDIOBJ old = sampleFont_ ? SelectObject(dc, sampleFont_) : nullptr;
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, COLORREF(app.controls.Color(Ctl::SPFGcolor)));
        WText t = W(text::kFontSample);
        DrawTextW(dc, t.data(), -1, &rc, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
        if (old)
            SelectObject(dc, old);
        return;
    }
    Ctl id = app.binding.Find(di->hwndItem);
    if (id == Ctl::Count)
        return;
    CtlKind kind = ControlModel::Info(id).kind;
    if (kind == CtlKind::Shape) {
        HBRUSH br = CreateSolidBrush(COLORREF(app.controls.Color(id)));
        FillRect(dc, &rc, br);
        DeleteObject(br);
        return;
    }
    // An empty list can send an item id of -1 to show the focus, and then there is no row to draw.
    if ((kind == CtlKind::ListBox || kind == CtlKind::FontList) && int(di->itemID) >= 0) {
        bool font = kind == CtlKind::FontList;
        bool selected = (di->itemState & ODS_SELECTED) != 0;
        COLORREF bg = selected ? GetSysColor(COLOR_HIGHLIGHT)
                               : font ? COLORREF(app.controls.Color(Ctl::SPBGcolor)) : GetSysColor(COLOR_WINDOW);
        HBRUSH br = CreateSolidBrush(bg);
        FillRect(dc, &rc, br);
        DeleteObject(br);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                  : font ? COLORREF(app.controls.Color(Ctl::SPFGcolor)) : GetSysColor(COLOR_WINDOWTEXT));
        // An error answer of -1 is raised to 0, and the extra element takes the NUL that
        // LB_GETTEXT adds.
        int len = int(SendMessageW(di->hwndItem, LB_GETTEXTLEN, di->itemID, 0));
        WText buf(size_t(std::max(len, 0)) + 1, 0);
        SendMessageW(di->hwndItem, LB_GETTEXT, di->itemID, reinterpret_cast<LPARAM>(buf.data()));
        std::vector<std::string> cols = SplitTabs(U8(buf.data()));
        // Column lines and text starts in pixels from the row's left edge; a text begins 2 or 4
        // pixels after its line. A row may have fewer than three fields, and fields past the third
        // are not drawn.
        const int sep[2] = {font ? 100 : 50, font ? 250 : 100};
        const int at[3] = {2, font ? 104 : 52, font ? 254 : 102};
        HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
        HGDIOBJ oldPen = SelectObject(dc, pen);
        for (int s : sep) {
            MoveToEx(dc, rc.left + s, rc.top, nullptr);
            LineTo(dc, rc.left + s, rc.bottom);
        }
        SelectObject(dc, oldPen);
        DeleteObject(pen);
        for (int k = 0; k < 3 && k < int(cols.size()); ++k) {
            WText t = W(cols[size_t(k)]);
            TextOutW(dc, rc.left + at[k], rc.top + 2, t.data(), lstrlenW(t.data()));
        }
        if (di->itemState & ODS_FOCUS)
            DrawFocusRect(dc, &rc);
    }
}

void TDlgconfig::PaintColourBar(HDC dc, const RECT &rc)
{
    MirelApp &app = App();
    Raster8 bar;
    try {
        // Draws from the current model, so edits show before they are confirmed. If it throws, the
        // area is just filled with the dialog's face colour, because an exception must not leave
        // the window procedure.
        DrawLegendBar(app.controls, app.bands, app.layout, &bar, 15, 130);
    } catch (const std::exception &) {
        FillRect(dc, &rc, GetSysColorBrush(COLOR_BTNFACE));
        return;
    }
    std::vector<uint8_t> dib = PackedDib8(bar);
    const BITMAPINFO *bi = reinterpret_cast<const BITMAPINFO *>(dib.data());
    // The pixels follow the 40-byte header and the 256 colours of 4 bytes each, so they start at
    // offset 1064.
    SetDIBitsToDevice(dc, rc.left, rc.top, DWORD(bar.width), DWORD(bar.height), 0, 0, 0, UINT(bar.height),
                      dib.data() + 40 + 1024, bi, DIB_RGB_COLORS);
}

// Sketches the view for the two track bar positions: an X arrow to the right, a Y arrow slanted by
// beta and flattened by phi, and a Z arrow upwards that neither angle changes, with a box 40
// pixels high along them. It also writes to the model at the end, so painting has a side effect.
void TDlgconfig::PaintAngle(HDC dc, const RECT &rc)
{
    MirelApp &app = App();
    ControlModel &m = app.controls;
    FillRect(dc, &rc, GetSysColorBrush(COLOR_BTNFACE));
    const int W_ = rc.right - rc.left, Hh = rc.bottom - rc.top;
    // For the 200 by 170 picture in kLand, c is 117, the box side d is 93 and the axis length q is
    // 103, so the X and Y arrows reach past the box.
    const int c = int(std::trunc(W_ / 1.707106777373095));
    const int d = c - 24, q = c - 14;
    const double phi = m.Position(Ctl::TBphi) * M_PI / 180.0;
    const double beta = m.Position(Ctl::TBeta) * M_PI / 180.0;
    const double tb = std::tan(beta), cp = std::cos(phi);
    // The x of the origin. A negative beta slants the Y arrow to the left, so the origin moves
    // right by as much: at -30 degrees tb * q is about -59.5, mm becomes 63 and the Y tip lands at
    // 63 - 59 = 4, still inside the picture.
    const int mm = beta > 0 ? 4 : 4 - int(std::trunc(tb * q));
    const int o = Hh - 6;
    // Draws one axis from the origin mm, o, where a negative dy points upwards. Note that
    // ArrowPoints takes dy before dx.
    auto arrow = [&](int dx, int dy) {
        ArrowShape a = ArrowPoints(mm, o, M_PI / 6, 5, dy, dx);
        if (!a.drawn)
            return;
        MoveToEx(dc, a.from.x, a.from.y, nullptr);
        LineTo(dc, a.end.x, a.end.y);
        if (a.head) {
            MoveToEx(dc, a.p1.x, a.p1.y, nullptr);
            LineTo(dc, a.end.x, a.end.y);
            LineTo(dc, a.p2.x, a.p2.y);
        }
    };
    HPEN wide = CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(dc, wide);
    arrow(0, -d);
    arrow(int(std::trunc(q * tb)), -int(std::trunc(q * cp)));
    arrow(q, 0);
    HPEN thin = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    // The thin pen goes in before the wide one is deleted, because a pen still selected into a DC
    // cannot be deleted.
    SelectObject(dc, thin);
    DeleteObject(wide);
    const int t = int(std::trunc(d * tb)), f = int(std::trunc(d * cp));
    // Base and lid are the same closed outline, five points with the first repeated, the lid 40
    // pixels higher. At phi 60 the depth f is 46 of the 93 pixels of d.
    for (int lift : {0, 40}) {
        POINT pts[5] = {{mm, o - lift}, {mm + d, o - lift}, {mm + d + t, o - f - lift}, {mm + t, o - f - lift},
                        {mm, o - lift}};
        Polyline(dc, pts, 5);
    }
    // Three uprights are enough, as the fourth would lie on the Z arrow.
    for (POINT p : {POINT{mm + d, o}, POINT{mm + d + t, o - f}, POINT{mm + t, o - f}}) {
        MoveToEx(dc, p.x, p.y, nullptr);
        LineTo(dc, p.x, p.y - 40);
    }
    SelectObject(dc, old);
    DeleteObject(thin);
    SetBkColor(dc, RGB(255, 255, 255));
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, OPAQUE);
    HFONT tiny = CreateFontW(-MulDiv(8, GetDeviceCaps(dc, LOGPIXELSY), 72), 0, 0, 0, FW_NORMAL, 0, 0, 0,
                              DEFAULT_CHARSET, 0, 0, NONANTIALIASED_QUALITY, 0, nullptr);
    HGDIOBJ oldFont = SelectObject(dc, tiny);
    const WCHAR Z[] = {'Z', 0}, Y[] = {'Y', 0}, X[] = {'X', 0};
    // Z and Y go 13 pixels above their arrow tips and 3 to the left, which roughly centres the
    // small letters.
    TextOutW(dc, mm - 3, o - d - 13, Z, 1);
    TextOutW(dc, mm + int(std::trunc(q * tb)) - 3, o - int(std::trunc(q * cp)) - 13, Y, 1);
    TextOutW(dc, c + mm - 12, Hh - 10, X, 1);
    SelectObject(dc, oldFont);
    DeleteObject(tiny);
    // The preview keeps the spin edits on the track bars' positions.
    m.SetText(Ctl::SEeta, std::to_string(m.Position(Ctl::TBeta)));
    m.SetText(Ctl::SEphi, std::to_string(m.Position(Ctl::TBphi)));
}

}  // namespace mirel
