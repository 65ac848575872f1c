// MLProto: the computer-algebra link as velplot3 and its link library
// (mthlnk32) speak it, shared by the program, the library and the peer.
//
// The library's calls are plain C with the cdecl convention; every count and
// dimension is a C int (32 bits on every target, unlike long, which is 64
// bits under x86_64 winelib), sizes on the wire are 32-bit little-endian.
//
// Transport: one TCP connection on 127.0.0.1 only. The link name is the
// port (1-65535). "-linkmode Connect" (the default) connects to a peer that
// listens; "-linkmode Listen" (or "Launch") listens on 127.0.0.1 and takes
// one peer. "-linkhost" must name the loopback host ("localhost",
// "127.0.0.1"); any other host is refused, so the link never leaves the
// machine.
//
// Frames: every unit on the wire is a frame
//     u32 length   bytes that follow the kind byte (at most ML_FRAME_MAX)
//     u8  kind     one of MlFrameKind
//     length bytes of payload
// Payloads:
//     ML_F_HELLO   the session secret (1..ML_SECRET_MAX bytes); sent by the
//                  peer first of all, before anything else
//     ML_F_BEGIN   u32 packet type (5 = a message packet, ML_MESSAGEPKT)
//     ML_F_END     empty: ends the packet begun by ML_F_BEGIN
//     ML_F_STRING  the text's bytes (no terminator, no NUL inside)
//     ML_F_SYMBOL  the symbol's bytes (no terminator, no NUL inside)
//     ML_F_FARRAY  u32 depth (1..ML_DEPTH_MAX), depth x i32 dimensions
//                  (each >= 1), then the float32 values in row-major order
//                  (the product of the dimensions, which must fit in the
//                  frame exactly)
// The peer sends requests as packets: BEGIN(5), its tokens, END. The library
// answers with bare tokens (the program ends only its greeting with END):
// the greeting STRING "$VeltrixReady" then END, and for each request any
// data (STRING or FARRAY) then one SYMBOL "$VeltrixReady" or "$Failed".
//
// Authentication: the library takes the session secret from the environment
// variable ML_SECRET_ENV (velplot3 sets it from [MathLink] Secret when that
// key is given). A link without a secret never opens. After the TCP
// connection is made, the library waits (at most ML_HELLO_TIMEOUT_MS) for
// the peer's HELLO and compares it with the secret; a missing or wrong
// secret closes the connection before the greeting, and MLConnect fails with
// ML_EAUTH. The library never sends the secret, so a foreign listener learns
// nothing from a Connect-mode link.
#pragma once
#include <cstdint>

enum MlFrameKind {
    ML_F_HELLO = 'H',
    ML_F_BEGIN = 'B',
    ML_F_END = 'E',
    ML_F_STRING = 'S',
    ML_F_SYMBOL = 'Y',
    ML_F_FARRAY = 'A',
};

enum {
    ML_MESSAGEPKT = 5,                 // the only packet type velplot3 serves
    ML_ILLEGALPKT = 0,                 // MLNextPacket's answer on an error
    ML_FRAME_MAX = 64 * 1024 * 1024,   // largest payload of one frame
    ML_SECRET_MAX = 256,               // bytes of a session secret
    ML_DEPTH_MAX = 16,                 // dimensions of a float array
    ML_HELLO_TIMEOUT_MS = 10000,       // wait for the peer's secret
    ML_CONNECT_TIMEOUT_MS = 10000,     // wait for a connection (either mode)
};

#define ML_SECRET_ENV "VELTRIX_LINK_SECRET"

// Error codes of MLError (0: none); MLErrorMessage gives the text.
enum MlError {
    ML_EOK = 0,
    ML_EDEAD = 1,        // "the link is dead"
    ML_ECLOSED = 11,     // "the other side closed the link"
    ML_EPROTOCOL = 12,   // "malformed data from the other side"
    ML_EAUTH = 13,       // "the other side did not give the session secret"
    ML_ENOSECRET = 14,   // "no session secret is set"
    ML_ECONNECT = 15,    // "cannot make the connection"
    ML_EARGS = 16,       // "bad link arguments"
    ML_EMEMORY = 17,     // "out of memory"
    ML_EGETSEQ = 18,     // "the next token is not of the kind asked for"
    ML_ECANCEL = 19,     // "the wait was abandoned"
};

// The calls of the library, in the order the program binds them.
struct MLink;
typedef MLink *MLINK;
typedef int (*MLYieldFunction)(void);   // non-zero: abandon the wait

extern "C" {
typedef MLINK (*ML_Open_fn)(int argc, char **argv);
typedef int (*ML_Link_fn)(MLINK link);                          // Ready, Connect, Flush, NewPacket, EndPacket, Error, ClearError
typedef void (*ML_Close_fn)(MLINK link);
typedef int (*ML_GetString_fn)(MLINK link, const char **text);
typedef void (*ML_DisownString_fn)(MLINK link, const char *text);
typedef int (*ML_PutText_fn)(MLINK link, const char *text);      // PutString, PutSymbol
typedef int (*ML_NextPacket_fn)(MLINK link);
typedef int (*ML_PutFloatArray_fn)(MLINK link, const float *data, const int *dims, const char **heads, int depth);
typedef int (*ML_GetFloatArray_fn)(MLINK link, float **data, int **dims, char ***heads, int *depth);
typedef void (*ML_DisownFloatArray_fn)(MLINK link, float *data, int *dims, char **heads, int depth);
typedef int (*ML_SetError_fn)(MLINK link, int code);
typedef const char *(*ML_ErrorMessage_fn)(MLINK link);
typedef int (*ML_SetYieldFunction_fn)(MLINK link, MLYieldFunction proc);
}
