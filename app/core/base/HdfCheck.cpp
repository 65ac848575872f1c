#include "core/base/HdfCheck.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <sys/stat.h>
#include <unordered_map>
#include <vector>

namespace {

// Layout of the file: the magic, then blocks of descriptors, each a
// 6-byte head (int16 count, int32 offset of the next block, 0 for none)
// and count descriptors of 12 bytes (uint16 tag, uint16 ref, int32
// offset, int32 length), all big-endian.
enum : uint32_t {
    MAGIC_LEN = 4,
    BLOCK_HEAD = 6,
    DD_SIZE = 12,
    TAG_NULL = 1,
    TAG_LINKED = 20,
    TAG_VERSION = 30,
    TAG_VDATA_HEADER = 1962,
    TAG_VGROUP = 1965,
    TAG_RIG = 306,         // raster image group
    TAG_SDG = 700,         // scientific data group
    TAG_NDG = 720,         // numeric data group
    TAG_SD_DIMS = 701,     // a data group's dimension record
    TAG_NUMBER_TYPE = 106,
    GROUP_MAX = 1u << 16,  // bytes of a group read whole
    VERSION_MAX = 92,      // 3 int32 and an 80-byte text
    VS_FIELDS_MAX = 256,
    VS_NAME_MAX = 64,      // Vdata names and classes
    VSET_NEW_VERSION = 4,  // headers with flags (and attributes)
    HEADER_MAX = 1u << 24, // Vdata and Vgroup headers read whole
};
enum { SPECIAL_LINKED = 1, SPECIAL_EXT = 2, SPECIAL_COMP = 3, SPECIAL_CHUNKED = 5, SPECIAL_COMPRAS = 7 };
enum { MAX_DIMS = 32 };

const char *const kTexts[HDFCHECK_STATUS_COUNT] = {
    "sound",
    "the file cannot be read",
    "not an HDF file",
    "a descriptor block lies outside the file or has a bad count",
    "the chain of descriptor blocks loops",
    "an element lies outside the file or has an invalid tag or reference",
    "an element is described twice",
    "the version element has the wrong size",
    "a Vdata or Vgroup header does not fit its element",
    "a special element has an unknown kind or a bad header",
    "a data or image group names an element the file does not hold",
};

// The bytes of the file: a buffer or an open stream.
struct Source {
    const uint8_t *data = nullptr;
    std::FILE *file = nullptr;
    uint64_t size = 0;

    // Reads n bytes at offset into out; false when they are not all there.
    bool read(uint64_t offset, size_t n, uint8_t *out) const
    {
        if (offset > size || n > size - offset)
            return false;
        if (n == 0)
            return true;
        if (data) {
            std::memcpy(out, data + offset, n);
            return true;
        }
        if (offset > static_cast<uint64_t>(INT64_MAX) || fseeko(file, static_cast<off_t>(offset), SEEK_SET) != 0)
            return false;
        return std::fread(out, 1, n, file) == n;
    }
};

uint16_t be16(const uint8_t *p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
uint32_t be32(const uint8_t *p)
{
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | p[3];
}
int16_t sbe16(const uint8_t *p) { return static_cast<int16_t>(be16(p)); }
int32_t sbe32(const uint8_t *p) { return static_cast<int32_t>(be32(p)); }

struct Dd {
    uint16_t tag, ref;
    int32_t offset, length;
    int64_t at;   // where the descriptor itself lies
};

bool is_special(uint16_t tag) { return !(tag & 0x8000) && (tag & 0x4000); }
uint16_t base_tag(uint16_t tag) { return is_special(tag) ? static_cast<uint16_t>(tag & ~0x4000) : tag; }

struct Checker {
    const Source &src;
    HdfCheckResult *why;
    std::vector<Dd> dds;
    std::unordered_map<uint32_t, size_t> index;   // (base tag, ref) -> dds index

    bool fail(int status, int64_t offset, int tag = 0, int ref = 0)
    {
        if (why) {
            why->status = status;
            why->offset = offset;
            why->tag = tag;
            why->ref = ref;
        }
        return false;
    }
    bool fail_dd(int status, const Dd &d) { return fail(status, d.at, d.tag, d.ref); }

    bool inside(int64_t offset, int64_t length) const
    {
        return offset >= 0 && length >= 0 && static_cast<uint64_t>(offset) <= src.size &&
               static_cast<uint64_t>(length) <= src.size - static_cast<uint64_t>(offset);
    }

    const Dd *find(uint16_t tag, uint16_t ref) const
    {
        auto it = index.find((static_cast<uint32_t>(base_tag(tag)) << 16) | ref);
        return it == index.end() ? nullptr : &dds[it->second];
    }

    bool read_blocks();
    bool check_descriptor(const Dd &d);
    bool check_contents(const Dd &d);
    bool check_vdata_header(const Dd &d, const std::vector<uint8_t> &b);
    bool check_vgroup(const Dd &d, const std::vector<uint8_t> &b);
    bool check_group(const Dd &d);
    bool check_scales(const Dd &d, const std::vector<uint8_t> &group);
    bool check_special(const Dd &d);
    bool check_linked(const Dd &d, const uint8_t *h);

    bool run()
    {
        uint8_t magic[MAGIC_LEN];
        if (!src.read(0, MAGIC_LEN, magic) || be32(magic) != 0x0e031301u)
            return fail(HDFCHECK_NOT_HDF, 0);
        if (!read_blocks())
            return false;
        for (const Dd &d : dds)
            if (!check_descriptor(d))
                return false;
        for (const Dd &d : dds)
            if (d.tag != TAG_NULL && !check_contents(d))
                return false;
        if (why)
            *why = HdfCheckResult{HDFCHECK_OK, -1, 0, 0};
        return true;
    }
};

bool Checker::read_blocks()
{
    std::set<uint64_t> seen;
    uint64_t at = MAGIC_LEN;
    uint64_t total = MAGIC_LEN;   // bytes of the blocks: they cannot hold more than the file
    std::vector<uint8_t> buf;
    for (;;) {
        if (!seen.insert(at).second)
            return fail(HDFCHECK_BLOCK_LOOP, static_cast<int64_t>(at));
        uint8_t head[BLOCK_HEAD];
        if (!src.read(at, BLOCK_HEAD, head))
            return fail(HDFCHECK_BAD_BLOCK, static_cast<int64_t>(at));
        int count = sbe16(head);
        int32_t next = sbe32(head + 2);
        total += BLOCK_HEAD + static_cast<uint64_t>(count) * DD_SIZE;
        if (count <= 0 || total > src.size)
            return fail(HDFCHECK_BAD_BLOCK, static_cast<int64_t>(at));
        buf.resize(static_cast<size_t>(count) * DD_SIZE);
        if (!src.read(at + BLOCK_HEAD, buf.size(), buf.data()))
            return fail(HDFCHECK_BAD_BLOCK, static_cast<int64_t>(at));
        for (int i = 0; i < count; ++i) {
            const uint8_t *p = buf.data() + static_cast<size_t>(i) * DD_SIZE;
            Dd d{be16(p), be16(p + 2), sbe32(p + 4), sbe32(p + 8),
                 static_cast<int64_t>(at + BLOCK_HEAD + static_cast<uint64_t>(i) * DD_SIZE)};
            dds.push_back(d);
        }
        if (next == 0)
            return true;
        if (next < static_cast<int32_t>(MAGIC_LEN))
            return fail(HDFCHECK_BAD_BLOCK, static_cast<int64_t>(at));
        at = static_cast<uint64_t>(next);
    }
}

bool Checker::check_descriptor(const Dd &d)
{
    if (d.tag == TAG_NULL) {
        // An empty slot: blank, or the space of an element given up.
        if ((d.offset == -1 && d.length == -1) || inside(d.offset, d.length))
            return true;
        return fail_dd(HDFCHECK_BAD_DESCRIPTOR, d);
    }
    if (d.tag == 0 || d.ref == 0)
        return fail_dd(HDFCHECK_BAD_DESCRIPTOR, d);
    // An element without bytes yet (HDF4 writes -1 for both) or of length
    // 0 may carry no offset.
    bool empty_ok = (d.offset == -1 && d.length == -1) || (d.length == 0 && (d.offset == -1 || inside(d.offset, 0)));
    if (!empty_ok && !inside(d.offset, d.length))
        return fail_dd(HDFCHECK_BAD_DESCRIPTOR, d);
    uint32_t key = (static_cast<uint32_t>(base_tag(d.tag)) << 16) | d.ref;
    if (!index.emplace(key, static_cast<size_t>(&d - dds.data())).second)
        return fail_dd(HDFCHECK_DUPLICATE, d);
    return true;
}

// Elements HDF4 always writes plainly and reads as headers.
bool plain_only(uint16_t tag)
{
    switch (tag) {
    case TAG_VERSION:
    case 100: case 101:   // file label and description
    case 104: case 105:   // data labels and annotations
    case 201: case 301:   // palettes, read whole into a 768-byte table
    case TAG_VDATA_HEADER:
    case TAG_VGROUP:
    case 8000: case 8005: // the program's startup record and stored macros
    case TAG_SD_DIMS:
    case TAG_NUMBER_TYPE:
        return true;
    default:
        return false;
    }
}

bool Checker::check_contents(const Dd &d)
{
    if (is_special(d.tag))
        return plain_only(base_tag(d.tag)) ? fail_dd(HDFCHECK_BAD_SPECIAL, d) : check_special(d);
    switch (d.tag) {
    case TAG_VERSION:
        return d.length <= static_cast<int32_t>(VERSION_MAX) ? true : fail_dd(HDFCHECK_BAD_VERSION, d);
    case TAG_VDATA_HEADER:
    case TAG_VGROUP: {
        if (d.length < 5 || static_cast<uint32_t>(d.length) > HEADER_MAX)
            return fail_dd(HDFCHECK_BAD_HEADER, d);
        std::vector<uint8_t> b(static_cast<size_t>(d.length));
        if (!src.read(static_cast<uint64_t>(d.offset), b.size(), b.data()))
            return fail(HDFCHECK_UNREADABLE, d.at, d.tag, d.ref);
        return d.tag == TAG_VGROUP ? check_vgroup(d, b) : check_vdata_header(d, b);
    }
    case TAG_RIG:
    case TAG_SDG:
    case TAG_NDG:
        return check_group(d);
    case TAG_NUMBER_TYPE:
        // Version, type, width and class: HDF4 reads it into four bytes.
        return d.length == 4 ? true : fail_dd(HDFCHECK_BAD_HEADER, d);
    case TAG_SD_DIMS: {
        // A dimension record: a positive int16 rank, that many int32 sizes
        // and a number type for the data and each dimension. DFSD sizes
        // its tables from the rank before it reads them.
        uint8_t head[2];
        if (d.length < 2 || !src.read(static_cast<uint64_t>(d.offset), 2, head))
            return fail_dd(HDFCHECK_BAD_GROUP, d);
        const int rank = sbe16(head);
        if (rank < 1 || d.length < 2 + 8 * static_cast<int64_t>(rank) + 4)
            return fail_dd(HDFCHECK_BAD_GROUP, d);
        // The number types are named by tag and reference; a blank one
        // would be read as "the first element of any kind" into the four
        // bytes of a number type.
        std::vector<uint8_t> types(4 * (static_cast<size_t>(rank) + 1));
        if (!src.read(static_cast<uint64_t>(d.offset) + 2 + 4 * static_cast<uint64_t>(rank), types.size(), types.data()))
            return fail(HDFCHECK_UNREADABLE, d.at, d.tag, d.ref);
        for (size_t i = 0; i < types.size(); i += 4) {
            const uint16_t tag = be16(types.data() + i), ref = be16(types.data() + i + 2);
            if (tag != TAG_NUMBER_TYPE || ref == 0 || !find(tag, ref))
                return fail_dd(HDFCHECK_BAD_GROUP, d);
        }
        return true;
    }
    default:
        return true;
    }
}

// A cursor over a header that refuses to step past its end.
struct Cursor {
    const std::vector<uint8_t> &b;
    size_t at = 0;
    bool ok = true;
    const uint8_t *take(size_t n)
    {
        if (!ok || n > b.size() - at) {
            ok = false;
            return nullptr;
        }
        const uint8_t *p = b.data() + at;
        at += n;
        return p;
    }
    int32_t s16()
    {
        const uint8_t *p = take(2);
        return p ? sbe16(p) : 0;
    }
    uint32_t u16()
    {
        const uint8_t *p = take(2);
        return p ? be16(p) : 0;
    }
    int32_t s32()
    {
        const uint8_t *p = take(4);
        return p ? sbe32(p) : 0;
    }
    uint32_t u32()
    {
        const uint8_t *p = take(4);
        return p ? be32(p) : 0;
    }
};

// Version 4 headers end in flags and, when bit 0 is set, an attribute
// count and each bytes per attribute. False when the count is negative or
// the header is too short.
bool skip_attributes(Cursor &c, int version, size_t each)
{
    if (version == VSET_NEW_VERSION) {
        uint32_t flags = c.u32();
        if (c.ok && (flags & 1)) {
            int32_t attrs = c.s32();
            if (attrs < 0)
                return false;
            c.take(static_cast<size_t>(attrs) * each);
        }
    }
    return c.ok;
}

// The size in bytes of one value of an HDF number type as files store it
// (the native and little-endian flags aside); 0 for an unknown type.
uint32_t number_type_size(uint32_t type)
{
    if (type & ~0x5FFFu)
        return 0;
    switch (type & 0x0FFF) {
    case 3: case 4: case 20: case 21: return 1;          // chars, 8-bit integers
    case 22: case 23: case 42: case 43: return 2;        // 16-bit integers, 16-bit chars
    case 5: case 24: case 25: return 4;                  // float32, 32-bit integers
    case 6: case 26: case 27: return 8;                  // float64, 64-bit integers
    case 7: case 28: case 30: return 16;                 // float128, 128-bit integers
    default: return 0;
    }
}

// The Vdata header: interlace, vertex count, record size, field count;
// per field its type, size, offset and order, then each field's name
// (int16 length and bytes); the name and class (same form, at most 64
// bytes); the extension tag and reference; the version and a spare
// field; for version 4 the flags and, when bit 0 is set, the attribute
// count and 8 bytes per attribute. The version and spare field are kept
// again 5 bytes before the end, where they are read first (as int16).
bool Checker::check_vdata_header(const Dd &d, const std::vector<uint8_t> &b)
{
    int version = sbe16(b.data() + b.size() - 5), more = sbe16(b.data() + b.size() - 3);
    if (version > 4)
        return true;   // a layout HDF4 does not unpack
    Cursor c{b};
    c.take(8);
    int fields = c.s16();
    if (fields < 0 || fields > static_cast<int>(VS_FIELDS_MAX))
        return fail_dd(HDFCHECK_BAD_HEADER, d);
    // Each field's size is its order times its type's size, and the fields
    // lie one after another in the record: HDF4 sizes its buffers from one
    // and copies by the other (an attribute's values overran SD's buffer).
    std::vector<uint32_t> type(fields), size(fields), offset(fields), order(fields);
    for (auto *a : {&type, &size, &offset, &order})
        for (int i = 0; i < fields; ++i)
            (*a)[i] = c.u16();
    if (!c.ok)
        return fail_dd(HDFCHECK_BAD_HEADER, d);
    uint32_t at = 0;
    for (int i = 0; i < fields; ++i) {
        uint32_t each = number_type_size(type[i]);
        if (each == 0 || size[i] != (order[i] * each & 0xFFFF) || offset[i] != (at & 0xFFFF))
            return fail_dd(HDFCHECK_BAD_HEADER, d);
        at += size[i];
    }
    if (fields > 0 && be16(b.data() + 6) != (at & 0xFFFF))
        return fail_dd(HDFCHECK_BAD_HEADER, d);
    for (int i = 0; i < fields && c.ok; ++i) {
        int len = c.s16();
        if (len < 0)
            return fail_dd(HDFCHECK_BAD_HEADER, d);
        c.take(static_cast<size_t>(len));
    }
    for (int i = 0; i < 2 && c.ok; ++i) {   // name, class
        int len = c.s16();
        if (len < 0 || len > static_cast<int>(VS_NAME_MAX))
            return fail_dd(HDFCHECK_BAD_HEADER, d);
        c.take(static_cast<size_t>(len));
    }
    c.take(4);   // extension tag and reference
    // The version and spare field again: HDF4 refuses a header where they differ.
    int version2 = c.s16(), more2 = c.s16();
    if (c.ok && (version2 != version || more2 != more))
        return fail_dd(HDFCHECK_BAD_HEADER, d);
    return skip_attributes(c, version, 8) ? true : fail_dd(HDFCHECK_BAD_HEADER, d);
}

// The Vgroup: entry count, the entries' tags, then their references; the
// name and class (uint16 length and bytes); the extension tag and
// reference; for version 4 the flags and, when bit 0 is set, the
// attribute count and 4 bytes per attribute. The version lies 5 bytes
// before the end.
bool Checker::check_vgroup(const Dd &d, const std::vector<uint8_t> &b)
{
    int version = sbe16(b.data() + b.size() - 5);
    if (version > 4)
        return true;
    Cursor c{b};
    uint32_t entries = c.u16();
    // Members: entries tags, then entries references. None is blank, and
    // member Vgroups and Vdatas are described by the file (SDstart walks
    // the members and does not come back from a blank one).
    const uint8_t *members = c.take(static_cast<size_t>(entries) * 4);
    for (uint32_t i = 0; members && i < entries; ++i) {
        const uint16_t tag = be16(members + 2 * i), ref = be16(members + 2 * (entries + i));
        if (tag == 0 || tag == TAG_NULL || ref == 0 ||
            ((tag == TAG_VGROUP || tag == TAG_VDATA_HEADER) && !find(tag, ref)))
            return fail_dd(HDFCHECK_BAD_HEADER, d);
    }
    for (int i = 0; i < 2 && c.ok; ++i)
        c.take(c.u16());
    c.take(4);
    return skip_attributes(c, version, 4) ? true : fail_dd(HDFCHECK_BAD_HEADER, d);
}

// A data or raster image group: tag and reference pairs, none of them
// blank, and the members HDF4's readers of the old interfaces unpack
// (number types, dimension records, image dimensions, the data and image
// elements) described by the file (those readers free what they unpacked twice when one is
// missing). Tag 721 marks a data group written through SD and is never an
// element.
bool Checker::check_group(const Dd &d)
{
    if (d.length < 4 || d.length % 4 != 0 || static_cast<uint32_t>(d.length) > GROUP_MAX)
        return fail_dd(HDFCHECK_BAD_GROUP, d);
    std::vector<uint8_t> b(static_cast<size_t>(d.length));
    if (!src.read(static_cast<uint64_t>(d.offset), b.size(), b.data()))
        return fail(HDFCHECK_UNREADABLE, d.at, d.tag, d.ref);
    for (size_t i = 0; i < b.size(); i += 4) {
        const uint16_t tag = be16(b.data() + i), ref = be16(b.data() + i + 2);
        // number types, dimension records, image dimensions, data and image data
        const bool header = tag == 106 || tag == 701 || tag == 200 || tag == 300 || tag == 702 || tag == 202 || tag == 302;
        // Every member of a raster image group is an element of the file
        // (the 24-bit image search does not end on one that is not).
        const bool must_exist = header || d.tag == TAG_RIG;
        if (tag == 0 || tag == TAG_NULL || ref == 0 || (must_exist && !find(tag, ref)))
            return fail_dd(HDFCHECK_BAD_GROUP, d);
    }
    return d.tag == TAG_RIG || check_scales(d, b);
}

// A data group's scales (tag 703) start with one flag byte per dimension
// and hold, for each flagged dimension, as many values as the dimension
// record (tag 701) gives it. DFSD allocates each scale from the record's
// size before it reads, so a record claiming billions of values beside a
// small scales element is refused here: every flagged value needs at
// least one byte of the element.
bool Checker::check_scales(const Dd &d, const std::vector<uint8_t> &group)
{
    const Dd *dims = nullptr, *scales = nullptr;
    for (size_t i = 0; i < group.size(); i += 4) {
        const uint16_t tag = be16(group.data() + i), ref = be16(group.data() + i + 2);
        if (tag == 701)
            dims = find(tag, ref);
        else if (tag == 703)
            scales = find(tag, ref);
    }
    if (!dims || !scales || is_special(dims->tag) || is_special(scales->tag))
        return true;
    uint8_t head[2];
    if (dims->length < 2 || !src.read(static_cast<uint64_t>(dims->offset), 2, head))
        return fail_dd(HDFCHECK_BAD_GROUP, d);
    const int rank = sbe16(head);
    if (rank < 1 || rank > 32)
        return true;   // no scales are read for such a record
    if (dims->length < 2 + 4 * rank || scales->length < rank)
        return fail_dd(HDFCHECK_BAD_GROUP, d);
    uint8_t sizes[4 * 32], flags[32];
    if (!src.read(static_cast<uint64_t>(dims->offset) + 2, static_cast<size_t>(4 * rank), sizes) ||
        !src.read(static_cast<uint64_t>(scales->offset), static_cast<size_t>(rank), flags))
        return fail(HDFCHECK_UNREADABLE, d.at, d.tag, d.ref);
    uint64_t values = 0;
    for (int i = 0; i < rank; ++i)
        if (flags[i])
            values += be32(sizes + 4 * i);
    return values <= static_cast<uint64_t>(scales->length - rank) ? true : fail_dd(HDFCHECK_BAD_GROUP, d);
}

// Special elements start with an int16 kind and a header of that kind.
bool Checker::check_special(const Dd &d)
{
    enum { HEAD_MAX = 4096 };
    if (d.length < 2)
        return fail_dd(HDFCHECK_BAD_SPECIAL, d);
    size_t n = d.length < HEAD_MAX ? static_cast<size_t>(d.length) : static_cast<size_t>(HEAD_MAX);
    std::vector<uint8_t> b(n);
    if (!src.read(static_cast<uint64_t>(d.offset), n, b.data()))
        return fail(HDFCHECK_UNREADABLE, d.at, d.tag, d.ref);
    Cursor c{b};
    int kind = c.s16();
    switch (kind) {
    case SPECIAL_LINKED: {
        // Logical length, block length, block count, first table's ref.
        const uint8_t *h = c.take(14);
        if (!h)
            return fail_dd(HDFCHECK_BAD_SPECIAL, d);
        return check_linked(d, h);
    }
    case SPECIAL_EXT: {
        // Logical length, offset in the other file, name length and name.
        c.take(8);
        int32_t len = c.s32();
        if (!c.ok || len <= 0 || len > 4096)
            return fail_dd(HDFCHECK_BAD_SPECIAL, d);
        c.take(static_cast<size_t>(len));
        break;
    }
    case SPECIAL_COMP: {
        // Version, logical length, data reference, model, coder, and the
        // coder's parameters (at most 16 bytes for the coders HDF4 has).
        c.take(2 + 4 + 2 + 2);
        uint32_t coder = c.u16();
        static const size_t kCoderInfo[] = {0, 0, 16, 8, 2, 20};
        if (!c.ok || coder >= sizeof kCoderInfo / sizeof kCoderInfo[0])
            return fail_dd(HDFCHECK_BAD_SPECIAL, d);
        c.take(kCoderInfo[coder]);
        break;
    }
    case SPECIAL_CHUNKED: {
        // Header length, version, flags, logical length, chunk size, number
        // size, chunk table tag and ref, data tag and ref, dimension count,
        // 12 bytes per dimension, fill value length and bytes.
        int32_t head = c.s32();
        if (!c.ok || head < 0 || static_cast<int64_t>(head) > static_cast<int64_t>(d.length) - 6)
            return fail_dd(HDFCHECK_BAD_SPECIAL, d);
        c.take(1 + 4 + 4 + 4 + 4 + 8);
        int32_t dims = c.s32();
        if (!c.ok || dims < 1 || dims > MAX_DIMS)
            return fail_dd(HDFCHECK_BAD_SPECIAL, d);
        c.take(static_cast<size_t>(dims) * 12);
        int32_t fill = c.s32();
        if (!c.ok || fill < 0 || fill > 1024)
            return fail_dd(HDFCHECK_BAD_SPECIAL, d);
        c.take(static_cast<size_t>(fill));
        break;
    }
    case SPECIAL_COMPRAS:
        break;
    default:
        return fail_dd(HDFCHECK_BAD_SPECIAL, d);
    }
    return c.ok ? true : fail_dd(HDFCHECK_BAD_SPECIAL, d);
}

// Linked blocks: a chain of tables (tag 20), each a uint16 reference of
// the next table (0 ends) and one uint16 reference per block.
bool Checker::check_linked(const Dd &d, const uint8_t *h)
{
    int32_t length = sbe32(h), block = sbe32(h + 4), blocks = sbe32(h + 8);
    uint16_t ref = be16(h + 12);
    if (length < 0 || block <= 0 || blocks <= 0 || static_cast<uint64_t>(blocks) * 2 + 2 > src.size)
        return fail_dd(HDFCHECK_BAD_SPECIAL, d);
    std::set<uint16_t> seen;
    uint8_t next[2];
    while (ref != 0) {
        if (!seen.insert(ref).second)
            return fail_dd(HDFCHECK_BAD_SPECIAL, d);
        const Dd *t = find(TAG_LINKED, ref);
        if (!t || is_special(t->tag) || static_cast<int64_t>(t->length) != 2 + 2 * static_cast<int64_t>(blocks) ||
            !src.read(static_cast<uint64_t>(t->offset), 2, next))
            return fail_dd(HDFCHECK_BAD_SPECIAL, d);
        ref = be16(next);
    }
    return true;
}

} // namespace

const char *HdfCheck_Text(int status)
{
    return status >= 0 && status < HDFCHECK_STATUS_COUNT ? kTexts[status] : "unknown";
}

bool HdfCheck_Buffer(const uint8_t *data, size_t size, HdfCheckResult *why)
{
    static const uint8_t kNone[1] = {0};
    Source src;
    src.data = data ? data : kNone;
    src.size = data ? size : 0;
    Checker c{src, why, {}, {}};
    return c.run();
}

bool HdfCheck_File(const char *unixPath, HdfCheckResult *why)
{
    Source src;
    Checker c{src, why, {}, {}};
    // Only a regular file can be an HDF file (HDF4 seeks in it); a pipe or
    // device is refused before it is opened, so no read blocks.
    struct stat st;
    if (!unixPath || stat(unixPath, &st) != 0 || !S_ISREG(st.st_mode))
        return c.fail(HDFCHECK_UNREADABLE, -1);
    src.file = std::fopen(unixPath, "rb");
    if (!src.file)
        return c.fail(HDFCHECK_UNREADABLE, -1);
    bool ok = false;
    if (fseeko(src.file, 0, SEEK_END) == 0) {
        off_t end = ftello(src.file);
        if (end >= 0) {
            src.size = static_cast<uint64_t>(end);
            ok = c.run();
        } else {
            c.fail(HDFCHECK_UNREADABLE, -1);
        }
    } else {
        c.fail(HDFCHECK_UNREADABLE, -1);
    }
    std::fclose(src.file);
    return ok;
}
