// ProjectFile: writing the program's own project file.
//
// One HDF file per dataset, its elements in this order: the dataset as a
// 32-bit float scientific data set (label = name, format, "cartesian",
// dimension labels, formats and scales, display range); every overlay of
// every plot window as a tag-802 element; per plot window its picture as
// an 8-bit raster image with palette (run-length compressed), the palette of
// a user colour table, and its settings macro as a tag-8005 element labelled
// "<window name>.macro"; partner datasets; the tag-8000 startup record (LF
// lines, no NUL); the notes as the annotation description of (700, dataset
// reference).
//
// The whole file is written at a temporary name beside the target and only
// renamed over it once every element is in. Any failed element fails the
// save with a text saying which, and the previous file stays as it was.
// Before the rename the previous file is copied to its backup name (the
// file name cut at its first '.', plus ".BAK"). Paths are native paths.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Dataset;

// An overlay: its metafile bits and the reference it got in the file.
struct ProjectOverlay {
    int mapping, xext, yext;    // the picture record (mapping 8 and extents 0 for the program's own)
    std::vector<uint8_t> wmf;   // metafile bits (no placeable header)
    int reference;              // set by the save
};

// A plot window of the dataset, in window-list order.
struct ProjectWindow {
    std::string name;                 // window name with instance number
    std::vector<uint8_t> pixels;      // rendered picture, top-down, width * height
    int width, height;
    std::vector<uint8_t> rgb;         // 768 bytes: the picture's palette
    std::string user_table;           // name of a user colour table to store, or empty
    std::vector<uint8_t> user_rgb;    // its 768 bytes
    std::string macro;                // settings macro text
    const Dataset *partner;           // a partner dataset of another dataset, or null
    std::vector<ProjectOverlay> overlays;
    int overlay_rect[4];              // left, top, right, bottom
    int palette_reference;            // set by the save (0: none written)
};

// What a save writes besides the windows.
struct ProjectContent {
    const Dataset *dataset;
    std::vector<std::string> sheet_fonts;   // font specs of the spreadsheet windows
    std::vector<std::string> note_fonts;    // font specs of the notebook windows
    int selection[4];                       // first column, first row, last column, last row
    std::vector<ProjectWindow> windows;
};

// The startup record's text for the dataset reference and the references
// the windows got (partner_refs: one per window, 0 where none).
std::string PROJ_StartupRecord(const ProjectContent *content, const char *saved_path, int dataset_ref,
                               const std::vector<int> &partner_refs);

// Writes the project file to native_path; shown_path is the path as the
// user gave it (for the startup record). 0 on success (overlay and palette
// references are stored in content); -1 on failure with the reason in
// *error (the previous file and its backup stay as they were).
int PROJ_Write(ProjectContent *content, const char *native_path, const char *shown_path, std::string *error);

// The data set of element 1 appended to (or creating) the HDF file at
// native_path, without a replacement: the writer's building block. The
// reference, or -1.
int PROJ_PutDataset(const Dataset *ds, const char *native_path);

// Reads the element (tag, reference) of the HDF file at native_path into
// *out. 0 read; 1 there is no such element; -1 the file cannot be read (or
// fails the HDF structure check).
int PROJ_ReadElement(const char *native_path, int tag, int reference, std::vector<uint8_t> *out);
