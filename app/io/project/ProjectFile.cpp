// ProjectFile: the project-file writer.
#include "io/project/ProjectFile.h"

#include <cstdarg>
#include <cstdio>
#include <cerrno>
#include <cstring>

#include <hdf.h>
#include <mfhdf.h>

#include "core/base/Fmt.h"
#include "core/base/HdfCheck.h"
#include "core/base/Num.h"
#include "core/base/Replace.h"
#include "core/model/Dataset.h"
#include "core/base/Isolate.h"
#include "io/export/ExpOverlay.h"
#include "io/export/ExpRaster.h"

namespace {

enum { TAG_OVERLAY = 802, TAG_STARTUP = 8000, TAG_MACRO = 8005, TAG_NOTES = 700 };

std::string fmt(const char *format, ...) __attribute__((format(printf, 1, 2)));
// Formats into a fixed buffer, so at most 1023 bytes come back.
std::string fmt(const char *format, ...)
{
    char buf[1024];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    return buf;
}

// A text quoted for a macro line: '\' and '"' escaped, line breaks as blanks.
std::string quoted(const std::string &s)
{
    std::string q = "\"";
    for (char c : s) {
        if (c == '\\' || c == '"')
            q += '\\';
        // The text a"b\c becomes "a\"b\\c" with its outer quotes; a CR LF pair becomes two blanks.
        q += (c == '\n' || c == '\r') ? ' ' : c;
    }
    return q + "\"";
}

// The backup name: the file name cut at its first '.', then ".BAK".
std::string backup_of(const std::string &path)
{
    size_t slash = path.find_last_of("/\\");
    size_t name = slash == std::string::npos ? 0 : slash + 1;
    // The search starts at the file name, so dots in directory names do not count: /a.b/run.v2.hdf
    // gives /a.b/run.BAK.
    size_t dot = path.find('.', name);
    return path.substr(0, dot == std::string::npos ? path.size() : dot) + ".BAK";
}

// A safe printf format for the HDF strings (the reader validates them too).
std::string safe_format(const char *format)
{
    char out[FMT_TEXT_MAX];
    FMT_SpecToPrintf(format, out, sizeof out, format);
    // A result that is not a plain float conversion is replaced by %6.1f, so the file gets a
    // usable format whatever the dataset holds.
    return format_is_float_conversion(out) ? out : "%6.1f";
}

// Writes a plain element with a new reference. The reference, or -1.
int put_element(const char *path, int tag, const void *data, size_t size)
{
    // HDF4 lengths are signed 32-bit, so a larger size would turn negative in the cast below.
    if (size > 0x7FFFFFFF)
        return -1;
    int32 fid = Hopen(path, DFACC_RDWR, 0);
    if (fid == FAIL)
        return -1;
    uint16 ref = Hnewref(fid);
    int result = -1;
    if (ref != 0 && Hputelement(fid, static_cast<uint16>(tag), ref, static_cast<const uint8 *>(data),
                                static_cast<int32>(size)) != FAIL)
        result = ref;
    // A failed close also fails the element, even though the reference was already assigned.
    if (Hclose(fid) == FAIL)
        result = -1;
    return result;
}

int write_elements(ProjectContent *c, const char *path, const char *shown, std::string *error)
{
    const Dataset *ds = c->dataset;
    // The dataset has to come first: PROJ_Write removes the temporary name, so this call creates
    // the file that put_element then opens for update. Its reference is also needed by the startup
    // record and the notes.
    int dsref = PROJ_PutDataset(ds, path);
    if (dsref < 0) {
        *error = "the data set could not be written";
        return -1;
    }
    for (ProjectWindow &w : c->windows)
        for (ProjectOverlay &o : w.overlays) {
            std::vector<uint8_t> rec = OVL_Record(o.mapping, o.xext, o.yext, o.wmf.data(), o.wmf.size());
            o.reference = put_element(path, TAG_OVERLAY, rec.data(), rec.size());
            if (o.reference < 0) {
                *error = "an overlay of " + w.name + " could not be written";
                return -1;
            }
        }
    for (ProjectWindow &w : c->windows) {
        // Cleared first, so that a reference left from an earlier save cannot reach the startup
        // record when no palette is written this time.
        w.palette_reference = 0;
        // A width of 0 means the window has no picture. Otherwise DFR8addimage reads width *
        // height bytes, so a 640 x 480 picture must bring 307200 pixels, and the palette 256
        // entries of 3 bytes.
        if (w.width > 0 && (w.pixels.size() != static_cast<size_t>(w.width) * w.height || w.rgb.size() != 768)) {
            *error = "the picture of " + w.name + " is incomplete";
            return -1;
        }
        if (w.width > 0) {
            uint8 pal[768];
            std::memcpy(pal, w.rgb.data(), sizeof pal);
            DFR8restart();
            int ok = DFR8setpalette(pal) != FAIL && DFR8addimage(path, w.pixels.data(), w.width, w.height, DFTAG_RLE) != FAIL;
            // The palette is library-wide state; unsetting it keeps it from being attached to a
            // later image. The result is tested only after this, so the failure path resets it
            // too.
            DFR8setpalette(nullptr);
            DFR8restart();
            if (!ok) {
                *error = "Veltrix HDF image append failed";
                return -1;
            }
        }
        if (!w.user_table.empty() && w.user_rgb.size() == 768) {
            uint8 pal[768];
            std::memcpy(pal, w.user_rgb.data(), sizeof pal);
            DFPrestart();
            if (DFPaddpal(path, pal) == FAIL) {
                *error = "the colour table of " + w.name + " could not be written";
                return -1;
            }
            // Asked for straight after the add, while this palette is still the last one the
            // library handled.
            w.palette_reference = DFPlastref();
            DFPrestart();
        }
        int mref = put_element(path, TAG_MACRO, w.macro.data(), w.macro.size());
        // The startup record finds the macro by this label, so the text must match the one
        // PROJ_StartupRecord builds for exechdfmacro.
        std::string label = w.name + ".macro";
        if (mref < 0 || DFANputlabel(path, TAG_MACRO, static_cast<uint16>(mref), const_cast<char *>(label.c_str())) == FAIL) {
            *error = "the settings macro of " + w.name + " could not be written";
            return -1;
        }
    }
    std::vector<int> partner_refs;
    for (ProjectWindow &w : c->windows) {
        int ref = 0;
        // A partner that is the saved dataset itself is already in the file and is not written
        // again. The 0 pushed for it keeps partner_refs in step with the windows.
        if (w.partner && w.partner != ds) {
            ref = PROJ_PutDataset(w.partner, path);
            if (ref < 0) {
                *error = "the partner dataset of " + w.name + " could not be written";
                return -1;
            }
        }
        partner_refs.push_back(ref);
    }
    // Written after the windows and partners because its lines quote the references they were
    // given.
    std::string record = PROJ_StartupRecord(c, shown, dsref, partner_refs);
    if (put_element(path, TAG_STARTUP, record.data(), record.size()) < 0) {
        *error = "the startup record could not be written";
        return -1;
    }
    if (ds->notes && ds->notes[0]) {
        size_t len = std::strlen(ds->notes);
        if (len > 0x7FFFFFFF
            || DFANputdesc(path, TAG_NOTES, static_cast<uint16>(dsref), ds->notes, static_cast<int32>(len)) == FAIL) {
            *error = "the notes could not be written";
            return -1;
        }
    }
    return 0;
}

// The elements written in a child process (Isolate_Run); the child
// hands back the references it assigned, then the reason of a failure.
struct WriteJob {
    ProjectContent *content;
    const char *path, *shown;
};

// The reply is one int32_t for each window's palette, followed by those of its overlays, then the
// error text. One window with palette 5 and overlays 7 and 9 gives 12 bytes before the text. The
// references are packed on failure too, since write_isolated expects them at the front.
int write_job(void *arg, std::string *out)
{
    WriteJob *job = static_cast<WriteJob *>(arg);
    std::string why;
    int rc = write_elements(job->content, job->path, job->shown, &why);
    std::vector<int32_t> refs;
    for (const ProjectWindow &w : job->content->windows) {
        refs.push_back(w.palette_reference);
        for (const ProjectOverlay &o : w.overlays)
            refs.push_back(o.reference);
    }
    out->assign(reinterpret_cast<const char *>(refs.data()), refs.size() * sizeof(int32_t));
    *out += why;
    return rc;
}

int write_isolated(ProjectContent *c, const char *path, const char *shown, std::string *error)
{
    WriteJob job = {c, path, shown};
    std::string got;
    int rc = Isolate_Run(write_job, &job, &got);
    // Both sides derive the number of references from the same content: two windows with one and
    // no overlays give 3, so the text starts at byte 12. A shorter reply cannot be split and
    // counts as a failure.
    size_t count = 0;
    for (const ProjectWindow &w : c->windows)
        count += 1 + w.overlays.size();
    if (got.size() < count * sizeof(int32_t)) {
        *error = "the file could not be written";
        return -1;
    }
    std::vector<int32_t> in(count);
    if (count)
        std::memcpy(in.data(), got.data(), count * sizeof(int32_t));
    size_t k = 0;
    // This walk must keep the order in which write_job packed the references.
    for (ProjectWindow &w : c->windows) {
        w.palette_reference = in[k++];
        for (ProjectOverlay &o : w.overlays)
            o.reference = in[k++];
    }
    *error = got.substr(count * sizeof(int32_t));
    // A failure without a text still gets one, so the caller has a reason to show.
    if (rc != 0 && error->empty())
        *error = "the file could not be written";
    return rc;
}

}  // namespace

// The DFSD calls collect settings in library-wide state until the data is written. It is cleared
// before, so nothing from an earlier data set leaks in, and afterwards, so nothing stays behind
// for the next.
int PROJ_PutDataset(const Dataset *ds, const char *path)
{
    if (!ds || !path || ds->nrows < 1 || ds->ncols < 1)
        return -1;
    // Rows are the first dimension, so dimension 1 takes yname and row_scale, and dimension 2
    // takes xname and col_scale.
    int32 dims[2] = {ds->nrows, ds->ncols};
    std::string dfmt = safe_format(ds->data_format), sfmt = safe_format(ds->scale_format);
    float32 hi = ds->display_max, lo = ds->display_min;
    // Whether the file exists decides the call below: DFSDputdata would start a new file and lose
    // the elements already there, while DFSDadddata appends.
    FILE *probe = std::fopen(path, "rb");
    bool exists = probe != nullptr;
    if (probe)
        std::fclose(probe);
    DFSDclear();
    // The dimensions are set first because the dimension strings and scales depend on them; the &&
    // chain stops at the first call that fails.
    int ok = DFSDsetdims(2, dims) != FAIL && DFSDsetNT(DFNT_FLOAT32) != FAIL
             && DFSDsetdatastrs(const_cast<char *>(ds->name), const_cast<char *>(""), const_cast<char *>(dfmt.c_str()),
                                const_cast<char *>("cartesian")) != FAIL
             && DFSDsetdimstrs(1, const_cast<char *>(ds->yname), const_cast<char *>(""), const_cast<char *>(sfmt.c_str())) != FAIL
             && DFSDsetdimstrs(2, const_cast<char *>(ds->xname), const_cast<char *>(""), const_cast<char *>(sfmt.c_str())) != FAIL
             && DFSDsetdimscale(1, ds->nrows, ds->row_scale) != FAIL
             && DFSDsetdimscale(2, ds->ncols, ds->col_scale) != FAIL && DFSDsetrange(&hi, &lo) != FAIL;
    if (ok)
        ok = (exists ? DFSDadddata(path, 2, dims, ds->values) : DFSDputdata(path, 2, dims, ds->values)) != FAIL;
    // The reference must be fetched before DFSDclear resets the interface.
    int ref = ok ? DFSDlastref() : -1;
    DFSDclear();
    return ok && ref > 0 ? ref : -1;
}

// Builds the macro text that reopens the project, one statement a line. Order matters: the dataset
// is loaded before its selection is set, and a window's partner and palette come before its
// settings macro, which in turn precedes the overlay lines that address currentplot.
std::string PROJ_StartupRecord(const ProjectContent *c, const char *saved_path, int dsref,
                               const std::vector<int> &partner_refs)
{
    const Dataset *ds = c->dataset;
    std::string r = "* Veltrix\n";
    r += "*# Veltrix 3.1\n";
    r += fmt("* Dataset %s, saved to file %s\n", ds->name, saved_path ? saved_path : "");
    r += "user_interactive = false\n";
    for (const std::string &f : c->sheet_fonts)
        r += "text_w32font=" + quoted(f) + "\n";
    r += fmt("call loadhdfdataset(currentfile,%d)\n", dsref);
    r += fmt("call setselection(currentdataset,%d,%d,%d,%d)\n", c->selection[0], c->selection[1], c->selection[2],
             c->selection[3]);
    for (const std::string &f : c->note_fonts)
        r += "text_w32font=" + quoted(f) + "\n";
    r += fmt("call loadhdfnotes(currentfile,currentdataset,%d)\n", dsref);
    for (size_t i = 0; i < c->windows.size(); ++i) {
        const ProjectWindow &w = c->windows[i];
        if (i < partner_refs.size() && partner_refs[i] > 0) {
            // The current dataset is parked in tempdataset and put back, so that the lines after
            // the partner's load still refer to the saved one.
            r += "tempdataset=currentdataset\n";
            r += fmt("call loadhdfdataset(currentfile, %d)\n", partner_refs[i]);
            r += "currentdataset=tempdataset\n";
        }
        // Reference 12 and a table named Rain give: call loadhdfpalette(currentfile, 12, "Rain").
        if (w.palette_reference > 0)
            r += fmt("call loadhdfpalette(currentfile, %d, ", w.palette_reference) + quoted(w.user_table) + ")\n";
        r += "call exechdfmacro(" + quoted(w.name + ".macro") + ",currentfile)\n";
        bool any = false;
        for (const ProjectOverlay &o : w.overlays)
            if (!o.wmf.empty() && o.reference > 0) {
                r += fmt("call loadhdfoverlay(currentplot,currentfile,%d)\n", o.reference);
                any = true;
            }
        // The rectangle is written once, after the overlays, and only when at least one of them
        // got a load line.
        if (any)
            r += fmt("call setoverlayrect(currentplot, %d,%d,%d,%d)\n", w.overlay_rect[0], w.overlay_rect[1],
                     w.overlay_rect[2], w.overlay_rect[3]);
    }
    r += "* End of startup record\n";
    return r;
}

int PROJ_Write(ProjectContent *content, const char *native_path, const char *shown_path, std::string *error)
{
    // Stands in when the caller passes no error string, so the code below can assign the reason
    // without testing for null.
    std::string scratch;
    if (!error)
        error = &scratch;
    if (!content || !content->dataset || !native_path) {
        *error = "nothing to save";
        return -1;
    }
    FileReplace job;
    if (FILE_ReplaceBegin(&job, native_path, 0) != 0) {
        *error = "the file cannot be written";
        return -1;
    }
    if (job.in_place) {
        *error = "a project file must be a plain file";
        return -1;
    }
    // HDF4 creates the file itself: the temporary name must not exist yet.
    std::remove(job.temp);
    if (write_isolated(content, job.temp, shown_path, error) != 0) {
        FILE_ReplaceAbort(&job);
        return -1;
    }
    // The backup is taken only after the new file is complete, so a failed write leaves the older
    // backup alone. It is a copy, not a rename, so the target stays in place until the commit; if
    // the copy fails, the save is given up.
    if (job.target_existed && FILE_IsRegular(job.target)
        && FILE_ReplaceCopy(job.target, backup_of(job.target).c_str()) != 0) {
        FILE_ReplaceAbort(&job);
        *error = "the backup file could not be written";
        return -1;
    }
    if (FILE_ReplaceCommit(&job) != 0) {
        *error = "the file could not be replaced";
        return -1;
    }
    return 0;
}

// The output is emptied first and filled only by a full read, so it is empty after any other
// result. References are 16-bit and start at 1, hence the range test before the casts.
int PROJ_ReadElement(const char *native_path, int tag, int reference, std::vector<uint8_t> *out)
{
    out->clear();
    HdfCheckResult why;
    if (!native_path || reference <= 0 || reference > 0xFFFF || !HdfCheck_File(native_path, &why))
        return -1;
    int32 fid = Hopen(native_path, DFACC_READ, 0);
    if (fid == FAIL)
        return -1;
    int32 length = Hlength(fid, static_cast<uint16>(tag), static_cast<uint16>(reference));
    // Stays 1 when Hlength reports failure, and also for an element of length 0.
    int result = 1;
    if (length > 0) {
        out->resize(static_cast<size_t>(length));
        result = Hgetelement(fid, static_cast<uint16>(tag), static_cast<uint16>(reference), out->data()) == length ? 0 : -1;
        if (result != 0)
            out->clear();
    }
    Hclose(fid);
    return result;
}
