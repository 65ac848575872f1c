// PrintHeader: the &-codes of page headers and footers.
//
// Codes: && an ampersand; &C/&c columns and &R/&r rows of the dataset;
// &N/&n its name, &X/&x and &Y/&y its axis names; &W/&w the window title;
// &D the date as "05 Mar 1998", &d as "Mar 05 1998"; &P the page total and
// &p the current page (case matters for these two). Any other '&' pair is
// kept as it stands, and a final '&' stays.
#pragma once
#include <ctime>

enum { PRINT_HEADER_MAX = 511 };   // characters an expanded text keeps

// What the codes are replaced by.
struct PrintHeaderContext {
    int ncols, nrows;        // of the window's dataset
    const char *name;        // dataset name (null: empty)
    const char *xname;       // axis names (null: empty)
    const char *yname;
    const char *title;       // window title (null: empty)
    int page, page_total;    // current page (1-based) and pages of the job
    struct tm date;          // the local date
};

// Expands text into out (at least PRINT_HEADER_MAX + 1 bytes); longer
// results are cut at PRINT_HEADER_MAX characters. Returns out.
char *PRINT_ExpandHeaderText(const PrintHeaderContext *ctx, const char *text, char *out);
