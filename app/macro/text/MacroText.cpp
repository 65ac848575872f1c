#include "macro/text/MacroText.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/base/File.h"
#include "core/base/Replace.h"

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

int MacroText_Append(const char *text)
{
    if (!g_text || !text)
        return -1;
    size_t add = std::strlen(text);
    long long need = static_cast<long long>(g_length) + static_cast<long long>(add);
    if (need + 1 > 0x7fffffffLL - MACRO_TEXT_MAX_HEADROOM)
        return -1;
    if (g_capacity < need + 1) {
        long long headroom = need < MACRO_TEXT_MAX_HEADROOM ? need : static_cast<long long>(MACRO_TEXT_MAX_HEADROOM);
        long long size = need + headroom;
        if (size < need + 1)
            size = need + 1;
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
    const char *point = std::strchr(name, '.');
    size_t keep = point ? static_cast<size_t>(point - path) : std::strlen(path);
    if (keep + 5 > static_cast<size_t>(out_size))
        return 0;
    std::memcpy(out, path, keep);
    std::memcpy(out + keep, ".bak", 5);
    return 1;
}

// The text with every LF as CR LF (what a text-mode stream of the Windows
// runtime writes).
static std::string text_mode(const char *text, int len)
{
    std::string out;
    out.reserve(static_cast<size_t>(len) + static_cast<size_t>(len) / 16);
    for (int i = 0; i < len; ++i) {
        if (text[i] == '\n')
            out += '\r';
        out += text[i];
    }
    return out;
}

int MacroText_WriteFile(const char *path, int keep)
{
    char native[1024], backup[1024], native_backup[1024];
    if (!FILE_NativePath(path, native, sizeof native))
        return -1;
    if (!MacroText_BackupName(path, backup, sizeof backup) ||
        !FILE_NativePath(backup, native_backup, sizeof native_backup))
        return -1;

    // The old file (a regular one: a device has nothing to keep) stays at
    // its name until the new text has replaced it; its backup is a copy, so
    // a link stays a link and its target keeps its mode.
    bool backed_up = false;
    if (FILE_IsRegular(native)) {
        std::remove(native_backup);
        if (keep) {
            if (FILE_ReplaceCopy(native, native_backup) != 0)
                return -1;   // the file stays as it was
            backed_up = true;
        }
    }
    const std::string out = text_mode(g_text ? g_text : "", g_text ? g_length : 0);
    if (FILE_ReplaceWrite(native, out.data(), out.size()) != 0) {
        // Nothing that was saved is lost: the old file was never touched.
        if (backed_up)
            std::remove(native_backup);
        return -1;
    }
    return 0;
}
