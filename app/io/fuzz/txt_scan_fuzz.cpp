// The text scanners and the dimensions in a file name.
#include <cstdlib>
#include <cstring>

#include "FuzzText.h"
#include "io/text/Txt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    int len = 0;
    char *text = TXT_FromBytes(data, size, &len);
    if (!text)
        return 0;
    const char *p = text;
    float v;
    while (TXT_ScanFloat(&p, &v, 1) != -1)
        if (*p) ++p;
    p = text;
    int n;
    for (;;) {
        int r = TXT_ScanInt(&p, &n, 1);
        if (r == -1) break;
        if (r == 0) ++p;
    }
    for (const char *line = text; *line; line = TXT_NextLine(line)) {
        TXT_NumbersOnLine(line);
        for (int kind = 0; kind < 8; ++kind)
            TXT_CountFields(line, kind, kind & 1);
    }
    TXT_CountLines(text);
    TXT_CountInts(text);
    TXT_IntInList(text, 3);
    TXT_ParseDecimal(text);
    TXT_CountQuoted(text);
    ImportRequest r;
    std::memset(&r, 0, sizeof r);
    std::strncpy(r.path, text, sizeof r.path - 1);
    IMP_DimsFromName(&r);
    std::free(text);
    return 0;
}
