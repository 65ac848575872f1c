// PrintHeader: expansion of the header and footer codes.
#include "io/print/PrintHeader.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

const char *const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Built field by field: the C library's date text pads the day with a blank.
std::string date_text(const struct tm &d, bool day_first)
{
    // A month outside 0 to 11 is printed as Jan, so the table is never indexed past its ends.
    int mon = d.tm_mon >= 0 && d.tm_mon < 12 ? d.tm_mon : 0;
    char buf[40];
    if (day_first)
        std::snprintf(buf, sizeof buf, "%02d %s %04d", d.tm_mday, kMonths[mon], d.tm_year + 1900);
    else
        std::snprintf(buf, sizeof buf, "%s %02d %04d", kMonths[mon], d.tm_mday, d.tm_year + 1900);
    return buf;
}

std::string number(int v) { return std::to_string(v); }
std::string text_or_empty(const char *s) { return s ? s : ""; }

}  // namespace

char *PRINT_ExpandHeaderText(const PrintHeaderContext *ctx, const char *text, char *out)
{
    std::string r;
    for (const char *p = text ? text : ""; *p; ++p) {
        // A '&' in last place is copied like a plain character, so the ++p below cannot step onto
        // the terminator and let the loop run past it.
        if (*p != '&' || p[1] == '\0') {
            r += *p;
            continue;
        }
        char c = *++p;
        switch (c) {
        case '&': r += '&'; break;
        case 'C': case 'c': r += number(ctx->ncols); break;
        case 'R': case 'r': r += number(ctx->nrows); break;
        case 'N': case 'n': r += text_or_empty(ctx->name); break;
        case 'X': case 'x': r += text_or_empty(ctx->xname); break;
        case 'Y': case 'y': r += text_or_empty(ctx->yname); break;
        case 'W': case 'w': r += text_or_empty(ctx->title); break;
        case 'D': r += date_text(ctx->date, true); break;
        case 'd': r += date_text(ctx->date, false); break;
        case 'P': r += number(ctx->page_total); break;
        case 'p': r += number(ctx->page); break;
        // An unknown pair goes back in with its '&', so "&z" comes out as "&z".
        default: r += '&'; r += c; break;
        }
        // The size is tested after a whole code has been added, so it can overshoot: 505
        // characters and a 20 character name make 525, which the resize below cuts to 511.
        if (r.size() >= PRINT_HEADER_MAX)
            break;
    }
    if (r.size() > PRINT_HEADER_MAX)
        r.resize(PRINT_HEADER_MAX);
    // At most 511 characters are copied, which leaves the last of the 512 bytes for the
    // terminator.
    std::memcpy(out, r.data(), r.size());
    out[r.size()] = '\0';
    return out;
}
