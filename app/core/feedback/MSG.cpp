/*
 * Formats error and warning texts and sends them to whatever can show them. The program plugs in a
 * MsgHost for its platform's services; without one, messages go to stderr. MSG_SystemError and
 * MSG_Warning both end in show_box, which picks the outlet.
 */
#include "core/feedback/MSG.h"

#include <cstdio>
#include <cstring>

static MsgHost g_host;            // zero: no host
static MsgCapture g_capture = nullptr;

void MSG_SetHost(const MsgHost *host)
{
    if (host)
        g_host = *host;
    else
        g_host = MsgHost{};
}

void MSG_SetCapture(MsgCapture capture) { g_capture = capture; }

uint32_t MSG_LastError(void) { return g_host.last_error ? g_host.last_error() : 0; }

size_t MSG_FormatSystemError(char *out, size_t out_size, uint32_t code, unsigned id, va_list args)
{
    if (!out || out_size == 0)
        return 0;
    int n = std::snprintf(out, out_size, "A system error has occurred. (0x%08lx - 0x%04x)\n",
                          static_cast<unsigned long>(code), id & 0xFFFFu);
    // snprintf returns the full length even when it cuts. The heading is 51 characters, so a
    // 40-byte buffer gives len 39 and room 1, enough for the terminator.
    size_t len = (n < 0) ? 0 : (static_cast<size_t>(n) < out_size ? static_cast<size_t>(n) : out_size - 1);
    char *rest = out + len;
    size_t room = out_size - len;
    if ((id & 0xFFFFu) == MSG_LITERAL || (id & 0xFFFFu) == MSG_LITERAL2) {
        // For the two literal ids the first extra argument is the format itself.
        const char *fmt = va_arg(args, const char *);
        if (fmt)
            std::vsnprintf(rest, room, fmt, args);
    } else {
        char text[MSG_STRING_MAX + 1];
        int got = g_host.load_string ? g_host.load_string(id, text, sizeof text) : 0;
        if (got > 0) {
            text[sizeof text - 1] = 0;
            // The loaded string acts as the format, so the caller's arguments must match its
            // conversions.
            std::vsnprintf(rest, room, text, args);
        } else {
            std::snprintf(rest, room, "%s", "--No Error Message Text Available--");
        }
    }
    return std::strlen(out);
}

static int show_box(HWND owner, const char *text, const char *caption, unsigned style)
{
    if (g_host.close_splash)
        g_host.close_splash();
    // A capture replaces the real box, and its result is returned as the user's answer. It takes
    // the caption before the text, the reverse of the host's show.
    if (g_capture)
        return g_capture(caption, text, style);
    if (g_host.show)
        return g_host.show(owner, text, caption, style);
    std::fprintf(stderr, "%s %s\n", caption, text);
    return 1;   // IDOK
}

int MSG_NotImplemented(const char *name) { return MSG_SystemError(0, IDS_NOTIMPL, name ? name : ""); }

int MSG_SystemError(uint32_t code, unsigned id, ...)
{
    char text[MSG_TEXT_MAX];
    va_list args;
    va_start(args, id);
    MSG_FormatSystemError(text, sizeof text, code, id, args);
    va_end(args);
    return show_box(nullptr, text, "Error!", MSG_MB_OK | MSG_MB_ICONERROR);
}

int MSG_Warning(const char *text, HWND owner)
{
    return show_box(owner, text ? text : "", "Warning!", MSG_MB_ICONERROR);
}
