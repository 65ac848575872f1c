// Uncompressed TIFF images: 4-, 8- and 16-bit grey or palette colour, and
// RGB (chunky or planar), in either byte order.
#include "io/readers/Readers.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <vector>

#include "io/readers/ReadFile.h"

namespace {

// Reads an uncompressed TIFF from a copy of the whole file in memory. IMP_ReadTiff loads the bytes
// and picks the byte order, and TiffFile gives checked ranges and ordered loads over them without
// owning them. read_tiff first walks the directory chain and collects tags, then checks the
// dimensions against the file, resolves the strip tables through entry_values and copies or
// unpacks the strips into one new array. Grey and palette images also get a 256-entry palette.
struct TiffFile {
    const uint8_t *f;
    int64_t n;
    bool le;
    // u16 and u32 do no checking of their own, so a range has to pass has before it is loaded.
    bool has(int64_t at, int64_t k) const { return fits_in(at, k, n); }
    uint16_t u16(int64_t at) const { return le ? le16(f + at) : be16(f + at); }
    uint32_t u32(int64_t at) const { return le ? le32(f + at) : be32(f + at); }
};

// One directory entry as kept: its type, count and value field offset.
struct TiffEntry {
    uint16_t type = 0;
    uint32_t count = 0;
    int64_t field = -1;   // file offset of the 4-byte value field
};

// The values of a SHORT or LONG entry (at most max); those stored in the
// value field itself when they fit there, else at the offset it holds.
// False when the values are not in the file.
bool entry_values(const TiffFile &t, const TiffEntry &e, size_t max, std::vector<uint32_t> *out)
{
    out->clear();
    if (e.field < 0 || (e.type != 3 && e.type != 4))
        return false;
    const int64_t size = e.type == 3 ? 2 : 4;
    const int64_t n = e.count;
    int64_t at = e.field;
    // Up to 4 bytes sit in the value field: two SHORTs are read in place, while three need 6 bytes
    // and the field holds their offset. The in-place case needs no check, as read_tiff has already
    // checked the whole directory.
    if (n * size > 4) {
        at = t.u32(e.field);
        if (!t.has(at, n * size))
            return false;
    }
    // The count comes from the file, so max also limits how far the vector can grow.
    for (int64_t i = 0; i < n && out->size() < max; ++i)
        out->push_back(size == 2 ? t.u16(at + 2 * i) : t.u32(at + 4 * i));
    return true;
}

// Gives 0 for an entry of another type or with values outside the file; a width or height of 0 is
// then refused in read_tiff.
uint32_t entry_value(const TiffFile &t, const TiffEntry &e)
{
    std::vector<uint32_t> v;
    return entry_values(t, e, 1, &v) && !v.empty() ? v[0] : 0;
}

}  // namespace

int IMP_IsTiff(const char *path)
{
    ReadFile f;
    uint8_t b[8];
    if (f.open(path) != 0 || !f.read_at(0, 8, b))
        return 0;
    return (b[0] == 'I' && b[1] == 'I' && le16(b + 2) == 42) || (b[0] == 'M' && b[1] == 'M' && be16(b + 2) == 42);
}

// Copies strips in table order into out (size bytes), each cut to fit.
static void copy_strips(const TiffFile &t, const std::vector<uint32_t> &off, const std::vector<uint32_t> &cnt,
                        uint8_t *out, int64_t size)
{
    int64_t pos = 0;
    for (size_t i = 0; i < off.size() && pos < size; ++i) {
        int64_t k = i < cnt.size() ? cnt[i] : 0;
        // Keeps the copy inside out when the byte counts add up to more than the image.
        if (k > size - pos)
            k = size - pos;
        // Stops at the first strip outside the file; the callers pass zeroed buffers, so the
        // remaining samples stay 0.
        if (!t.has(off[i], k))
            break;
        std::memcpy(out + pos, t.f + off[i], size_t(k));
        pos += k;
    }
}

static int read_tiff(ImportJob *job, const TiffFile &t)
{
    if (t.n < 8)
        return IMP_ERR_READ;
    if (t.u16(2) != 42)
        return IMP_ERR_FORMAT;
    // These values hold when a tag is absent. They live outside the directory loop, so a later
    // directory overwrites the tags it has and the others keep their earlier values.
    uint32_t compression = 1, planar = 1, samples = 1, subfile = 0, photometric = 1, bits = 1;
    uint32_t width = 0, height = 0;
    int64_t rows_per_strip = 0;
    TiffEntry offsets, counts, colormap;
    std::set<uint32_t> seen;
    uint32_t dir = t.u32(4);
    while (dir != 0) {
        // A directory chain that returns to a directory ends the read.
        if (!seen.insert(dir).second)
            return IMP_ERR_FORMAT;
        if (!t.has(dir, 2))
            return IMP_ERR_READ;
        const int entries = t.u16(dir);
        // Covers all 12-byte entries and the 4-byte link to the next directory, so the loads in
        // the loop and the link after it need no checks.
        if (entries <= 0 || !t.has(dir + 2, int64_t(entries) * 12 + 4))
            return IMP_ERR_READ;
        for (int i = 0; i < entries; ++i) {
            const int64_t at = dir + 2 + int64_t(i) * 12;
            TiffEntry e;
            e.type = t.u16(at + 2);
            e.count = t.u32(at + 4);
            e.field = at + 8;
            const uint16_t tag = t.u16(at);
            switch (tag) {
            case 254: subfile = entry_value(t, e); break;
            case 256: width = entry_value(t, e); break;
            case 257: height = entry_value(t, e); break;
            case 258: bits = entry_value(t, e); break;
            case 259:
                compression = entry_value(t, e);
                // An unreadable entry gives 0 and is refused here as well.
                if (compression != 1) {
                    IMP_ErrorBox(job, "Compressed TIFF files are not supported.");
                    return IMP_ERR_SHOWN;
                }
                break;
            case 262: photometric = entry_value(t, e); break;
            // The strip tables and the colour map are kept as entries, because how many values to
            // take depends on tags that may come later.
            case 273: offsets = e; break;
            case 277: samples = entry_value(t, e); break;
            case 278: rows_per_strip = entry_value(t, e); break;
            case 279: counts = e; break;
            case 284: planar = entry_value(t, e); break;
            case 320: colormap = e; break;
            default: break;
            }
        }
        dir = t.u32(dir + 2 + int64_t(entries) * 12);
    }
    (void)subfile;   // a page of a multi-page file is read like any image
    // One sample per pixel makes both layouts the same, and planar 1 lets a single strip do
    // without its byte count below.
    if (samples == 1)
        planar = 1;
    const int64_t count = size_product(width, height, 1, 1);
    if (width < 1 || height < 1 || !count_fits(count) || samples < 1 || samples > 4)
        return IMP_ERR_FEWER;
    const bool rgb = samples == 3 || photometric == 2;
    // The samples of an uncompressed image are all in the file.
    const int64_t needed = rgb ? 3 * count : bits == 16 ? 2 * count : bits == 4 ? (int64_t(width) + 1) / 2 * height : count;
    if (needed > t.n)
        return IMP_ERR_FEWER;
    // Rounds up for a short last strip: 40 rows at 16 per strip give 3 strips, and 9 when three
    // samples are stored as separate planes.
    int64_t strips = (rows_per_strip <= 0 || rows_per_strip >= height) ? 1 : (height + rows_per_strip - 1) / rows_per_strip;
    if (planar == 2)
        strips *= samples;
    std::vector<uint32_t> off, cnt;
    if (!entry_values(t, offsets, size_t(strips), &off) || off.empty())
        return IMP_ERR_READ;
    // A single chunky strip takes its size from the dimensions instead, so its byte count entry is
    // not consulted.
    if (off.size() > 1 || planar == 2) {
        if (!entry_values(t, counts, off.size(), &cnt)) {
            // Without byte counts each strip is one whole plane.
            cnt.assign(off.size(), uint32_t(count * (rgb ? 1 : (bits + 7) / 8)));
        }
    } else {
        const int64_t one = rgb ? 3 * count : bits == 16 ? 2 * count : bits == 4 ? (int64_t(width) + 1) / 2 * height : count;
        cnt.assign(1, uint32_t(one > 0xFFFFFFFFll ? 0xFFFFFFFFll : one));
    }
    if (IMP_AddArray(job) != 0)
        return IMP_ERR_MEMORY;
    ImportedArray *a = job->array;
    a->ndims = 2;
    a->x = int32_t(width);
    a->y = int32_t(height);
    a->z = 1;
    a->count = int32_t(count);
    if (rgb) {
        uint8_t *buf = static_cast<uint8_t *>(std::calloc(size_t(3 * count), 1));
        if (!buf)
            return IMP_ERR_MEMORY;
        // Handed over before the copy: from here on the buffer belongs to the array and is freed
        // with the job.
        a->data = buf;
        copy_strips(t, off, cnt, buf, 3 * count);
        // Strips of a planar file are listed plane after plane, so copying them in table order
        // already gives the layout of NT_RGB_PLANES.
        a->num_type = planar == 1 ? NT_RGB : NT_RGB_PLANES;
    } else if (bits == 16) {
        uint8_t *buf = static_cast<uint8_t *>(std::calloc(size_t(2 * count), 1));
        if (!buf)
            return IMP_ERR_MEMORY;
        a->data = buf;
        a->num_type = NT_UINT16;
        copy_strips(t, off, cnt, buf, 2 * count);
        // Samples come in the file's byte order; the array holds the host's.
        if (!t.le)
            IMP_Swap16Array(buf, size_t(count));
        // Has to follow the swap, since the range is taken from host-order values, and precede the
        // conversion, which is passed the display range.
        IMP_ArrayMinMax(a);
        IMP_ArrayToBytes(a, nullptr, a->display_min, a->display_max, 0);
    } else if (bits == 4) {
        uint8_t *buf = static_cast<uint8_t *>(std::calloc(size_t(count), 1));
        if (!buf)
            return IMP_ERR_MEMORY;
        a->data = buf;
        a->num_type = NT_UINT8;
        // pos and col run on across strips, so a strip boundary does not disturb the row position.
        int64_t pos = 0, col = 0;
        for (size_t i = 0; i < off.size() && pos < count; ++i) {
            const int64_t k = i < cnt.size() ? cnt[i] : 0;
            if (!t.has(off[i], k))
                break;
            for (int64_t j = 0; j < k && pos < count; ++j) {
                const uint8_t b = t.f[off[i] + j];
                buf[pos++] = b >> 4;
                // An odd width leaves the low half of the last byte as padding. With width 3, the
                // bytes 0x12 0x30 give 1, 2, 3, and the final 0 is dropped so that the next row
                // starts on a new byte.
                if (++col == width) {
                    col = 0;
                    continue;
                }
                if (pos < count) {
                    buf[pos++] = b & 15;
                    if (++col == width)
                        col = 0;
                }
            }
        }
    } else if (bits == 8) {
        uint8_t *buf = static_cast<uint8_t *>(std::calloc(size_t(count), 1));
        if (!buf)
            return IMP_ERR_MEMORY;
        a->data = buf;
        a->num_type = NT_UINT8;
        copy_strips(t, off, cnt, buf, count);
    } else {
        char text[120];
        std::snprintf(text, sizeof text, "TIFF image has a pixel depth of %d,\nOnly 4-, 8- and 16-bit or RGB images are supported.", int(bits));
        IMP_ErrorBox(job, text);
        return IMP_ERR_SHOWN;
    }
    // Grey and palette images without a palette get one here; photometric 2 is RGB and needs none.
    if (!rgb && !a->palette && photometric <= 3 && photometric != 2) {
        uint8_t *pal = static_cast<uint8_t *>(std::calloc(768, 1));
        if (!pal)
            return IMP_ERR_MEMORY;
        a->palette = pal;
        const int levels = bits == 4 ? 16 : 256;
        if (photometric == 3) {
            // The map holds n reds, then n greens, then n blues, 16 bits each. With 8-bit pixels n
            // is 256, the map takes 1536 bytes, and the green of entry i is value 256 + i.
            const int64_t n = int64_t(1) << (bits > 16 ? 16 : bits);
            const int64_t at = colormap.field >= 0 ? int64_t(t.u32(colormap.field)) : -1;
            // Without a usable map the palette stays all zero and the read still succeeds.
            if (at >= 0 && t.has(at, 6 * n)) {
                for (int64_t i = 0; i < n && i < 256; ++i) {
                    // The high byte scales 16 bits down to 8: 0xFFFF becomes 255.
                    pal[3 * i] = uint8_t(t.u16(at + 2 * i) >> 8);
                    pal[3 * i + 1] = uint8_t(t.u16(at + 2 * (n + i)) >> 8);
                    pal[3 * i + 2] = uint8_t(t.u16(at + 2 * (2 * n + i)) >> 8);
                }
            }
        } else {
            // Grey levels spread over the whole range of the pixel depth.
            for (int i = 0; i < levels; ++i) {
                // With 16 levels the step is 17, so level 1 gives 17 and level 15 gives 255.
                // Photometric 0 reverses the scale, making level 0 the brightest.
                const uint8_t g = uint8_t(i * 255 / (levels - 1));
                const uint8_t v = photometric == 0 ? uint8_t(255 - g) : g;
                pal[3 * i] = pal[3 * i + 1] = pal[3 * i + 2] = v;
            }
        }
    }
    if (a->num_type == NT_UINT8)
        IMP_ArrayMinMax(a);
    set_base_name(a, job->path);
    job->file_type = IMP_TYPE_TIFF;
    // Raised last, so an array left by an earlier failure is not counted.
    job->count++;
    return 0;
}

int IMP_ReadTiff(ImportJob *job, ImportRequest *r)
{
    (void)r;
    IMP_Busy();
    ReadFile f;
    if (f.open(job->path) != 0)
        return IMP_Report(job, IMP_ERR_READ, job->path);
    uint8_t *bytes = f.read_all();
    if (!bytes)
        return IMP_Report(job, IMP_ERR_READ, job->path);
    // Anything but "II" is taken as big-endian; read_tiff then tests the 42 in that order and
    // refuses other files.
    TiffFile t = {bytes, f.length, f.length >= 2 && bytes[0] == 'I' && bytes[1] == 'I'};
    int status = read_tiff(job, t);
    // Can go before the status is looked at, because the array holds copies and no pointer into
    // these bytes.
    std::free(bytes);
    if (status != 0)
        return IMP_Report(job, status, job->path);
    return 0;
}
