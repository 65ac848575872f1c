// vp_macrorun: a developer's tool that runs macro files natively.
//
//   vp_macrorun [-D name=value] [-m name=file] [-p name] [-d] file...
//
// Each file runs in turn through Macro_ExecText against the portable core
// with the in-memory host: notebook lines ("print: ..."), boxes ("syntax:
// ...", "runtime: ...", "system: ...") and beeps go to standard output as
// they happen. -D assigns a variable first, -m stores the text of a file as
// a stored macro, -p prints a variable after the run, -d every variable.
// The last line is "status N"; the exit code is 0 when every file ran
// cleanly, 1 otherwise, 2 for a usage error.
#include "core/base/AppExit.h"
#include "core/prefs/Prefs.h"
#include "core/symbols/Sym.h"
#include "macro/lang/Macro.h"
#include "macro/host/MacroMemHost.h"
#include "macro/numerics/NumWorkers.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

static bool read_file(const char *path, std::string *out)
{
    FILE *f = std::fopen(path, "rb");
    if (!f)
        return false;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        out->append(buf, n);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

static int usage()
{
    std::fprintf(stderr, "usage: vp_macrorun [-D name=value] [-m name=file] [-p name] [-d] file...\n");
    return 2;
}

int main(int argc, char **argv)
{
    Prefs_Install(Macro_ExecText);   // preference files run through the interpreter
    if (Sym_Init(".") != 0) {
        std::fprintf(stderr, "vp_macrorun: cannot make the symbol table\n");
        return 1;
    }
    MemHost_Install();
    MemHost_SetEcho(stdout);
    Numerics_Register();

    std::vector<const char *> files, shown;
    bool dump = false;
    for (int i = 1; i < argc; ++i) {
        const char *a = argv[i];
        if ((!std::strcmp(a, "-D") || !std::strcmp(a, "-m") || !std::strcmp(a, "-p")) && i + 1 < argc) {
            const char *arg = argv[++i];
            if (a[1] == 'p') {
                shown.push_back(arg);
                continue;
            }
            const char *eq = std::strchr(arg, '=');
            if (!eq)
                return usage();
            const std::string name(arg, eq);
            if (a[1] == 'D') {
                Sym_SetString(name.c_str(), eq + 1);
            } else {
                std::string text;
                if (!read_file(eq + 1, &text)) {
                    std::fprintf(stderr, "vp_macrorun: cannot read %s\n", eq + 1);
                    return 1;
                }
                MemHost_SetMacro(name.c_str(), text.c_str());
            }
        } else if (!std::strcmp(a, "-d")) {
            dump = true;
        } else if (a[0] == '-') {
            return usage();
        } else {
            files.push_back(a);
        }
    }
    if (files.empty())
        return usage();

    int status = 0;
    for (const char *path : files) {
        std::string text;
        if (!read_file(path, &text)) {
            std::fprintf(stderr, "vp_macrorun: cannot read %s\n", path);
            status = -109;
            break;
        }
        status = Macro_ExecBuffer(text.data(), text.size());
        if (status != 0)
            break;
    }
    for (const char *name : shown) {
        const char *v = Sym_GetString(name);
        std::printf("%s = %s\n", name, v ? v : "(undefined)");
    }
    if (dump) {
        SymbolTable *t = Sym_ProgramTable();
        for (int i = 0; i < t->count; ++i)
            std::printf("%s = %s\n", t->names[i], t->values[i]);
    }
    std::printf("status %d\n", status);
    MemHost_Clear();
    App_RunExitHandlers();
    return status == 0 ? 0 : 1;
}
