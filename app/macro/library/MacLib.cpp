/*
 * Stores named macros in an HDF4 file: each text is one element, and its name is a label element
 * that holds the text's tag and reference. A lookup by name reads the labels into a MacroDirectory
 * and yields the text's reference, which the other operations then work on. The functions take a
 * path and open and close the file themselves, so no handle stays open between calls. Labels are
 * written through the annotation interface, which opens the file by name; the code therefore
 * closes its own handle before calling put_label.
 */
#include "macro/library/MacLib.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <hdf.h>

#include "core/base/File.h"
#include "core/base/HdfCheck.h"
#include "core/prefs/Prefs.h"
#include "core/base/StrList.h"
#include "macro/library/MacList.h"
#include "macro/lang/Macro.h"
#include "macro/lang/MacroStatus.h"

namespace {

enum { NATIVE_MAX = 4096 };

bool native_path(const char *path, char *out) { return path && FILE_NativePath(path, out, NATIVE_MAX) == 1; }

bool file_exists(const char *native)
{
    FILE *f = std::fopen(native, "rb");
    if (!f)
        return false;
    std::fclose(f);
    return true;
}

// Opens the library for reading; FAIL when missing, not an HDF file or
// damaged (a file that fails the structure check never reaches HDF4).
int32 open_read(const char *path)
{
    char native[NATIVE_MAX];
    if (!native_path(path, native) || !HdfCheck_File(native, nullptr))
        return FAIL;
    return Hopen(native, DFACC_READ, 0);
}

// Opens for reading and writing, creating a missing file. An existing file
// that fails the structure check is left as it is (FAIL): a damaged
// library is never written to or replaced.
int32 open_write(const char *path)
{
    char native[NATIVE_MAX];
    if (!native_path(path, native))
        return FAIL;
    // DFACC_CREATE would empty an existing file, so it is used only after the existence test has
    // failed.
    if (!file_exists(native))
        return Hopen(native, DFACC_CREATE, 0);
    if (!HdfCheck_File(native, nullptr))
        return FAIL;
    return Hopen(native, DFACC_RDWR, 0);
}

bool has_text_element(int32 fid)
{
    // The wildcard reference matches the first text element of whatever number, which is enough to
    // know that there is one.
    int32 aid = Hstartread(fid, MACLIB_TAG_TEXT, DFREF_WILDCARD);
    if (aid == FAIL)
        return false;
    Hendaccess(aid);
    return true;
}

// Index in the directory of the first label of tag 8005 that equals name.
int find_entry(const MacroDirectory *d, const char *name)
{
    // Comparison is case-sensitive. With two labels of the same name the earlier one in the file
    // wins, and the later one can't be reached by name.
    for (int i = 0; i < d->count; ++i)
        if (d->object_tags[i] == MACLIB_TAG_TEXT && !std::strcmp(d->texts[i], name))
            return i;
    return -1;
}

// The label element (its own reference) labelling (8005, ref); -1 none.
int find_label_of(const MacroDirectory *d, int ref)
{
    for (int i = 0; i < d->count; ++i)
        if (d->object_tags[i] == MACLIB_TAG_TEXT && d->object_refs[i] == ref)
            return d->label_refs[i];
    return -1;
}

// Attaches name to the text element ref. If that element already has a label, the annotation
// interface replaces it, which is how MacLib_Rename works without touching the text.
int put_label(const char *path, int ref, const char *name)
{
    char native[NATIVE_MAX];
    if (!native_path(path, native) || (file_exists(native) && !HdfCheck_File(native, nullptr)))
        return -1;
    // The annotation layer keeps a directory per file; start it afresh
    // after the direct element writes.
    DFANclear();
    int r = DFANputlabel(native, MACLIB_TAG_TEXT, static_cast<uint16>(ref), const_cast<char *>(name));
    DFANclear();
    return r == FAIL ? -1 : 0;
}

// Working state while a directory is read. Texts are kept as offsets because realloc may move the
// pool; MacLib_Directory turns them into pointers once the pool has stopped growing.
struct Growing {
    char *pool = nullptr;
    int pool_size = 0, pool_used = 0;
    int capacity = 0;
    int *offsets = nullptr;   // each text's offset in the pool
};

// Makes room for one more entry and need_bytes of text, its NUL included. Each reallocated pointer
// is stored at once and capacity rises only after all four arrays have grown, so a failure halfway
// leaves everything freeable. Entry capacity goes 16, 32, 64 and so on.
bool grow_directory(MacroDirectory *d, Growing *g, int need_bytes)
{
    if (d->count == g->capacity) {
        int cap = g->capacity ? 2 * g->capacity : 16;
        int *a = static_cast<int *>(std::realloc(d->label_refs, sizeof(int) * cap));
        if (!a)
            return false;
        d->label_refs = a;
        a = static_cast<int *>(std::realloc(d->object_refs, sizeof(int) * cap));
        if (!a)
            return false;
        d->object_refs = a;
        a = static_cast<int *>(std::realloc(d->object_tags, sizeof(int) * cap));
        if (!a)
            return false;
        d->object_tags = a;
        a = static_cast<int *>(std::realloc(g->offsets, sizeof(int) * cap));
        if (!a)
            return false;
        g->offsets = a;
        g->capacity = cap;
    }
    if (g->pool_used + need_bytes > g->pool_size) {
        // An empty pool that needs 10 bytes gets 2 * (0 + 10) + 256 = 276.
        long long size = 2LL * (g->pool_size + need_bytes) + 256;
        if (size > INT_MAX)
            return false;
        char *p = static_cast<char *>(std::realloc(g->pool, static_cast<size_t>(size)));
        if (!p)
            return false;
        g->pool = p;
        g->pool_size = static_cast<int>(size);
    }
    return true;
}

} // namespace

// A missing file is not damaged and gives 0, as does a path that cannot be converted.
int MacLib_IsDamaged(const char *path)
{
    char native[NATIVE_MAX];
    return native_path(path, native) && file_exists(native) && !HdfCheck_File(native, nullptr) ? 1 : 0;
}

// The buffer must hold MACLIB_PATH_MAX bytes and is also the return value; it is set to an empty
// string when a path does not fit. As a side effect, a library under the legacy name is renamed to
// the current one.
char *MacLib_Path(char *buffer)
{
    if (!buffer)
        return buffer;
    char legacy[MACLIB_PATH_MAX];
    const char *dir = Prefs_ProgramDir();
    int n = std::snprintf(buffer, MACLIB_PATH_MAX, "%s\\%s", dir, MACLIB_FILE_NAME);
    int m = std::snprintf(legacy, sizeof legacy, "%s\\%s", dir, MACLIB_LEGACY_NAME);
    // snprintf returns the length it wanted to write, so a value at or above the size means the
    // path was cut.
    if (n <= 0 || n >= MACLIB_PATH_MAX || m <= 0 || m >= MACLIB_PATH_MAX) {
        buffer[0] = 0;
        return buffer;
    }
    char from[NATIVE_MAX], to[NATIVE_MAX];
    // rename() would replace an existing library: only when there is none.
    if (native_path(legacy, from) && native_path(buffer, to) && file_exists(from) && !file_exists(to))
        std::rename(from, to);
    return buffer;
}

// Null means the file could not be opened or memory ran out. A library without labels gives a
// directory with count 0, and a read error gives the entries read up to then. The caller releases
// the result with MacLib_FreeDirectory.
MacroDirectory *MacLib_Directory(const char *path)
{
    int32 fid = open_read(path);
    if (fid == FAIL)
        return nullptr;
    MacroDirectory *d = static_cast<MacroDirectory *>(std::calloc(1, sizeof(MacroDirectory)));
    if (!d) {
        Hclose(fid);
        return nullptr;
    }
    Growing g;
    bool failed = false;
    int32 aid = Hstartread(fid, MACLIB_TAG_LABEL, DFREF_WILDCARD);
    for (intn more = aid != FAIL; more; more = Hnextread(aid, MACLIB_TAG_LABEL, DFREF_WILDCARD, DF_CURRENT) != FAIL) {
        uint16 tag = 0, ref = 0;
        int32 length = 0;
        // A label starts with four bytes of tag and reference, so a shorter element can't be one;
        // longer than 1 MiB is refused too. Either case ends the reading but keeps the earlier
        // entries.
        if (Hinquire(aid, nullptr, &tag, &ref, &length, nullptr, nullptr, nullptr, nullptr) == FAIL || length < 4 ||
            length > (1 << 20)) {
            d->hdf_error = HEvalue(1);
            break;
        }
        uint8 *bytes = static_cast<uint8 *>(std::malloc(static_cast<size_t>(length)));
        if (!bytes) {
            failed = true;
            break;
        }
        // Hnextread leaves the position at the element's start.
        if (Hread(aid, length, bytes) != length) {
            d->hdf_error = HEvalue(1);
            std::free(bytes);
            break;
        }
        int text_len = length - 4;
        if (!grow_directory(d, &g, text_len + 1)) {
            std::free(bytes);
            failed = true;
            break;
        }
        std::memcpy(g.pool + g.pool_used, bytes + 4, static_cast<size_t>(text_len));
        g.pool[g.pool_used + text_len] = 0;
        g.offsets[d->count] = g.pool_used;
        d->label_refs[d->count] = ref;
        // Tag and reference are stored high byte first: bytes 0x1F 0x45 give 31 * 256 + 69 = 8005.
        d->object_tags[d->count] = (bytes[0] << 8) | bytes[1];
        d->object_refs[d->count] = (bytes[2] << 8) | bytes[3];
        d->count++;
        g.pool_used += text_len + 1;
        std::free(bytes);
    }
    if (aid != FAIL)
        Hendaccess(aid);
    Hclose(fid);
    // The pool passes to the directory before the failure check, so MacLib_FreeDirectory releases
    // it on that path as well. The offsets never belong to the directory and are freed separately.
    d->pool = g.pool;
    d->pool_size = g.pool_used;
    // At least one slot is requested, because calloc of zero items may return null and an empty
    // library would then look like a failure.
    d->texts = failed ? nullptr : static_cast<char **>(std::calloc(d->count ? d->count : 1, sizeof(char *)));
    if (!d->texts) {
        std::free(g.offsets);
        MacLib_FreeDirectory(d);
        return nullptr;
    }
    // A label text ends at its first NUL, if it holds one.
    for (int i = 0; i < d->count; ++i)
        d->texts[i] = d->pool + g.offsets[i];
    std::free(g.offsets);
    return d;
}

void MacLib_FreeDirectory(MacroDirectory *d)
{
    if (!d)
        return;
    std::free(d->pool);
    std::free(d->texts);
    std::free(d->label_refs);
    std::free(d->object_refs);
    std::free(d->object_tags);
    std::free(d);
}

// Returns the reference of the text element, not an index; -1 covers a missing name as well as an
// unreadable library.
int MacLib_Find(const char *name, const char *path)
{
    if (!name)
        return -1;
    int32 fid = open_read(path);
    if (fid == FAIL)
        return -1;
    // Looks for a text element before the labels are read, so a library without macros is answered
    // early. The handle is closed first because MacLib_Directory opens its own.
    bool any = has_text_element(fid);
    Hclose(fid);
    if (!any)
        return -1;
    MacroDirectory *d = MacLib_Directory(path);
    if (!d)
        return -1;
    int i = find_entry(d, name);
    int ref = i < 0 ? -1 : d->object_refs[i];
    MacLib_FreeDirectory(d);
    return ref;
}

// The caller frees the result. length is 0 on failure and otherwise excludes the added NUL, so it
// also tells the full size of a text that contains NUL bytes.
char *MacLib_ReadText(const char *name, const char *path, int *length)
{
    if (length)
        *length = 0;
    int ref = MacLib_Find(name, path);
    if (ref < 0)
        return nullptr;
    int32 fid = open_read(path);
    if (fid == FAIL)
        return nullptr;
    char *text = nullptr;
    int32 len = Hlength(fid, MACLIB_TAG_TEXT, static_cast<uint16>(ref));
    if (len >= 0 && len < INT_MAX) {
        text = static_cast<char *>(std::malloc(static_cast<size_t>(len) + 1));
        // An empty element skips the read and yields an empty string; a read of a different length
        // than announced is treated as a failure.
        if (text && (len == 0 || Hgetelement(fid, MACLIB_TAG_TEXT, static_cast<uint16>(ref),
                                             reinterpret_cast<uint8 *>(text)) == len)) {
            text[len] = 0;
            if (length)
                *length = static_cast<int>(len);
        } else {
            std::free(text);
            text = nullptr;
        }
    }
    Hclose(fid);
    return text;
}

// Returns the reference under which the text ends up, or -1. An empty name is refused, while a
// length of 0 passes the argument check.
int MacLib_Store(const char *name, const char *text, int length, const char *path)
{
    if (!name || !*name || !text || length < 0)
        return -1;
    // Looked up before the file is opened for writing, since MacLib_Find opens and closes it
    // itself.
    int old_ref = MacLib_Find(name, path);
    int32 fid = open_write(path);
    if (fid == FAIL)
        return -1;
    const uint8 *bytes = reinterpret_cast<const uint8 *>(text);
    // The new text is written in full under a reference of its own first,
    // so a failed write never loses the stored macro.
    int new_ref = Hnewref(fid);
    if (new_ref <= 0 || Hputelement(fid, MACLIB_TAG_TEXT, static_cast<uint16>(new_ref), bytes, length) == FAIL) {
        // Removes what a failed write may have left under the new reference.
        if (new_ref > 0)
            Hdeldd(fid, MACLIB_TAG_TEXT, static_cast<uint16>(new_ref));
        Hclose(fid);
        return -1;
    }
    if (old_ref < 0) {
        if (Hclose(fid) == FAIL)
            return -1;
        return put_label(path, new_ref, name) == 0 ? new_ref : -1;
    }
    // An existing macro keeps its reference and label: its element is
    // written again with the new text, and the copy is dropped.
    int result = old_ref;
    // With old reference 7 and copy 9, success leaves the text under 7 and deletes 9. If either
    // call fails, 9 is kept and becomes the macro's element further down.
    if (Hdeldd(fid, MACLIB_TAG_TEXT, static_cast<uint16>(old_ref)) == FAIL ||
        Hputelement(fid, MACLIB_TAG_TEXT, static_cast<uint16>(old_ref), bytes, length) == FAIL)
        result = -1;
    if (result == old_ref)
        Hdeldd(fid, MACLIB_TAG_TEXT, static_cast<uint16>(new_ref));
    if (Hclose(fid) == FAIL)
        return -1;
    if (result < 0) {
        // The old element is gone: the label moves to the written copy.
        MacroDirectory *d = MacLib_Directory(path);
        int label = d ? find_label_of(d, old_ref) : -1;
        MacLib_FreeDirectory(d);
        fid = open_write(path);
        if (fid == FAIL)
            return -1;
        // The old label has to go before the new one is added: find_entry takes the first match
        // and would otherwise still return the old reference.
        if (label > 0)
            Hdeldd(fid, MACLIB_TAG_LABEL, static_cast<uint16>(label));
        Hclose(fid);
        return put_label(path, new_ref, name) == 0 ? new_ref : -1;
    }
    return result;
}

int MacLib_Delete(const char *name, const char *path)
{
    int ref = MacLib_Find(name, path);
    if (ref < 0)
        return -1;
    // The label is found through the text's reference, so its own number is fetched before
    // anything is deleted.
    MacroDirectory *d = MacLib_Directory(path);
    int label = d ? find_label_of(d, ref) : -1;
    MacLib_FreeDirectory(d);
    int32 fid = open_write(path);
    if (fid == FAIL)
        return -1;
    int r = Hdeldd(fid, MACLIB_TAG_TEXT, static_cast<uint16>(ref)) == FAIL ? -1 : 0;
    // The label is removed only after its text, so a failed text deletion leaves the macro listed
    // and reachable.
    if (r == 0 && label > 0)
        Hdeldd(fid, MACLIB_TAG_LABEL, static_cast<uint16>(label));
    if (Hclose(fid) == FAIL)
        r = -1;
    // Drops the annotation layer's cached directory, which may still list the deleted label.
    DFANclear();
    return r;
}

int MacLib_Rename(const char *name, const char *path, const char *new_name)
{
    if (!new_name || !*new_name)
        return -1;
    int ref = MacLib_Find(name, path);
    if (ref < 0)
        return -1;
    // A name held by another macro is refused. Renaming to the same name skips this check, because
    // it would find the macro itself.
    if (std::strcmp(name, new_name) != 0 && MacLib_Find(new_name, path) >= 0)
        return -1;
    return put_label(path, ref, new_name);
}

// The text is read completely and the library closed before execution, so no library handle is
// held while the macro runs. found separates a missing macro from one whose own run ends in
// MS_FUNCTION_NOT_FOUND.
int MacLib_RunFrom(const char *name, const char *path, int *found)
{
    char *text = MacLib_ReadText(name, path);
    if (found)
        *found = text != nullptr;
    if (!text)
        return MS_FUNCTION_NOT_FOUND;
    int status = Macro_ExecText(text);
    std::free(text);
    return status;
}

int Macro_RunNamed(const char *name)
{
    char path[MACLIB_PATH_MAX];
    return MacLib_RunFrom(name, MacLib_Path(path));
}

int MacLib_ListNamesOf(const char *path, StringList *list)
{
    MacroDirectory *d = MacLib_Directory(path);
    if (!d)
        return -1;
    int r = 0;
    // Labels of other tags and empty names are passed over. A failed add makes the result -1 but
    // the loop goes on, so the list still gets the names that could be added.
    for (int i = 0; i < d->count; ++i)
        if (d->object_tags[i] == MACLIB_TAG_TEXT && d->texts[i][0] && StrList_Add(list, d->texts[i]) != 0)
            r = -1;
    MacLib_FreeDirectory(d);
    return r;
}

int MacLib_ListNames(StringList *list)
{
    char path[MACLIB_PATH_MAX];
    return MacLib_ListNamesOf(MacLib_Path(path), list);
}

// Copies macros from the library that lies in the same folder as path; path itself is never
// opened. Returns 1 once that library could be read, even if nothing was copied, and 0 otherwise.
int MacLib_ImportFrom(const char *path)
{
    const char *slash = path ? std::strrchr(path, '\\') : nullptr;
    if (!slash)
        return 0;
    const char *file = slash + 1;
    // A file name containing "qzl" or "QZL" selects the legacy library name. The match is on
    // exactly these spellings, so "Qzl" selects the current name.
    const char *lib = (std::strstr(file, "qzl") || std::strstr(file, "QZL")) ? MACLIB_LEGACY_NAME : MACLIB_FILE_NAME;
    char other[MACLIB_PATH_MAX];
    // The precision copies only the folder: in "C:\a\b.dat" the last backslash is at index 4, so
    // "C:\a" goes in front of the library name.
    int n = std::snprintf(other, sizeof other, "%.*s\\%s", static_cast<int>(slash - path), path, lib);
    if (n <= 0 || n >= static_cast<int>(sizeof other))
        return 0;
    MacroDirectory *d = MacLib_Directory(other);
    if (!d)
        return 0;
    char mine[MACLIB_PATH_MAX];
    MacLib_Path(mine);
    for (int i = 0; i < d->count; ++i) {
        const char *name = d->texts[i];
        // Macros already in the own library are kept, so an import never replaces one of the same
        // name.
        if (d->object_tags[i] != MACLIB_TAG_TEXT || !name[0] || MacLib_Find(name, mine) >= 0)
            continue;
        int len = 0;
        char *text = MacLib_ReadText(name, other, &len);
        if (text)
            MAC_Store(name, text, len);
        std::free(text);
    }
    MacLib_FreeDirectory(d);
    return 1;
}
