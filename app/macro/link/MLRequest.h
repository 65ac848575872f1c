// MLRequest: how the program reads the first string of a request packet.
#pragma once

enum MlRequestKind {
    MLR_GETLINK,       // "$getlink <dataset>": an array arrives as a new dataset
    MLR_PUTLINK,       // "$putlink <dataset>": the dataset goes out as an array
    MLR_GETLINKVAL,    // "$getlinkval <variable>": a string arrives as its value
    MLR_PUTLINKVAL,    // "$putlinkval <variable>": its value goes out as a string
    MLR_MACRO,         // anything else: macro text
};

enum {
    MLR_NAME_MAX = 255,     // characters of a name kept from a request
    MLR_VALUE_LIMIT = 200,  // a request or value this long or longer is not stored
};

// Classifies request by its exact prefix (case counts) and copies the rest
// into name (bounded to MLR_NAME_MAX characters, always terminated; empty
// for macro text). name needs MLR_NAME_MAX + 1 bytes.
MlRequestKind VML_ParseRequest(const char *request, char *name);

// The texts a failed request leaves in mathlink_lasterror (%s: the name).
#define MLR_TEXT_NO_ERROR "No Previous Error."
#define MLR_TEXT_PACKET_TYPE "Unsupported packet type -- must be MESSAGEPKT."
#define MLR_TEXT_FIRST_TOKEN "First token in packet must be STRING."
#define MLR_TEXT_BAD_COMMAND "Error in command"
#define MLR_TEXT_NAME_CONFLICT "Dataset name conflict."
#define MLR_TEXT_NO_MEMORY "Could not allocate memory for array."
#define MLR_TEXT_UNKNOWN_DATASET "Unknown dataset -- '%s'"
#define MLR_TEXT_UNKNOWN_SCALAR "Unknown scalar variable -- '%s'"
#define MLR_TEXT_VALUE_TOO_LONG "Value too long for scalar variable -- '%s'"
#define MLR_TEXT_SCALAR_REFUSED "Cannot set scalar variable -- '%s'"
