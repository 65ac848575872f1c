#include "ImportFixture.h"
#include "core/prefs/Prefs.h"
#include "macro/lang/Macro.h"

#include "core/base/AppExit.h"
#include "core/base/File.h"
#include "core/feedback/MSG.h"
#include "io/text/ImportText.h"

#include <cstring>
#include <fstream>

// The recorders below capture nothing, so they find the running test's boxes through this pointer.
// It is valid only between SetUp and the end of TearDown.
static std::vector<ImportBox> *g_boxes;
// Not reset between tests, so each fake handle in the process is different (16, 32, 48 and so on)
// and none is null.
static int g_next_window = 1;

static int fake_create(Plan *p)
{
    p->window = reinterpret_cast<HWND>(static_cast<intptr_t>(g_next_window++ * 16));
    return 1;
}

static Plan *fake_open_note(Plan *source)
{
    Plan *p = plan_new(source);
    if (!p)
        return nullptr;
    p->kind = PK_NOTE;
    p->window = reinterpret_cast<HWND>(static_cast<intptr_t>(g_next_window++ * 16));
    return p;
}

// Drive Z: is the Unix root, as Wine maps it.
static int z_drive(const char *path, char *out, size_t size)
{
    // The checks stop at the first mismatch, so a path shorter than three characters is not read
    // past its end. Returning 0 leaves out untouched.
    if (!((path[0] == 'Z' || path[0] == 'z') && path[1] == ':' && path[2] == '\\'))
        return 0;
    size_t n = std::strlen(path + 2);
    // n leaves out the terminator: Z:\a\b becomes /a/b with n = 4 and needs 5 bytes. The loop runs
    // to i <= n to copy the terminator too.
    if (n + 1 > size)
        return 0;
    for (size_t i = 0; i <= n; ++i)
        out[i] = path[2 + i] == '\\' ? '/' : path[2 + i];
    return 1;
}

void ImportTest::SetUp()
{
    g_boxes = &boxes;
    // Comes before Sym_Init, which is handed a Z: path.
    FILE_SetPathConverter(z_drive);
    Prefs_Install(Macro_ExecText);   // preference files run through the interpreter
    ASSERT_EQ(0, Sym_Init("Z:\\prog"));
    PlanKindOps text = {nullptr, fake_create, nullptr, nullptr, nullptr};
    Plan_RegisterKind(PK_TEXT, &text);
    PlanKindOps note = {fake_open_note, fake_create, nullptr, nullptr, nullptr};
    Plan_RegisterKind(PK_NOTE, &note);
    PlanHost host = {};
    host.close_window = [](Plan *) {};
    Plan_SetHost(&host);
    MSG_SetCapture([](const char *caption, const char *text, unsigned) {
        g_boxes->push_back({caption, text});
        return 1;
    });
    ImportHost ih = {};
    ih.box = [](HWND, const char *text, const char *caption, unsigned) {
        g_boxes->push_back({caption, text});
        return 1;
    };
    ih.busy = [] { return 0; };
    IMP_SetHost(&ih);
    Sym_SetBool("user_interactive", false);
}

void ImportTest::TearDown()
{
    Sym_SetBool("user_interactive", false);
    // Plans are closed while their kinds and the host are still registered. g_boxes is cleared
    // last, once both recorders are gone.
    close_all_plans();
    Plan_SetHost(nullptr);
    Plan_RegisterKind(PK_TEXT, nullptr);
    Plan_RegisterKind(PK_NOTE, nullptr);
    MSG_SetCapture(nullptr);
    IMP_SetHost(nullptr);
    FILE_SetPathConverter(nullptr);
    App_RunExitHandlers();
    g_boxes = nullptr;
}

// The inverse of z_drive: /tmp/a becomes Z:\tmp\a.
static std::string windows_form(const std::string &unix_path)
{
    std::string p = "Z:" + unix_path;
    for (char &c : p)
        if (c == '/')
            c = '\\';
    return p;
}

std::string ImportTest::data_path(const std::string &name)
{
    return windows_form(std::string(VP_TEST_DATA) + "/" + name);
}

std::string ImportTest::write_temp(const std::string &name, const std::string &content)
{
    std::string dir = ::testing::TempDir();
    if (dir.empty() || dir.back() != '/')
        dir += '/';
    std::string unix_path = dir + name;
    // Binary mode keeps line ends exactly as the test wrote them. The unnamed stream is destroyed
    // at the end of the statement, so the file is closed before its path is handed out.
    std::ofstream(unix_path, std::ios::binary) << content;
    return windows_form(unix_path);
}

void ImportTest::set_layout(int type, int x, int y, int z, int skip)
{
    // With identification off, the type and sizes set here are the ones in force.
    Sym_SetBool("import_autoidentify", false);
    Sym_SetInt("import_filetype", type);
    Sym_SetInt("import_dimcolumns", x);
    Sym_SetInt("import_dimrows", y);
    Sym_SetInt("import_dimlayers", z);
    Sym_SetInt("import_skip", skip);
}

ImportRequest ImportTest::request(int type, int x, int y, int z, int skip)
{
    ImportRequest r;
    std::memset(&r, 0, sizeof r);
    r.file_type = static_cast<uint32_t>(type);
    r.x = x;
    r.y = y;
    r.z = z;
    r.skip = skip;
    r.delimiter = DELIM_TAB_SPACE;
    r.slices_wanted = 1;
    r.non_interactive = 1;
    return r;
}

ImportJob *ImportTest::read(const std::string &path, ImportRequest r, int *result)
{
    std::snprintf(r.path, sizeof r.path, "%s", path.c_str());
    ImportJob *job = IMP_NewJob();
    std::snprintf(job->path, sizeof job->path, "%s", path.c_str());
    job->file_type = r.file_type;
    if (r.file_type == IMP_TYPE_PLAIN_PNM) {
        job->text = IMP_ReadWholeText(&r);
        // r.length counts the terminating zero, the job's text_length does not.
        job->text_length = job->text ? r.length - 1 : 0;
        *result = IMP_ReadPlainPnm(job, &r);
    } else {
        *result = IMP_ReadTextKinds(job, &r);
    }
    // The job is handed back after a failed read as well, so the caller has to free it in either
    // case.
    return job;
}

Dataset *ImportTest::dataset(const char *name)
{
    Plan *p = find_text_window(name);
    return p ? p->dataset : nullptr;
}
