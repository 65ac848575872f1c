// mthlnk32: velplot3's link library, a winelib DLL over one loopback TCP
// connection (the host's own sockets, which winelib reaches directly). The frames, the authentication and the error codes are those
// of macro/link/MLProto.h; every wait goes through poll() in short steps
// so the yield function (when set) runs while the library blocks.
//
// Built with ML_FAULT_SWITCH (the test library "mlfault"), the call named by
// the environment variable MTHLNK32_FAULT writes through a null pointer, so
// the program's guard around library calls can be tested.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "macro/link/MLProto.h"
#include "macro/link/MLWire.h"

typedef int SOCKET;
enum { INVALID_SOCKET = -1 };

struct MLink {
    SOCKET sock;               // the connection, INVALID_SOCKET before MLConnect
    SOCKET listener;           // Listen mode: bound to 127.0.0.1 until the peer came
    MlwOpen open;              // what MLOpen was asked for
    int error;                 // MlError of the link
    int eof;                   // the other side closed its end
    int in_packet;             // between MLNextPacket and the packet's END
    std::vector<uint8_t> in;   // received, not yet consumed from in_pos on
    size_t in_pos;
    std::vector<uint8_t> out;  // put, not yet flushed
    MLYieldFunction yield;
};

static int g_open_error;   // error of the last failed MLOpen (MLError(NULL))

enum { STEP_MS = 50 };

#ifdef ML_FAULT_SWITCH
static void fault_point(const char *call)
{
    char want[64] = "";
    if (GetEnvironmentVariableA("MTHLNK32_FAULT", want, sizeof want) && !strcmp(want, call))
        *static_cast<volatile int *>(nullptr) = 0;
}
#define FAULT_POINT(name) fault_point(name)
#else
#define FAULT_POINT(name) ((void)0)
#endif

static int fail(MLink *l, int code)
{
    if (!l->error)
        l->error = code;
    return 0;
}

// Waits until sock is readable (or writable) or ms milliseconds passed (-1:
// no limit), calling the yield function between steps. 1 ready, 0 timed
// out, -1 failed (error set).
static int wait_socket(MLink *l, SOCKET sock, int for_write, int ms)
{
    for (int waited = 0; ms < 0 || waited < ms; waited += STEP_MS) {
        pollfd p = {sock, short(for_write ? POLLOUT : POLLIN), 0};
        int r = poll(&p, 1, STEP_MS);
        if (r > 0)
            return 1;
        if (r < 0 && errno != EINTR)
            return fail(l, ML_EDEAD), -1;
        if (l->yield && l->yield())
            return fail(l, ML_ECANCEL), -1;
    }
    return 0;
}

// Reads what is there into the input buffer. 1 read something, 0 closed or
// failed (error set).
static int receive(MLink *l)
{
    if (l->in_pos > 0 && l->in_pos == l->in.size()) {
        l->in.clear();
        l->in_pos = 0;
    }
    char buf[65536];
    ssize_t n = recv(l->sock, buf, sizeof buf, 0);
    if (n == 0) {
        l->eof = 1;
        return fail(l, ML_ECLOSED);
    }
    if (n < 0)
        return fail(l, ML_EDEAD);
    l->in.insert(l->in.end(), buf, buf + n);
    return 1;
}

// Makes n bytes past in_pos available, waiting up to ms (-1: no limit).
static int need(MLink *l, size_t n, int ms)
{
    if (l->error)
        return 0;
    while (l->in.size() - l->in_pos < n) {
        if (l->eof)
            return fail(l, ML_ECLOSED);
        int r = wait_socket(l, l->sock, 0, ms);
        if (r == 0)
            return fail(l, ML_EDEAD);
        if (r < 0 || !receive(l))
            return 0;
    }
    return 1;
}

// The next whole frame, not consumed. 1 with kind, payload and length set;
// 0 on an error (set).
static int peek_frame(MLink *l, int *kind, const uint8_t **payload, uint32_t *length, int ms = -1)
{
    if (!need(l, MLW_HEADER, ms))
        return 0;
    if (MLW_ParseHeader(l->in.data() + l->in_pos, l->in.size() - l->in_pos, kind, length) != 1)
        return fail(l, ML_EPROTOCOL);
    if (!need(l, MLW_HEADER + size_t(*length), ms))
        return 0;
    *payload = l->in.data() + l->in_pos + MLW_HEADER;
    return 1;
}

static void consume_frame(MLink *l, uint32_t length) { l->in_pos += MLW_HEADER + size_t(length); }

static int send_all(MLink *l)
{
    size_t done = 0;
    while (done < l->out.size()) {
        if (wait_socket(l, l->sock, 1, -1) < 0)
            return 0;
        ssize_t n = send(l->sock, l->out.data() + done, l->out.size() - done, MSG_NOSIGNAL);
        if (n <= 0)
            return fail(l, ML_EDEAD);
        done += size_t(n);
    }
    l->out.clear();
    return 1;
}

static int read_secret(std::string *secret)
{
    char buf[ML_SECRET_MAX + 2];
    DWORD n = GetEnvironmentVariableA(ML_SECRET_ENV, buf, sizeof buf);
    if (n == 0 || n > ML_SECRET_MAX)
        return 0;
    secret->assign(buf, n);
    SecureZeroMemory(buf, sizeof buf);
    return 1;
}

// Compares without leaking where the texts differ.
static int same_secret(const uint8_t *a, size_t an, const std::string &b)
{
    unsigned diff = an != b.size();
    for (size_t i = 0; i < b.size(); ++i)
        diff |= unsigned(a[i < an ? i : 0] ^ uint8_t(b[i]));
    return diff == 0;
}

static sockaddr_in loopback(int port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

static void close_socket(SOCKET *s)
{
    if (*s != INVALID_SOCKET)
        close(*s);
    *s = INVALID_SOCKET;
}

extern "C" {

MLINK MLOpen(int argc, char **argv)
{
    FAULT_POINT("MLOpen");
    g_open_error = 0;
    MlwOpen o;
    if (MLW_ParseOpen(argc, argv, &o) != 0)
        return g_open_error = ML_EARGS, nullptr;
    std::string secret;
    if (!read_secret(&secret))
        return g_open_error = ML_ENOSECRET, nullptr;
    MLink *l = new (std::nothrow) MLink();
    if (!l)
        return g_open_error = ML_EMEMORY, nullptr;
    l->sock = l->listener = INVALID_SOCKET;
    l->open = o;
    if (o.listen) {
        l->listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        int one = 1;
        if (l->listener != INVALID_SOCKET)
            setsockopt(l->listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a = loopback(o.port);
        if (l->listener == INVALID_SOCKET || bind(l->listener, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 ||
            listen(l->listener, 1) != 0) {
            close_socket(&l->listener);
            delete l;
            return g_open_error = ML_ECONNECT, nullptr;
        }
    }
    return l;
}

int MLSetYieldFunction(MLINK l, MLYieldFunction proc)
{
    if (!l)
        return 0;
    l->yield = proc;
    return 1;
}

int MLConnect(MLINK l)
{
    FAULT_POINT("MLConnect");
    if (!l)
        return 0;
    if (l->sock != INVALID_SOCKET)
        return 1;
    if (l->error)
        return 0;
    if (l->open.listen) {
        if (wait_socket(l, l->listener, 0, ML_CONNECT_TIMEOUT_MS) != 1)
            return fail(l, ML_ECONNECT);
        l->sock = accept(l->listener, nullptr, nullptr);
        close_socket(&l->listener);
    } else {
        l->sock = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        if (l->sock != INVALID_SOCKET) {
            const int flags = fcntl(l->sock, F_GETFL);
            fcntl(l->sock, F_SETFL, flags | O_NONBLOCK);
            sockaddr_in a = loopback(l->open.port);
            connect(l->sock, reinterpret_cast<sockaddr *>(&a), sizeof a);
            int err = 0;
            socklen_t len = sizeof err;
            if (wait_socket(l, l->sock, 1, ML_CONNECT_TIMEOUT_MS) != 1 ||
                getsockopt(l->sock, SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err)
                close_socket(&l->sock);
            if (l->sock != INVALID_SOCKET)
                fcntl(l->sock, F_SETFL, flags);
        }
    }
    if (l->sock == INVALID_SOCKET)
        return fail(l, ML_ECONNECT);

    // The peer proves it belongs to this session before anything is sent.
    std::string secret;
    int kind = 0;
    const uint8_t *p = nullptr;
    uint32_t n = 0;
    int ok = read_secret(&secret) && peek_frame(l, &kind, &p, &n, ML_HELLO_TIMEOUT_MS) && kind == ML_F_HELLO &&
             same_secret(p, n, secret);
    SecureZeroMemory(&secret[0], secret.size());
    if (!ok) {
        l->error = ML_EAUTH;
        close_socket(&l->sock);
        l->in.clear();
        l->in_pos = 0;
        return 0;
    }
    consume_frame(l, n);
    return 1;
}

int MLReady(MLINK l)
{
    FAULT_POINT("MLReady");
    if (!l || l->sock == INVALID_SOCKET)
        return 0;
    if (l->in.size() > l->in_pos || l->eof || l->error)
        return 1;
    pollfd p = {l->sock, POLLIN, 0};
    if (poll(&p, 1, 0) > 0) {
        receive(l);
        return 1;
    }
    return 0;
}

int MLFlush(MLINK l)
{
    if (!l || l->error || l->sock == INVALID_SOCKET)
        return 0;
    return send_all(l);
}

void MLClose(MLINK l)
{
    if (!l)
        return;
    close_socket(&l->sock);
    close_socket(&l->listener);
    delete l;
}

int MLNextPacket(MLINK l)
{
    if (!l)
        return ML_ILLEGALPKT;
    for (;;) {
        int kind;
        const uint8_t *p;
        uint32_t n;
        if (!peek_frame(l, &kind, &p, &n))
            return ML_ILLEGALPKT;
        consume_frame(l, n);
        if (kind == ML_F_HELLO || (kind == ML_F_BEGIN && n != 4))
            return fail(l, ML_EPROTOCOL), ML_ILLEGALPKT;
        if (kind == ML_F_BEGIN) {
            l->in_packet = 1;
            return int(MLW_GetU32(p));
        }
    }
}

int MLNewPacket(MLINK l)
{
    if (!l || l->error)
        return 0;
    while (l->in_packet) {
        int kind;
        const uint8_t *p;
        uint32_t n;
        if (!peek_frame(l, &kind, &p, &n))
            return 0;
        consume_frame(l, n);
        if (kind == ML_F_END)
            l->in_packet = 0;
    }
    return 1;
}

int MLEndPacket(MLINK l)
{
    if (!l || l->error)
        return 0;
    MLW_PutFrame(&l->out, ML_F_END, nullptr, 0);
    return 1;
}

// A string of the packet in hand: 0 (nothing consumed, no error) when the
// next token is of another kind.
int MLGetString(MLINK l, const char **text)
{
    FAULT_POINT("MLGetString");
    *text = nullptr;
    if (!l || !l->in_packet)
        return 0;
    int kind;
    const uint8_t *p;
    uint32_t n;
    if (!peek_frame(l, &kind, &p, &n) || kind != ML_F_STRING)
        return 0;
    if (!MLW_IsText(p, n))
        return fail(l, ML_EPROTOCOL);
    char *copy = static_cast<char *>(std::malloc(size_t(n) + 1));
    if (!copy)
        return fail(l, ML_EMEMORY);
    std::memcpy(copy, p, n);
    copy[n] = 0;
    consume_frame(l, n);
    *text = copy;
    return 1;
}

void MLDisownString(MLINK, const char *text) { std::free(const_cast<char *>(text)); }

static int put_text(MLINK l, int kind, const char *text)
{
    if (!l || l->error || !text)
        return 0;
    const size_t n = std::strlen(text);
    if (n > ML_FRAME_MAX)
        return 0;
    MLW_PutFrame(&l->out, kind, text, n);
    return 1;
}

int MLPutString(MLINK l, const char *text) { return put_text(l, ML_F_STRING, text); }
int MLPutSymbol(MLINK l, const char *name) { return put_text(l, ML_F_SYMBOL, name); }

int MLPutFloatArray(MLINK l, const float *data, const int *dims, const char **, int depth)
{
    if (!l || l->error || !data || !dims)
        return 0;
    return MLW_PutArray(&l->out, data, dims, depth) == 0;
}

int MLGetFloatArray(MLINK l, float **data, int **dims, char ***heads, int *depth)
{
    FAULT_POINT("MLGetFloatArray");
    *data = nullptr;
    *dims = nullptr;
    *heads = nullptr;
    *depth = 0;
    if (!l || !l->in_packet)
        return 0;
    int kind;
    const uint8_t *p;
    uint32_t n;
    if (!peek_frame(l, &kind, &p, &n) || kind != ML_F_FARRAY)
        return 0;
    MlwArray a;
    if (MLW_DecodeArray(p, n, &a) != 0)
        return fail(l, ML_EPROTOCOL);
    float *values = static_cast<float *>(std::malloc(a.count * sizeof(float)));
    int *d = static_cast<int *>(std::malloc(size_t(a.depth) * sizeof(int)));
    if (!values || !d) {
        std::free(values);
        std::free(d);
        return fail(l, ML_EMEMORY);
    }
    MLW_CopyValues(&a, values);
    std::memcpy(d, a.dims, size_t(a.depth) * sizeof(int));
    consume_frame(l, n);
    *data = values;
    *dims = d;
    *depth = a.depth;
    return 1;
}

void MLDisownFloatArray(MLINK, float *data, int *dims, char **, int)
{
    std::free(data);
    std::free(dims);
}

int MLError(MLINK l) { return l ? l->error : g_open_error; }

int MLClearError(MLINK l)
{
    if (!l)
        return 0;
    l->error = 0;
    return 1;
}

#ifndef ML_OMIT_SETERROR
int MLSetError(MLINK l, int code)
{
    if (!l)
        return 0;
    l->error = code;
    return 1;
}
#endif

const char *MLErrorMessage(MLINK l)
{
    switch (MLError(l)) {
    case ML_EOK: return "no error";
    case ML_EDEAD: return "the link is dead";
    case ML_ECLOSED: return "the other side closed the link";
    case ML_EPROTOCOL: return "malformed data from the other side";
    case ML_EAUTH: return "the other side did not give the session secret";
    case ML_ENOSECRET: return "no session secret is set";
    case ML_ECONNECT: return "cannot make the connection";
    case ML_EARGS: return "bad link arguments";
    case ML_EMEMORY: return "out of memory";
    case ML_ECANCEL: return "the wait was abandoned";
    default: return "unknown error";
    }
}

}  // extern "C"
