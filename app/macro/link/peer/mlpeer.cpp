// mlpeer: drives velplot3 over its link from a shell.
//
//   mlpeer [--listen PORT | --connect PORT] [--secret TEXT] [--timeout SEC] [SCRIPT]
//
// By default it listens on 127.0.0.1:PORT (3000) for velplot3, which
// connects with its default link text; --connect joins a velplot3 that
// listens ("3000 -linkmode Listen"), trying until the timeout. --listen 0 takes a free port and
// prints it. The session secret comes from --secret
// or the environment variable VELTRIX_LINK_SECRET and is sent first. Each
// line of SCRIPT (standard input when none) is one request:
//   any text                       macro text, or a "$putlink d" /
//                                  "$putlinkval v" request, sent as is
//   :getlink NAME RxC v1 v2 ...    "$getlink NAME" with an array (any number
//                                  of dimensions, "3x2" or "2x2x2")
//   :getlinkval NAME VALUE         "$getlinkval NAME" with the value string
//   :packet TYPE TEXT              a packet of another type
//   :sleep MS                      pause
//   :close                         close the link and stop
// Lines starting with '#' are skipped. Every token that arrives is printed
// on its own line ("string: ...", "symbol: ...", "array 3x2: ...", "end");
// after a request the peer waits for its reply symbol. It exits 0 after the
// script, 3 when velplot3 closed the link, 2 on a timeout, 1 on errors.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "macro/link/MLWire.h"

namespace {

int g_sock = -1;
int g_timeout_ms = 30000;
std::vector<uint8_t> g_in;

void say(const std::string &line)
{
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

bool send_bytes(const std::vector<uint8_t> &b)
{
    size_t done = 0;
    while (done < b.size()) {
        ssize_t n = send(g_sock, b.data() + done, b.size() - done, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

// Reads one frame; 1 ok, 0 closed, -1 timeout, -2 malformed.
int read_frame(int *kind, std::vector<uint8_t> *payload)
{
    for (;;) {
        uint32_t len = 0;
        int r = MLW_ParseHeader(g_in.data(), g_in.size(), kind, &len);
        if (r < 0)
            return -2;
        if (r == 1 && g_in.size() >= MLW_HEADER + size_t(len)) {
            payload->assign(g_in.begin() + MLW_HEADER, g_in.begin() + MLW_HEADER + len);
            g_in.erase(g_in.begin(), g_in.begin() + MLW_HEADER + len);
            return 1;
        }
        pollfd p = {g_sock, POLLIN, 0};
        if (poll(&p, 1, g_timeout_ms) <= 0)
            return -1;
        uint8_t buf[65536];
        ssize_t n = recv(g_sock, buf, sizeof buf, 0);
        if (n <= 0)
            return 0;
        g_in.insert(g_in.end(), buf, buf + n);
    }
}

// Prints frames until a symbol (the reply) or, with until_end, an END.
// Returns the exit status when the session must stop, else -1.
int print_replies(bool until_end)
{
    for (;;) {
        int kind;
        std::vector<uint8_t> p;
        int r = read_frame(&kind, &p);
        if (r == 0)
            return say("closed"), 3;
        if (r == -1)
            return say("timeout"), 2;
        if (r == -2)
            return say("malformed data"), 1;
        const std::string text(p.begin(), p.end());
        switch (kind) {
        case ML_F_STRING: say("string: " + text); break;
        case ML_F_SYMBOL: say("symbol: " + text); break;
        case ML_F_END: say("end"); break;
        case ML_F_FARRAY: {
            MlwArray a;
            if (MLW_DecodeArray(p.data(), p.size(), &a) != 0)
                return say("malformed array"), 1;
            std::string line = "array ";
            for (int i = 0; i < a.depth; ++i)
                line += (i ? "x" : "") + std::to_string(a.dims[i]);
            line += ":";
            std::vector<float> v(a.count);
            MLW_CopyValues(&a, v.data());
            for (float f : v) {
                char num[32];
                std::snprintf(num, sizeof num, " %g", f);
                line += num;
            }
            say(line);
            break;
        }
        default: say("frame " + std::to_string(kind)); break;
        }
        if (kind == ML_F_SYMBOL || (until_end && kind == ML_F_END))
            return -1;
    }
}

void put_string(std::vector<uint8_t> *b, const std::string &s) { MLW_PutFrame(b, ML_F_STRING, s.data(), s.size()); }

// One script line as a packet; false (with a message) when it is malformed.
bool build_packet(const std::string &line, std::vector<uint8_t> *b)
{
    std::istringstream in(line);
    std::string cmd;
    in >> cmd;
    int type = ML_MESSAGEPKT;
    if (cmd == ":packet") {
        in >> type;
        std::string rest;
        std::getline(in >> std::ws, rest);
        MLW_PutBegin(b, type);
        put_string(b, rest);
    } else if (cmd == ":getlinkval") {
        std::string name, value;
        in >> name;
        std::getline(in >> std::ws, value);
        MLW_PutBegin(b, type);
        put_string(b, "$getlinkval " + name);
        put_string(b, value);
    } else if (cmd == ":getlink") {
        std::string name, shape;
        in >> name >> shape;
        std::vector<int> dims;
        std::istringstream sh(shape);
        for (std::string d; std::getline(sh, d, 'x');)
            dims.push_back(std::atoi(d.c_str()));
        std::vector<float> v;
        for (float f; in >> f;)
            v.push_back(f);
        size_t count = 1;
        for (int d : dims)
            count *= d > 0 ? size_t(d) : 0;
        if (dims.empty() || v.size() != count) {
            say("error: the values do not fill the shape " + shape);
            return false;
        }
        MLW_PutBegin(b, type);
        put_string(b, "$getlink " + name);
        if (MLW_PutArray(b, v.data(), dims.data(), int(dims.size())) != 0) {
            say("error: bad shape " + shape);
            return false;
        }
    } else {
        MLW_PutBegin(b, type);
        put_string(b, line);
    }
    MLW_PutFrame(b, ML_F_END, nullptr, 0);
    return true;
}

int open_link(bool listen_mode, int port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (!listen_mode) {
        // velplot3 may not listen yet: try again until the timeout.
        for (int waited = 0; waited < g_timeout_ms; waited += 50) {
            int s = socket(AF_INET, SOCK_STREAM, 0);
            if (s < 0)
                return -1;
            if (connect(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0) {
                say("connected to 127.0.0.1:" + std::to_string(port));
                return s;
            }
            close(s);
            usleep(50000);
        }
        return -1;
    }
    int s = socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        return -1;
    int one = 1;
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || listen(s, 1) != 0)
        return close(s), -1;
    socklen_t alen = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr *>(&a), &alen);   // port 0: the one the system chose
    say("listening on 127.0.0.1:" + std::to_string(ntohs(a.sin_port)));
    pollfd p = {s, POLLIN, 0};
    int c = poll(&p, 1, g_timeout_ms) > 0 ? accept(s, nullptr, nullptr) : -1;
    close(s);
    return c;
}

}  // namespace

int main(int argc, char **argv)
{
    bool listen_mode = true;
    int port = 3000;
    const char *secret = std::getenv(ML_SECRET_ENV);
    const char *script = nullptr;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if ((a == "--listen" || a == "--connect") && i + 1 < argc) {
            listen_mode = a == "--listen";
            port = std::atoi(argv[++i]);
        } else if (a == "--secret" && i + 1 < argc) {
            secret = argv[++i];
        } else if (a == "--timeout" && i + 1 < argc) {
            g_timeout_ms = std::atoi(argv[++i]) * 1000;
        } else if (a[0] != '-' && !script) {
            script = argv[i];
        } else {
            std::fprintf(stderr, "usage: mlpeer [--listen PORT | --connect PORT] [--secret TEXT] [--timeout SEC] [SCRIPT]\n");
            return 1;
        }
    }
    if (!secret || !*secret || std::strlen(secret) > ML_SECRET_MAX) {
        std::fprintf(stderr, "mlpeer: no session secret (--secret or %s)\n", ML_SECRET_ENV);
        return 1;
    }
    std::ifstream file;
    if (script) {
        file.open(script);
        if (!file) {
            std::fprintf(stderr, "mlpeer: cannot read %s\n", script);
            return 1;
        }
    }
    std::istream &in = script ? static_cast<std::istream &>(file) : std::cin;

    g_sock = open_link(listen_mode, port);
    if (g_sock < 0) {
        std::fprintf(stderr, "mlpeer: no connection on 127.0.0.1:%d: %s\n", port, std::strerror(errno));
        return 1;
    }
    std::vector<uint8_t> hello;
    MLW_PutFrame(&hello, ML_F_HELLO, secret, std::strlen(secret));
    if (!send_bytes(hello))
        return say("closed"), 3;
    int status = print_replies(true);   // the greeting
    if (status >= 0)
        return status;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        if (line == ":close")
            break;
        if (line.compare(0, 7, ":sleep ") == 0) {
            usleep(useconds_t(std::atoi(line.c_str() + 7)) * 1000);
            continue;
        }
        std::vector<uint8_t> packet;
        if (!build_packet(line, &packet))
            return 1;
        if (!send_bytes(packet))
            return say("closed"), 3;
        status = print_replies(false);
        if (status >= 0)
            return status;
    }
    close(g_sock);
    return 0;
}
