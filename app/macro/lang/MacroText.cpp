/*
 * Collects a text piece by piece in one static heap buffer and can save it to a disk file.
 * MacroText_Begin has to run first, since appending fails while no buffer is allocated; it also
 * drops whatever text was there before. MacroText_Get lends the buffer itself, while
 * MacroText_Copy hands out a block the caller must free. MacroText_WriteFile moves an existing
 * file aside under a backup name before it writes, and moves it back when the write fails.
 */
#include "macro/lang/MacroText.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/base/File.h"

static char *g_text;      // the text; NUL-terminated once anything was appended
static int g_capacity;    // bytes allocated
static int g_length;      // bytes of text

int MacroText_Begin(void)
{
    MacroText_Free();
    g_text = static_cast<char *>(std::malloc(MACRO_TEXT_INITIAL));
    if (!g_text)
        return -1;
    g_text[0] = 0;
    g_capacity = MACRO_TEXT_INITIAL;
    return 0;
}

// Returns -1 with the text unchanged when no buffer was begun, text is null, the total gets too
// long or memory runs out. The argument must not point into the buffer, because growing frees the
// old block before the copy.
int MacroText_Append(const char *text)
{
    if (!g_text || !text)
        return -1;
    size_t add = std::strlen(text);
    long long need = static_cast<long long>(g_length) + static_cast<long long>(add);
    // Leaves room for the NUL and the largest headroom, so the new capacity still fits an int.
    if (need + 1 > 0x7fffffffLL - MACRO_TEXT_MAX_HEADROOM)
        return -1;
    if (g_capacity < need + 1) {
        // Headroom equals the needed length up to MACRO_TEXT_MAX_HEADROOM: below that cap a need
        // of 3000 allocates 6000, above it the extra space stays constant.
        long long headroom = need < MACRO_TEXT_MAX_HEADROOM ? need : static_cast<long long>(MACRO_TEXT_MAX_HEADROOM);
        long long size = need + headroom;
        if (size < need + 1)
            size = need + 1;
        // The old block is released only once the new one exists, so a failed allocation keeps the
        // text.
        char *grown = static_cast<char *>(std::malloc(static_cast<size_t>(size)));
        if (!grown)
            return -1;
        std::memcpy(grown, g_text, static_cast<size_t>(g_length));
        std::free(g_text);
        g_text = grown;
        g_capacity = static_cast<int>(size);
    }
    std::memcpy(g_text + g_length, text, add);
    g_length = static_cast<int>(need);
    g_text[g_length] = 0;
    return 0;
}

// The pointer holds until the next growing append, MacroText_Begin or MacroText_Free.
const char *MacroText_Get(int *length)
{
    if (length)
        *length = g_length;
    return g_text;
}

char *MacroText_Copy(int *length)
{
    if (length)
        *length = g_length;
    if (!g_text)
        return nullptr;
    char *copy = static_cast<char *>(std::malloc(static_cast<size_t>(g_length) + 1));
    if (!copy)
        return nullptr;
    std::memcpy(copy, g_text, static_cast<size_t>(g_length));
    copy[g_length] = 0;
    return copy;
}

void MacroText_Free(void)
{
    std::free(g_text);
    g_text = nullptr;
    g_capacity = 0;
    g_length = 0;
}

int MacroText_Capacity(void) { return g_capacity; }

int MacroText_BackupName(const char *path, char *out, int out_size)
{
    if (!path || !out || out_size <= 0)
        return 0;
    const char *slash = std::strrchr(path, '\\');
    const char *name = slash ? slash + 1 : path;
    // Cuts at the first point of the last path part, so "C:\a.b\run.v2.mac" gives
    // "C:\a.b\run.bak"; points in folder names don't count. The 5 below is ".bak" with its NUL.
    const char *point = std::strchr(name, '.');
    size_t keep = point ? static_cast<size_t>(point - path) : std::strlen(path);
    if (keep + 5 > static_cast<size_t>(out_size))
        return 0;
    std::memcpy(out, path, keep);
    std::memcpy(out + keep, ".bak", 5);
    return 1;
}

// Writes len bytes with every LF as CR LF (what a text-mode stream of the
// Windows runtime does). 1 when every byte went out.
static int write_text_mode(FILE *f, const char *text, int len)
{
    // start marks the first byte not yet written: "a\nb" goes out as "a", CR LF, then the rest "b"
    // after the loop.
    int start = 0;
    for (int i = 0; i < len; ++i) {
        if (text[i] != '\n')
            continue;
        size_t run = static_cast<size_t>(i - start);
        if (run && std::fwrite(text + start, 1, run, f) != run)
            return 0;
        if (std::fwrite("\r\n", 1, 2, f) != 2)
            return 0;
        start = i + 1;
    }
    size_t run = static_cast<size_t>(len - start);
    return !run || std::fwrite(text + start, 1, run, f) == run;
}

int MacroText_WriteFile(const char *path, int keep)
{
    char native[1024], backup[1024], native_backup[1024];
    if (!FILE_NativePath(path, native, sizeof native))
        return -1;
    if (!MacroText_BackupName(path, backup, sizeof backup) ||
        !FILE_NativePath(backup, native_backup, sizeof native_backup))
        return -1;

    bool backed_up = false;
    if (FILE *old = std::fopen(native, "rb")) {
        std::fclose(old);
        // The Windows rename refuses an existing target, so an older backup has to go first.
        std::remove(native_backup);
        if (std::rename(native, native_backup) != 0)
            return -1;   // the file stays as it was
        backed_up = true;
    }

    FILE *f = std::fopen(native, "wb");
    if (!f) {
        if (backed_up)
            std::rename(native_backup, native);
        return -1;
    }
    int ok = write_text_mode(f, g_text ? g_text : "", g_text ? g_length : 0);
    // Buffered bytes may reach the disk only here, so a failing close counts as a failed write.
    if (std::fclose(f) != 0)
        ok = 0;
    if (!ok) {
        // Nothing that was saved is lost: the old file comes back.
        std::remove(native);
        if (backed_up)
            std::rename(native_backup, native);
        return -1;
    }
    if (backed_up && !keep)
        std::remove(native_backup);
    return 0;
}
