#include "plot/color/ClrFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <hdf.h>

#include "core/base/File.h"
#include "core/base/HdfCheck.h"
#include "core/base/Replace.h"
#include "plot/color/ClrLib.h"

namespace {

enum { NATIVE_MAX = 4096, HDF_TAG_IP8 = 201, HDF_TAG_LUT = 301, HDF_SPECIAL_BIT = 0x4000 };
const unsigned char kHdfMagic[4] = {0x0e, 0x03, 0x13, 0x01};

// The part of a path after its last separator ('\' in the program's own
// paths, '/' in native ones).
const char *base_name(const char *path)
{
    const char *b = FILE_BaseName(path);
    const char *slash = std::strrchr(b, '/');
    return slash ? slash + 1 : b;
}

uint32_t be32(const unsigned char *p) { return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]; }
uint16_t be16(const unsigned char *p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

// Walks the data descriptors of an HDF file (magic, every descriptor block
// and element inside the file, the block chain without loops) and calls
// visit(tag, length) for each used descriptor; false when the walk fails or
// visit refuses one.
template <typename Visit>
bool walk_descriptors(const char *native, Visit visit)
{
    FILE *f = std::fopen(native, "rb");
    if (!f)
        return false;
    bool ok = false;
    long size = -1;
    unsigned char head[4];
    if (std::fseek(f, 0, SEEK_END) == 0)
        size = std::ftell(f);
    if (size >= 16 && std::fseek(f, 0, SEEK_SET) == 0 && std::fread(head, 1, 4, f) == 4 &&
        std::memcmp(head, kHdfMagic, 4) == 0) {
        uint64_t fsize = static_cast<uint64_t>(size);
        uint64_t at = 4;
        ok = true;
        for (uint64_t blocks = 0; ok && at != 0; ++blocks) {
            unsigned char bh[6];
            if (blocks > fsize / 6 || at + 6 > fsize || std::fseek(f, static_cast<long>(at), SEEK_SET) != 0 ||
                std::fread(bh, 1, 6, f) != 6) {
                ok = false;
                break;
            }
            uint64_t ndds = be16(bh);
            uint64_t next = be32(bh + 2);
            if (at + 6 + ndds * 12 > fsize || (next != 0 && next <= at)) {
                ok = false;
                break;
            }
            for (uint64_t i = 0; i < ndds && ok; ++i) {
                unsigned char dd[12];
                if (std::fread(dd, 1, 12, f) != 12) {
                    ok = false;
                    break;
                }
                uint16_t tag = be16(dd);
                uint64_t off = be32(dd + 4), len = be32(dd + 8);
                if (tag == 1 || tag == 0)   // an empty slot
                    continue;
                if (off > fsize || len > fsize - off || !visit(tag, len))
                    ok = false;
            }
            at = next;
        }
    }
    std::fclose(f);
    return ok;
}

// The HDF structure check every file passes before HDF4 opens it: HDF4
// trusts a file's block chain, and a damaged one makes it overrun or
// allocate without bound.
bool hdf_check(const char *native) { return HdfCheck_File(native, nullptr); }

// Palettes (tag 201, and the older tag 301 the palette interface also
// reads) are read whole into a 768-byte table: a longer one is refused, and
// so is a special (compressed, linked, external) one, which HDF4 would read
// through code that asserts on damaged headers; palettes are plain elements.
bool palettes_fit(const char *native)
{
    return walk_descriptors(native, [](uint16_t tag, uint64_t len) {
        uint16_t base = tag & ~HDF_SPECIAL_BIT;
        if (base != HDF_TAG_IP8 && base != HDF_TAG_LUT)
            return true;
        return tag == base && len <= CLR_RAW_BYTES;
    });
}

// A file HDF4 may read palettes from.
bool hdf_palette_file_ok(const char *native) { return hdf_check(native) && palettes_fit(native); }

int native_of(const char *path, char *out) { return FILE_NativePath(path, out, NATIVE_MAX) ? 0 : -1; }

// Count of tag-201 elements of a checked file, -1 when it cannot be opened.
int count_palettes(const char *native)
{
    int32 fid = Hopen(native, DFACC_READ, 0);
    if (fid == FAIL)
        return -1;
    int32 n = Hnumber(fid, HDF_TAG_IP8);
    Hclose(fid);
    return n < 0 ? -1 : static_cast<int>(n);
}

int load_raw(const char *path)
{
    size_t len = 0;
    char *buf = FILE_ReadHead(path, CLR_RAW_BYTES, &len);
    if (!buf)
        return -1;
    if (len < CLR_RAW_BYTES) {
        std::free(buf);
        return -1;
    }
    uint8_t rgb[768];
    const unsigned char *raw = reinterpret_cast<const unsigned char *>(buf);
    for (int i = 0; i < 256; ++i) {
        rgb[3 * i] = raw[i];
        rgb[3 * i + 1] = raw[256 + i];
        rgb[3 * i + 2] = raw[512 + i];
    }
    std::free(buf);
    return CLR_AddTable(base_name(path), rgb, 0);
}

int load_hdf(const char *path, const char *native)
{
    if (!hdf_palette_file_ok(native))
        return -1;
    DFPrestart();
    int n = count_palettes(native);
    if (n <= 0)
        return -1;
    for (int i = 0; i < n; ++i) {
        uint8_t rgb[768] = {};
        if (DFPgetpal(native, rgb) == FAIL)
            return -1;
        uint16 ref = DFPlastref();
        char label[CLR_NAME_MAX] = "";
        char name[CLR_NAME_MAX];
        DFANclear();
        if (DFANgetlabel(native, HDF_TAG_IP8, ref, label, sizeof label) != FAIL && label[0]) {
            label[sizeof label - 1] = 0;
            std::snprintf(name, sizeof name, "%s", label);
        } else {
            std::snprintf(name, sizeof name, "%s_%d", base_name(path), i);
        }
        if (CLR_AddTable(name, rgb, 0) != 0)
            return -1;
    }
    return 0;
}

} // namespace

int CLR_IsHdfFile(const char *path)
{
    char native[NATIVE_MAX];
    if (native_of(path, native) != 0)
        return -1;
    FILE *f = std::fopen(native, "rb");
    if (!f)
        return -1;
    unsigned char head[4];
    size_t got = std::fread(head, 1, 4, f);
    std::fclose(f);
    return (got == 4 && std::memcmp(head, kHdfMagic, 4) == 0) ? 0 : -1;
}

int CLR_CountHdfPalettes(const char *path)
{
    char native[NATIVE_MAX];
    if (native_of(path, native) != 0 || !hdf_palette_file_ok(native))
        return -1;
    return count_palettes(native);
}

int CLR_LoadFile(const char *path)
{
    char native[NATIVE_MAX];
    if (!path || native_of(path, native) != 0)
        return -1;
    if (CLR_IsHdfFile(path) != 0)
        return load_raw(path);
    return load_hdf(path, native);
}

int CLR_ReadHdfPalette(const char *path, int reference, unsigned char *rgb)
{
    char native[NATIVE_MAX];
    if (!rgb || reference <= 0 || reference > 0xFFFF || native_of(path, native) != 0 || !hdf_palette_file_ok(native))
        return -1;
    std::memset(rgb, 0, CLR_RAW_BYTES);
    DFPrestart();
    if (DFPreadref(native, static_cast<uint16>(reference)) == FAIL || DFPgetpal(native, rgb) == FAIL)
        return -1;
    return 0;
}

int CLR_WriteRaw(const char *name, const char *path)
{
    const uint8_t *rgb = CLR_TableRGB(name);
    char native[NATIVE_MAX];
    if (!rgb || !path || native_of(path, native) != 0)
        return -1;
    unsigned char planar[CLR_RAW_BYTES];
    for (int i = 0; i < 256; ++i) {
        planar[i] = rgb[3 * i];
        planar[256 + i] = rgb[3 * i + 1];
        planar[512 + i] = rgb[3 * i + 2];
    }
    return FILE_ReplaceWrite(native, planar, sizeof planar);
}

int CLR_WriteHdfPalette(const char *name, const char *path)
{
    const uint8_t *rgb = CLR_TableRGB(name);
    char native[NATIVE_MAX];
    if (!rgb || !path || native_of(path, native) != 0)
        return -1;
    uint8_t pal[768];
    std::memcpy(pal, rgb, sizeof pal);
    FileReplace job;
    if (FILE_ReplaceBegin(&job, native, 1) != 0)
        return -1;
    int result = -1;
    if (job.in_place) {
        // A device or pipe cannot hold an HDF file.
        result = -1;
    } else if (job.target_existed) {
        // Appending: the copy must be a sound HDF file before HDF4 writes it.
        if (hdf_palette_file_ok(job.temp))
            result = DFPaddpal(job.temp, pal) == FAIL ? -1 : 0;
    } else {
        // A new file: HDF4 creates it at the temporary name.
        result = DFPputpal(job.temp, pal, 0, "w") == FAIL ? -1 : 0;
    }
    // The palette interface remembers the last file it wrote; forget it so
    // a later write to a new temporary file starts afresh.
    DFPrestart();
    if (result != 0) {
        if (!job.in_place)
            FILE_ReplaceAbort(&job);
        return -1;
    }
    return FILE_ReplaceCommit(&job);
}
