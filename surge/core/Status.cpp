/*
 * Turns a failure into a filled error record and the record into one printable line, with the
 * texts looked up by status code.
 */
#include "core/Status.h"

// The texts, in the order of SurgeStatus.
static const char* const kStatusText[SURGE_STATUS_COUNT] = {
    "no error",
    "cannot open file",
    "premature end of file",
    "unreadable number",
    "unreadable cell code",
    "value outside the fixed grid",
    "time step and grid spacings must be positive",
    "output interval must be at least 1",
    "no track points",
    "track interval must be positive",
    "folder not found",
    "cannot write file",
    "out of memory",
    "central pressure too low for the wind model",
    "value outside the range the model takes",
    "the thread count must be a whole number from 1 to 256",
    "too many snapshots",
    "the water level left the range of the model",
};

const char* Status_Text(SurgeStatus code)
{
    if (code < 0 || code >= SURGE_STATUS_COUNT)
        return "unknown error";
    // The code is the index, so a new status needs its text at the same position in the table.
    return kStatusText[code];
}

bool Status_Fail(SurgeError* err, SurgeStatus code, const std::string& file, long line,
                 const std::string& detail)
{
    if (err) {
        // All four fields are overwritten, so nothing of an earlier error remains in the record.
        err->code = code;
        err->file = file;
        err->line = line;
        err->detail = detail;
    }
    return false;
}

std::string Status_Message(const SurgeError& err)
{
    std::string m = "surge: ";
    if (!err.file.empty()) {
        m += err.file;
        if (err.line > 0)
            m += ", line " + std::to_string(err.line);
        m += ": ";
    }
    m += Status_Text(err.code);
    if (!err.detail.empty())
        m += ": " + err.detail;
    return m;
}
