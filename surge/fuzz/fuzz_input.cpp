// Fuzz entry for the input readers of surge. The first byte picks the
// reader (card, map, depth or track); the rest is the file's text. Map and
// depth files are read on a fixed 7 x 9 grid, the track on a 20 x 30 grid.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "core/Input.h"
#include "core/Model.h"
#include "core/Rec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static SurgeState* s = Model_Create();   // reused: the readers fill what they read
    if (!s)
        return 0;
    s->set = SurgeSettings();
    s->set.HMIN = 1.0f;
    s->set.NY = 7;
    s->set.NX = 9;
    s->set.DX = s->set.DY = 500;
    s->set.DSCALE = 1;
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    RecText t;
    SurgeError err;
    switch (data[0] % 4) {
    case 0:
        Rec_FromString(SURGE_CARD_FILE, text, &t);
        CREAD_Text(s, &t, nullptr, &err);
        break;
    case 1:
        Rec_FromString(SURGE_MAP_FILE, text, &t);
        MPREAD_Text(s, &t, &err);
        break;
    case 2:
        Rec_FromString(SURGE_DEP_FILE, text, &t);
        DPREAD_Text(s, &t, &err);
        break;
    default:
        s->set.NY = 20;
        s->set.NX = 30;
        Rec_FromString(SURGE_TRACK_FILE, text, &t);
        TRREAD_Text(s, &t, nullptr, &err);
        break;
    }
    return 0;
}
