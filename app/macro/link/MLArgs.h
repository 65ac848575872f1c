// MLArgs: the argument vector that opens a link, built from the link text
// the user types ("3000", "3000@host", "3000 -linkmode Listen").
#pragma once
#include <string>
#include <vector>

// The words of an MLOpen vector, without the closing null.
struct MlArgs {
    std::vector<std::string> words;
};

// Builds the vector of text: leading blanks and tabs skipped, tabs read as
// blanks; "-linkname" and the name (up to an at sign or a blank); after an
// at sign "-linkhost" and the next word, or "localhost" when nothing or an
// option follows; each option word passes through with the next word as its
// value (an empty value when that word is an option or missing); then
// "-linkprotocol" "TCP" when a host was given and no protocol option, and
// "-linkmode" "Connect" when no mode option. Returns 1 with out filled, 0
// (out emptied) for an empty text or one with a blank before its at sign.
int VML_BuildArgs(const char *text, MlArgs *out);

// A null-terminated char* vector over args' words (valid while args lives
// unchanged).
std::vector<char *> VML_ArgVector(MlArgs *args);
