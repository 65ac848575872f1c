// Status: the error codes of surge with their fixed texts, and the error
// record every reader and writer fills when it stops the run.
//
// A routine that fails returns false and fills a SurgeError; the main
// program prints Status_Message() on standard error and exits with status 1.
#pragma once

#include <string>

enum SurgeStatus {
    SURGE_OK = 0,
    SURGE_ERR_OPEN,      // input file missing or unreadable
    SURGE_ERR_EOF,       // file ends before the values it must hold
    SURGE_ERR_NUMBER,    // a value that is not a number of the expected kind
    SURGE_ERR_CODE,      // a map.dat character that is not a digit or blank
    SURGE_ERR_GRID,      // NY or NX outside the fixed grids
    SURGE_ERR_SPACING,   // DT, DY or DX not positive
    SURGE_ERR_INTERVAL,  // ICC or ICD below 1
    SURGE_ERR_NOTRACK,   // no track point read
    SURGE_ERR_TRK0,      // track interval not positive
    SURGE_ERR_FOLDER,    // the snapshot folder does not exist
    SURGE_ERR_WRITE,     // a result file cannot be created or written
    SURGE_ERR_MEMORY,    // the grids cannot be allocated
    SURGE_ERR_PRESSURE,  // a central pressure that gives no radius of maximum wind
    SURGE_ERR_RANGE,     // an input value outside the range the model takes
    SURGE_ERR_THREADS,   // SURGE_THREADS is not a usable thread count
    SURGE_ERR_SNAPSHOTS, // more snapshots than the names e001..e999
    SURGE_ERR_LEVEL,     // a level became NaN or left +-1000 m during the run
    SURGE_STATUS_COUNT
};

struct SurgeError {
    SurgeStatus code = SURGE_OK;
    std::string file;    // file the fault concerns ("" when none)
    long line = 0;       // 1-based line of that file, 0 when not tied to a line
    std::string detail;  // the offending value or item, may be empty
};

// Fixed text of a status code; never null.
const char* Status_Text(SurgeStatus code);

// Fills *err and returns false, so a failing routine can end with
// "return Status_Fail(...)". err may be null (the failure is then only returned).
bool Status_Fail(SurgeError* err, SurgeStatus code, const std::string& file, long line,
                 const std::string& detail);

// One-line message: "surge: <file>, line <n>: <text>: <detail>" (parts left
// out when empty). Never empty for a failure.
std::string Status_Message(const SurgeError& err);
