// Outside input of the writers: overlay elements from project files and
// header/footer texts from the print settings.
#include <cstdint>
#include <cstring>
#include <string>

#include "io/export/ExpOverlay.h"
#include "io/print/PrintHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    int32_t mm, xe, ye;
    size_t at, n;
    if (OVL_Parse(data, size, &mm, &xe, &ye, &at, &n) == 0 && (at + n != size || at > size))
        __builtin_trap();
    std::string text(reinterpret_cast<const char *>(data), size);
    PrintHeaderContext c{};
    c.name = "waves";
    c.title = text.c_str();   // a title that itself holds codes is copied, not expanded
    c.date.tm_mon = data && size ? data[0] : 0;
    char out[PRINT_HEADER_MAX + 1];
    PRINT_ExpandHeaderText(&c, text.c_str(), out);
    if (std::strlen(out) > PRINT_HEADER_MAX)
        __builtin_trap();
    return 0;
}
