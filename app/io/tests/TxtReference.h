// The number scanner as it stood before the plain-decimal fast path: every
// token checked in a 256-character copy and converted by the program's
// float parser. The tests hold the new scanner against it.
#pragma once

// The former TXT_ScanFloat: same contract.
int REF_ScanFloat(const char **cursor, float *out, int convert);
