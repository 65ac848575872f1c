// MLWire: the frames of the link (see MLProto.h), written and checked
// without any socket, so the library, the peer and the tests share one
// reading of every byte that crosses the link.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "macro/link/MLProto.h"

enum { MLW_HEADER = 5 };   // u32 length + u8 kind

// Appends one frame (kind, payload of n bytes) to out. n must not exceed
// ML_FRAME_MAX.
void MLW_PutFrame(std::vector<uint8_t> *out, int kind, const void *payload, size_t n);
// Appends a BEGIN frame of packet type type.
void MLW_PutBegin(std::vector<uint8_t> *out, int type);
// Appends a FARRAY frame: depth dimensions (each >= 1) and their product
// of values. Returns 0, or -1 (nothing appended) for a bad depth, a
// dimension below 1 or a size beyond ML_FRAME_MAX.
int MLW_PutArray(std::vector<uint8_t> *out, const float *data, const int *dims, int depth);

// Reads a frame header from the first n bytes of p. Returns 1 with *kind and
// *length set, 0 when fewer than MLW_HEADER bytes are there, -1 for a length
// beyond ML_FRAME_MAX or an unknown kind.
int MLW_ParseHeader(const uint8_t *p, size_t n, int *kind, uint32_t *length);

// A decoded FARRAY payload; values points into the payload (unaligned
// little-endian float32s).
struct MlwArray {
    int depth;
    int dims[ML_DEPTH_MAX];
    size_t count;              // product of the dimensions
    const uint8_t *values;     // count * 4 bytes
};
// Checks and decodes a FARRAY payload of n bytes: depth 1..ML_DEPTH_MAX,
// every dimension >= 1, their product without overflow and exactly the
// bytes that remain. 0 ok, -1 malformed.
int MLW_DecodeArray(const uint8_t *payload, size_t n, MlwArray *out);
// Copies the values of a decoded array into data (count floats).
void MLW_CopyValues(const MlwArray *a, float *data);

// A STRING or SYMBOL payload is text without NUL bytes. 1 ok, 0 not.
int MLW_IsText(const uint8_t *payload, size_t n);

uint32_t MLW_GetU32(const uint8_t *p);
void MLW_PutU32(std::vector<uint8_t> *out, uint32_t v);

// What an MLOpen vector asks for.
struct MlwOpen {
    int port;          // from -linkname, 1..65535
    int listen;        // -linkmode Listen or Launch
};
// Reads an MLOpen vector (argc words, or up to the first null): -linkname
// must be a port number, -linkhost (when given) a loopback name,
// -linkprotocol (when given) TCP (any case), -linkmode Connect, Listen or
// Launch (any case); other options are ignored. 0 ok, -1 refused.
int MLW_ParseOpen(int argc, char **argv, MlwOpen *out);
