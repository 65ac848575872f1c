// The steps of one import: identification, records, 3-D, reading.
#include <cstdio>
#include <cstring>

#include "core/symbols/Sym.h"
#include "core/prefs/FilePath.h"
#include "io/import/Import.h"
#include "io/readers/Readers.h"
#include "io/text/ImportText.h"

static bool interactive(const ImportRequest *r) { return !r->non_interactive; }

// Returns 0 when the type is settled, 1 for text and 2 for binary data whose format is still a
// proposal, and -1 on failure. IMP_AutoIdentify hands a 1 or 2 to ask_format as its text flag. The
// format tests run in a fixed order and the first match wins, so the text test sees only files
// that all of them turned down.
int IMP_Identify(ImportJob *job, ImportRequest *r)
{
    job->file_type = r->file_type = IMP_TYPE_UNKNOWN;
    int vdata_only = 0;
    int found = 0;
    if (IMP_IsHdfFile(job->path, &vdata_only))
        found = vdata_only ? IMP_TYPE_HDF_VDATA : IMP_TYPE_HDF;
    else if (IMP_IsTiff(job->path))
        found = IMP_TYPE_TIFF;
    else if (IMP_IsDib(job->path))
        found = IMP_TYPE_DIB;
    else if (IMP_IsFits(job->path))
        found = IMP_TYPE_FITS;
    else if (IMP_IsPnm(job->path))
        found = IMP_TYPE_PNM;
    else if (IMP_IsGif(job->path))
        found = IMP_TYPE_GIF;
    else if (IMP_IsMatlab(job->path))
        found = IMP_TYPE_MATLAB;
    if (found) {
        job->file_type = r->file_type = static_cast<uint32_t>(found);
        return 0;
    }
    // What follows can only propose a format for the user to confirm, so an import without a user
    // stops here.
    if (!interactive(r)) {
        IMP_ErrorBox(job, "Unable to identify file format");
        return -1;
    }
    int result;
    if (IMP_IsText(job->path)) {
        // One pass over the file gives the estimate and the values the
        // reader takes next; a plain PNM is tested on its whole text.
        int scanned = job->text ? 0 : IMP_ScanTextFile(job, r);
        // A scan result of -1 ends the identification and 1 means that the request already holds
        // the estimate. Any other value, as well as a job that already had its text, goes on to
        // the tests on the whole text.
        if (scanned == -1)
            return -1;
        if (scanned == 1) {
            job->file_type = r->file_type;
            return r->file_type == IMP_TYPE_ASCII_SPECIAL ? 0 : 1;
        }
        if (!job->text) {
            job->text = IMP_ReadWholeText(r);
            if (!job->text)
                return -1;
            // The job's length is one less than the length in the request after the read;
            // IMP_ReadByType keeps the same rule.
            job->text_length = r->length - 1;
        }
        if (IMP_IsPlainPnm(job->text)) {
            r->file_type = IMP_TYPE_PLAIN_PNM;
            result = 0;
        } else {
            IMP_DimsFromName(r);
            IMP_EstimateText(r, job->text);
            result = r->file_type == IMP_TYPE_ASCII_SPECIAL ? 0 : 1;
        }
    } else {
        r->file_type = IMP_TYPE_BIN_MATRIX;
        result = 2;
    }
    job->file_type = r->file_type;
    return result;
}

int IMP_ScanRecords(ImportJob *job, ImportRequest *r)
{
    int result = 0;
    switch (r->file_type) {
    case IMP_TYPE_HDF:
    case IMP_TYPE_HDF2:
        result = IMP_ListHdf(job, r);
        break;
    case IMP_TYPE_MATLAB:
        result = IMP_ListMatlab(job, r);
        break;
    case IMP_TYPE_FITS:
        // FITS gets no record list here. Its dimensions are fetched only when slices are wanted,
        // in time for IMP_Find3D to look at z.
        r->records_found = 0;
        if (r->slices_wanted)
            result = IMP_FitsDims(job->path, r);
        break;
    default:
        r->records_found = 0;
        break;
    }
    if (result != 0)
        return IMP_Report(job, IMP_ERR_NODATA, job->path);
    return 0;
}

int IMP_SelectRecord(ImportJob *job, ImportRequest *r)
{
    if (!job || !job->records)
        return -1;
    // Record numbers count from 1, so 3 marks records[2], while 0 is refused. The number is held
    // against the table size as well as the count found. Flags of other records are not cleared.
    if (r->record >= 1 && r->record <= r->records_found && r->record <= IMP_RECORDS_MAX) {
        job->records[r->record - 1].selected = 1;
        return 0;
    }
    IMP_ErrorBox(job, "Invalid record number chosen");
    return -1;
}

int IMP_Find3D(ImportJob *job, ImportRequest *r)
{
    if (r->records_found > 0 && job && job->records) {
        int n = r->records_found < int(IMP_RECORDS_MAX) ? int(r->records_found) : int(IMP_RECORDS_MAX);
        for (int i = 0; i < n; ++i) {
            const ImportRecord &rec = job->records[i];
            // The first selected record with more than one layer supplies the dimensions of the
            // request; later ones are not looked at.
            if (rec.selected && rec.z > 1) {
                r->x = rec.x;
                r->y = rec.y;
                r->z = rec.z;
                r->is_3d = 1;
                return 0;
            }
        }
        r->is_3d = 0;
        return 0;
    }
    // Without a record table z alone decides: 1 is flat, 2 or more is 3-D.
    r->is_3d = r->z > 1;
    return 0;
}

int IMP_ReadByType(ImportJob *job, ImportRequest *r)
{
    switch (r->file_type) {
    case IMP_TYPE_TEXT_MATRIX:
    case IMP_TYPE_ASCII_SPECIAL:
    case IMP_TYPE_TEXT_SCALED:
    case IMP_TYPE_TEXT_COLUMNS:
        return IMP_ReadTextKinds(job, r);
    case IMP_TYPE_PLAIN_PNM:
        // The text can be missing here when the type came with the request and identification was
        // skipped.
        if (!job->text) {
            job->text = IMP_ReadWholeText(r);
            if (job->text)
                job->text_length = r->length - 1;
        }
        return IMP_ReadPlainPnm(job, r);
    case IMP_TYPE_HDF:
    case IMP_TYPE_HDF2:
        return IMP_ReadHdf(job, r);
    case IMP_TYPE_HDF_VDATA:
        return IMP_ReadHdfVdata(job, r);
    case IMP_TYPE_TIFF:
        return IMP_ReadTiff(job, r);
    case IMP_TYPE_FITS:
        return IMP_ReadFits(job, r);
    case IMP_TYPE_BIN_MATRIX:
    case IMP_TYPE_BIN_COLUMNS:
        return IMP_ReadBinary(job, r);
    case IMP_TYPE_PNM:
        return IMP_ReadPnm(job, r);
    case IMP_TYPE_MATLAB:
        return IMP_ReadMatlab(job, r);
    case IMP_TYPE_XWD:
        return IMP_ReadXwd(job, r);
    case IMP_TYPE_GIF:
        return IMP_ReadGif(job, r);
    case IMP_TYPE_DIB:
        return IMP_ReadDib(job, r);
    default:
        return -1;   // an unknown type has no reader
    }
}

int IMP_AutoIdentify(const char *path)
{
    ImportRequest request;
    std::memset(&request, 0, sizeof request);
    request.delimiter = DELIM_TAB_SPACE;
    request.slices_wanted = 1;
    const ImportHost *host = IMP_Host();
    request.owner = host->frame ? host->frame() : nullptr;
    // The preferences follow the defaults so that they can replace them, and interactive() is
    // asked only afterwards. An interactive import then clears the record, 3-D and slice settings,
    // which its own steps fill in.
    Prefs_ApplyImport(&request);
    if (interactive(&request)) {
        request.record = 0;
        request.is_3d = 0;
        request.slices[0] = 0;
    }
    // A path exactly as long as the field is refused too, because the ending zero needs a byte;
    // snprintf would otherwise cut the path without notice.
    if (!path || std::strlen(path) >= sizeof request.path) {
        IMP_OpenErrorBox(&request, "The specified filename is not valid.");
        return -1;
    }
    std::snprintf(request.path, sizeof request.path, "%s", path);
    ImportJob *job = IMP_OpenJob(&request);
    if (!job)
        return -1;

    // From here on the asking and reading steps run only while result is 0, so a failure of -1 or
    // a cancel of -2 falls through to IMP_FreeJob, which releases the job on both good and bad
    // outcomes.
    int result = 0;
    if (interactive(&request) || Sym_GetBool("import_autoidentify")) {
        result = IMP_Identify(job, &request);
        // Without an ask_format hook the proposed format is taken as it is.
        if (result == 1 || result == 2)
            result = host->ask_format ? host->ask_format(job, &request, result) : 0;
    } else {
        job->file_type = request.file_type;
    }
    if (result == 0)
        result = IMP_ScanRecords(job, &request);
    if (result == 0 && interactive(&request) && host->ask_type) {
        switch (request.file_type) {
        case IMP_TYPE_BIN_MATRIX:
        case IMP_TYPE_BIN_COLUMNS:
        case IMP_TYPE_TEXT_MATRIX:
        case IMP_TYPE_TEXT_COLUMNS:
            result = host->ask_type(job, &request);
            break;
        default:
            break;
        }
    }
    if (result == 0) {
        // One record is selected without a question. With several, a non-interactive import takes
        // the number in the request, while an interactive one asks for HDF and MATLAB files.
        if (request.records_found < 2) {
            request.record = 1;
            if (request.records_found == 1)
                result = IMP_SelectRecord(job, &request);
        } else if (!interactive(&request)) {
            result = IMP_SelectRecord(job, &request);
        } else if ((request.file_type == IMP_TYPE_HDF || request.file_type == IMP_TYPE_MATLAB) &&
                   host->ask_records) {
            result = host->ask_records(job, &request);
        }
    }
    IMP_Find3D(job, &request);
    if (result == 0 && request.is_3d && request.slices_wanted && interactive(&request) && host->ask_slices)
        result = host->ask_slices(job, &request);
    if (result == 0) {
        job->file_type = request.file_type;
        result = IMP_ReadByType(job, &request);
        if (result == 0) {
            // What the reader left in the job decides the next step: arrays become datasets and
            // columns go to the grid_columns hook. A reader that returned 0 but left neither
            // counts as a failure.
            if (job->array)
                result = IMP_ArraysToDatasets(job, &request);
            else if (job->column)
                result = host->grid_columns ? host->grid_columns(job, &request) : -1;
            else
                result = -1;
        }
    }
    IMP_FreeJob(job);
    return result;
}

int IMP_OpenFile(const char *path, int (*open_own)(const char *path))
{
    const ImportHost *host = IMP_Host();
    HWND frame = host->frame ? host->frame() : nullptr;
    const char *base = IMP_BaseName(path);
    auto box = [&](const char *text) {
        if (host->box)
            host->box(frame, text, "Veltrix", IMP_MB_ICONERROR);
        else
            std::fprintf(stderr, "Veltrix: %s\n", text);
    };
    if (!base || !*base) {
        box("The filename specified is invalid");
        return -1;
    }
    // Only -1, which also stands for a missing open_own, leads to the import. Another status, such
    // as 0 for an opened project, is returned as it is.
    int own = open_own ? open_own(path) : -1;
    int result = own;
    if (own == -1)
        result = IMP_AutoIdentify(path);
    if (own == -1 && result == -1) {
        box("Unable to import file");
        return -1;
    }
    // A cancelled import, -2, gets here too, so currentfile then names the file whose import was
    // cancelled.
    Sym_SetString("currentfile", path);
    return result;
}
