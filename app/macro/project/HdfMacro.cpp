/*
 * Reads macro records and notes from HDF files, writes notes back, and opens a file by running the
 * macro record stored in it. Paths are first turned into native ones and the file's structure is
 * checked before HDF4 opens it. HdfFile_OpenOwn ties the reading side together: it reads the
 * record, has HdfFile_Classify decide whether the file counts as the program's own, and only then
 * runs the record. Text buffers returned from here come from calloc and belong to the caller, who
 * must free them.
 */
#include "macro/project/HdfMacro.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <hdf.h>

#include "core/model/Dataset.h"
#include "core/base/File.h"
#include "core/base/Hdf.h"
#include "core/base/HdfCheck.h"
#include "core/model/Plan.h"
#include "core/symbols/Sym.h"
#include "macro/lang/Macro.h"

namespace {

// The answers have the values of Win32's IDYES, IDNO and IDCANCEL, so a handler may return a
// message box result directly.
enum { NATIVE_MAX = 4096, ANSWER_YES = 6, ANSWER_NO = 7, ANSWER_CANCEL = 2 };

// While no handler is set, HdfFile_Classify takes the answer to be Cancel.
HdfEditedQuestion g_ask;

bool native_path(const char *path, char *out) { return path && FILE_NativePath(path, out, NATIVE_MAX) == 1; }

// Hopen for reading of an existing file whose structure is sound; FAIL
// otherwise (HDF4 never sees a damaged file).
int32 open_read(const char *path)
{
    char native[NATIVE_MAX];
    if (!native_path(path, native) || !HdfCheck_File(native, nullptr))
        return FAIL;
    return Hopen(native, DFACC_READ, 0);
}

// False when the file exists but fails the structure check (a missing
// file may be created).
bool writable_hdf(const char *native)
{
    FILE *f = std::fopen(native, "rb");
    if (!f)
        return true;
    std::fclose(f);
    return HdfCheck_File(native, nullptr);
}

// Reads element (tag, ref) whole into a new buffer of length + 1 bytes
// (zeroed end); null on failure.
char *read_element(int32 fid, uint16 tag, uint16 ref, int32 *length)
{
    int32 len = Hlength(fid, tag, ref);
    // The upper limit leaves room for the extra zero byte. An empty element is not an error: it
    // gives a one-byte buffer holding an empty string.
    if (len < 0 || len >= INT_MAX)
        return nullptr;
    char *buf = static_cast<char *>(std::calloc(static_cast<size_t>(len) + 1, 1));
    if (!buf)
        return nullptr;
    // A short read counts as failure, so callers never get a partly filled element.
    if (len > 0 && Hgetelement(fid, tag, ref, reinterpret_cast<uint8 *>(buf)) != len) {
        std::free(buf);
        return nullptr;
    }
    *length = len;
    return buf;
}

} // namespace

void HdfFile_SetEditedQuestion(HdfEditedQuestion ask) { g_ask = ask; }

// Takes the first startup element found, whatever its reference number, and returns it as
// zero-ended text.
char *HdfFile_ReadMacro(const char *path)
{
    int32 fid = open_read(path);
    if (fid == FAIL)
        return nullptr;
    char *text = nullptr;
    int32 aid = Hstartread(fid, HDF_TAG_STARTUP, DFREF_WILDCARD);
    if (aid != FAIL) {
        uint16 ref = 0;
        if (Hinquire(aid, nullptr, nullptr, &ref, nullptr, nullptr, nullptr, nullptr, nullptr) != FAIL) {
            // The access is ended before read_element reads the same element by its reference.
            // Setting aid to FAIL keeps the second Hendaccess below from ending it twice.
            Hendaccess(aid);
            aid = FAIL;
            int32 len = 0;
            text = read_element(fid, HDF_TAG_STARTUP, ref, &len);
        }
        if (aid != FAIL)
            Hendaccess(aid);
    }
    Hclose(fid);
    return text;
}

// Looks for any vdata or any vgroup that belongs to no other group. A file that cannot be opened
// gives 0, the same as one without such objects.
int HdfFile_HasForeignObjects(const char *path)
{
    int32 fid = open_read(path);
    if (fid == FAIL)
        return 0;
    int foreign = 0;
    if (Vstart(fid) != FAIL) {
        // VSgetid with -1 asks for the first vdata and gives -1 if there is none; Vlone with no
        // array only counts. Both need Vstart first.
        if (VSgetid(fid, -1) != -1 || Vlone(fid, nullptr, 0) > 0)
            foreign = 1;
        Vend(fid);
    }
    Hclose(fid);
    return foreign;
}

// Gives 1 to run the record, -1 to treat the file as not the program's own, and -2 when the user
// cancels.
int HdfFile_Classify(const char *path, const char *record)
{
    if (!record)
        return -1;
    // These marks are tested before the edited one, so a record with both is not asked about. Here
    // foreign objects in the file turn the answer to -1; a Yes to the edited question skips that
    // test.
    if (std::strstr(record, "# Veltrix ") || std::strstr(record, "#Veltrix ") ||
        std::strstr(record, "#Skelvar Veltrix 3.0"))
        return HdfFile_HasForeignObjects(path) ? -1 : 1;
    if (std::strstr(record, "#  Edited  ")) {
        int answer = g_ask ? g_ask(HDF_EDITED_TEXT, HDF_EDITED_CAPTION) : ANSWER_CANCEL;
        if (answer == ANSWER_YES)
            return 1;
        return answer == ANSWER_NO ? -1 : -2;
    }
    return -1;
}

int HdfFile_OpenOwn(const char *path)
{
    char *record = HdfFile_ReadMacro(path);
    if (!record)
        return -1;
    int how = HdfFile_Classify(path, record);
    if (how != 1) {
        std::free(record);
        return how;
    }
    // Set before the record runs, so its commands already find the current file's name.
    Sym_SetString("currentfile", path);
    int status = Macro_ExecText(record);
    std::free(record);
    if (status != 0)
        return status;
    // Looked up after the run, because the record's commands may change the current dataset.
    // Clearing modified keeps a freshly opened file from counting as changed; finding no window is
    // still a success.
    const char *name = Sym_GetString("currentdataset");
    Plan *plan = name ? find_text_window(name) : nullptr;
    if (plan && plan->dataset) {
        plan->dataset->project = 1;
        plan->dataset->modified = 0;
    }
    return 0;
}

// Tries the annotation description first, then the older raw element. The length is set to 0 at
// the start, so a null result leaves 0 there.
char *HdfNotes_Read(const char *path, int reference, int *length)
{
    if (length)
        *length = 0;
    // HDF reference numbers are 16 bits and start at 1. Without the upper limit the cast would
    // wrap, turning 65537 into 1.
    if (reference <= 0 || reference > 0xFFFF)
        return nullptr;
    char native[NATIVE_MAX];
    if (!native_path(path, native))
        return nullptr;
    // The DFAN calls open the file by name and do not pass through open_read, so the check is made
    // here.
    if (!HdfCheck_File(native, nullptr))
        return nullptr;
    char *text = nullptr;
    int32 len = 0;
    // DFAN remembers annotation directories between calls; clearing it before and after keeps
    // stale entries out of this lookup and later ones.
    DFANclear();
    int32 desc = DFANgetdesclen(native, HDF_TAG_NOTES_GROUP, static_cast<uint16>(reference));
    if (desc > 0 && desc < INT_MAX) {
        text = static_cast<char *>(std::calloc(static_cast<size_t>(desc) + 1, 1));
        if (text && DFANgetdesc(native, HDF_TAG_NOTES_GROUP, static_cast<uint16>(reference), text, desc + 1) != FAIL)
            len = desc;
        else {
            std::free(text);
            text = nullptr;
        }
    }
    DFANclear();
    if (!text) {
        // Older files: the raw element, behind a 4-byte head.
        int32 fid = open_read(path);
        if (fid == FAIL)
            return nullptr;
        int32 raw_len = 0;
        char *raw = read_element(fid, HDF_TAG_OLD_NOTES, static_cast<uint16>(reference), &raw_len);
        Hclose(fid);
        if (!raw)
            return nullptr;
        if (raw_len < 4) {   // too short to hold its head: no notes
            std::free(raw);
            return nullptr;
        }
        len = raw_len - 4;
        // Source and target overlap, so memmove is needed. A 10-byte element leaves 6 bytes of
        // text and the zero goes to index 6; exactly 4 bytes give empty text, not null.
        std::memmove(raw, raw + 4, static_cast<size_t>(len));
        raw[len] = 0;
        text = raw;
    }
    if (length)
        *length = static_cast<int>(len);
    return text;
}

// Stores exactly length bytes, without a closing zero; HdfNotes_Read adds one when reading.
int HdfNotes_Write(const char *path, int reference, const char *text, int length)
{
    if (!text || length < 0 || reference <= 0 || reference > 0xFFFF)
        return -1;
    char native[NATIVE_MAX];
    if (!native_path(path, native) || !writable_hdf(native))
        return -1;
    DFANclear();
    int r = DFANputdesc(native, HDF_TAG_NOTES_GROUP, static_cast<uint16>(reference), const_cast<char *>(text), length);
    DFANclear();
    return r == FAIL ? -1 : 0;
}

int Notes_ReadHdf(const char *path, int reference, Plan *plan)
{
    if (!plan || !plan->dataset)
        return -1;
    int len = 0;
    char *text = HdfNotes_Read(path, reference, &len);
    if (!text)
        return -1;
    Dataset *d = plan->dataset;
    // The old notes are freed only after the new ones have been read, so a failed read leaves them
    // in place. The dataset then owns the buffer.
    std::free(d->notes);
    d->notes = text;
    d->notes_capacity = len + 1;
    if (d->text_window)
        open_plan_of_kind(d->text_window, PK_NOTE);
    return 0;
}

int Notes_WriteHdf(Plan *plan, const char *path, int reference)
{
    if (!plan || !plan->dataset)
        return -1;
    const Dataset *d = plan->dataset;
    // Having no notes counts as success and leaves the file untouched.
    if (!d->notes)
        return 0;
    return HdfNotes_Write(path, reference, d->notes, static_cast<int>(std::strlen(d->notes)));
}

int Hdf_WriteElement(const void *data, int length, const char *path, int tag)
{
    // A negative length would turn into a huge size_t in the cast below.
    if (length < 0)
        return -1;
    return Hdf_PutElement(data, static_cast<size_t>(length), path, 0, tag);
}
