// vp_maclib: puts macros into a velplot3 macro library for whole-program
// tests, and lists what one holds.
//   vp_maclib store <library file> <name> <text>   (\n in text: a line end)
//   vp_maclib storefile <library file> <name> <text file>  (its lines, CR LF ended)
//   vp_maclib list <library file>                   (one name per line)
//   vp_maclib text <library file> <name>            (the stored bytes)
// Paths are native; exit code 0 on success.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "macro/library/MacLib.h"

int main(int argc, char **argv)
{
    if (argc >= 5 && !std::strcmp(argv[1], "store")) {
        std::string text;
        for (const char *p = argv[4]; *p; ++p) {
            if (p[0] == '\\' && p[1] == 'n') {
                text += "\r\n";
                ++p;
            } else {
                text += *p;
            }
        }
        return MacLib_Store(argv[3], text.c_str(), static_cast<int>(text.size()), argv[2]) > 0 ? 0 : 1;
    }
    if (argc >= 5 && !std::strcmp(argv[1], "storefile")) {
        FILE *f = std::fopen(argv[4], "rb");
        if (!f)
            return 1;
        std::string text;
        for (int c; (c = std::fgetc(f)) != EOF;) {
            if (c == '\r')
                continue;
            text += c == '\n' ? "\r\n" : std::string(1, char(c));
        }
        std::fclose(f);
        return MacLib_Store(argv[3], text.c_str(), static_cast<int>(text.size()), argv[2]) > 0 ? 0 : 1;
    }
    if (argc >= 3 && !std::strcmp(argv[1], "list")) {
        MacroDirectory *d = MacLib_Directory(argv[2]);
        if (!d)
            return 1;
        for (int i = 0; i < d->count; ++i)
            if (d->object_tags[i] == MACLIB_TAG_TEXT)
                std::printf("%s\n", d->texts[i]);
        MacLib_FreeDirectory(d);
        return 0;
    }
    if (argc >= 4 && !std::strcmp(argv[1], "text")) {
        int len = 0;
        char *text = MacLib_ReadText(argv[3], argv[2], &len);
        if (!text)
            return 1;
        std::fwrite(text, 1, static_cast<size_t>(len), stdout);
        std::free(text);
        return 0;
    }
    std::fprintf(stderr, "usage: vp_maclib store|storefile|list|text <library> [name] [text]\n");
    return 2;
}
