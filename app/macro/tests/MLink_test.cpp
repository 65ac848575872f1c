// The link's portable parts: the MLOpen vector built from a link text, the
// frames of the wire, the open options the library accepts and the request
// prefixes.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "macro/link/MLArgs.h"
#include "macro/link/MLRequest.h"
#include "macro/link/MLWire.h"

namespace {

// Puts brackets round each word, so that an empty word shows as [] and a wrong split between words
// is visible. The builder's result goes out through ok.
std::string joined(const char *text, int *ok)
{
    MlArgs a;
    *ok = VML_BuildArgs(text, &a);
    std::string s;
    for (const std::string &w : a.words)
        s += "[" + w + "]";
    return s;
}

TEST(MLArgs, LinkTexts)
{
    // Defaults are appended after what the text gives. In "3000@" the empty host becomes
    // localhost, then TCP and Connect are added; with "-linkmode Listen" in the text only the
    // protocol is still missing, so it comes last. An option with no value gets an empty word,
    // options after a stray word such as junk are dropped, and a refused text leaves no words.
    const struct { const char *text; int ok; const char *args; } rows[] = {
        {"3000", 1, "[-linkname][3000][-linkmode][Connect]"},
        {"3000@h", 1, "[-linkname][3000][-linkhost][h][-linkprotocol][TCP][-linkmode][Connect]"},
        {"3000@", 1, "[-linkname][3000][-linkhost][localhost][-linkprotocol][TCP][-linkmode][Connect]"},
        {"3000 -linkmode Listen", 1, "[-linkname][3000][-linkmode][Listen]"},
        {"  \t 3000", 1, "[-linkname][3000][-linkmode][Connect]"},
        {"3000@ -linkmode Listen", 1, "[-linkname][3000][-linkhost][localhost][-linkmode][Listen][-linkprotocol][TCP]"},
        {"3000@h\t-linkprotocol tcpip", 1, "[-linkname][3000][-linkhost][h][-linkprotocol][tcpip][-linkmode][Connect]"},
        {"3000 -linkmode -x", 1, "[-linkname][3000][-linkmode][][-x][]"},
        {"3000 junk -linkmode Listen", 1, "[-linkname][3000][-linkmode][Connect]"},
        {" \t  ", 0, ""},
        {"", 0, ""},
        {"a b@h", 0, ""},
        {"a\tb@h", 0, ""},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.text);
        // Starts at a value no row expects, so a result that was never stored would fail the
        // check.
        int ok = -1;
        EXPECT_EQ(joined(r.text, &ok), r.args);
        EXPECT_EQ(ok, r.ok);
    }
    MlArgs a;
    ASSERT_EQ(VML_BuildArgs("3000", &a), 1);
    // Four words and the closing null pointer make five entries, so the argument count is one less
    // than the size of the vector.
    std::vector<char *> v = VML_ArgVector(&a);
    ASSERT_EQ(v.size(), 5u);
    EXPECT_EQ(v[4], nullptr);
}

TEST(MLWire, OpenOptionsStayOnLoopback)
{
    const struct { std::vector<const char *> argv; int ok, port, listen; } rows[] = {
        {{"-linkname", "3000", "-linkmode", "Connect"}, 0, 3000, 0},
        {{"-linkname", "3000", "-linkhost", "localhost", "-linkprotocol", "TCP", "-linkmode", "Listen"}, 0, 3000, 1},
        {{"-linkname", "3000", "-linkhost", "127.0.0.1", "-linkmode", "connect"}, 0, 3000, 0},
        {{"-linkname", "3000", "-linkhost", "example.org", "-linkmode", "Connect"}, -1, 0, 0},
        {{"-linkname", "3000", "-linkhost", "h", "-linkprotocol", "TCP"}, -1, 0, 0},
        {{"-linkname", "3000", "-linkprotocol", "SharedMemory"}, -1, 0, 0},
        {{"-linkname", "abc", "-linkmode", "Connect"}, -1, 0, 0},
        {{"-linkname", "70000"}, -1, 0, 0},
        {{"-linkname", "0"}, -1, 0, 0},
        {{"-linkmode", "Connect"}, -1, 0, 0},
        {{"-linkname", "3000", "-linkmode", "Loopback"}, -1, 0, 0},
    };
    for (const auto &r : rows) {
        std::vector<char *> v;
        for (const char *w : r.argv)
            v.push_back(const_cast<char *>(w));
        // Closes the vector the way argv is closed. The count passed below leaves this entry out.
        v.push_back(nullptr);
        MlwOpen o;
        EXPECT_EQ(MLW_ParseOpen(int(v.size()) - 1, v.data(), &o), r.ok) << r.argv[1];
        if (r.ok == 0) {
            EXPECT_EQ(o.port, r.port);
            EXPECT_EQ(o.listen, r.listen);
        }
    }
}

// Builds an array payload: depth, then the dimensions, then nvalues zero values of 4 bytes each.
// nvalues is independent of dims, so a test can make the sizes contradict the data.
std::vector<uint8_t> array_payload(uint32_t depth, std::vector<uint32_t> dims, size_t nvalues)
{
    std::vector<uint8_t> p;
    MLW_PutU32(&p, depth);
    for (uint32_t d : dims)
        MLW_PutU32(&p, d);
    p.resize(p.size() + 4 * nvalues, 0);
    return p;
}

TEST(MLWire, ArraysRoundTripAndBadSizesAreRefused)
{
    const float data[6] = {1, 2, 3, 4, 5, -0.5f};
    const int dims[2] = {3, 2};
    std::vector<uint8_t> out;
    ASSERT_EQ(MLW_PutArray(&out, data, dims, 2), 0);
    int kind = 0;
    uint32_t len = 0;
    ASSERT_EQ(MLW_ParseHeader(out.data(), out.size(), &kind, &len), 1);
    EXPECT_EQ(kind, ML_F_FARRAY);
    // The length field counts the payload alone. Here that is 4 bytes of depth, 8 of dimensions
    // and 24 of values, 36 in all, with the header on top.
    ASSERT_EQ(len + MLW_HEADER, out.size());
    MlwArray a;
    ASSERT_EQ(MLW_DecodeArray(out.data() + MLW_HEADER, len, &a), 0);
    EXPECT_EQ(a.depth, 2);
    EXPECT_EQ(a.dims[0], 3);
    EXPECT_EQ(a.dims[1], 2);
    float back[6];
    MLW_CopyValues(&a, back);
    EXPECT_EQ(std::memcmp(back, data, sizeof data), 0);

    // Each payload breaks one rule. Depth 17 comes with 17 ones and one value, so only the depth
    // is wrong. 0xffffffff is -1 as a signed int. 0x10000 times 0x10001 is 2^32 + 65536, which 32
    // bits would cut to 65536, and 0x40000000 times 4 is 2^32, which they would cut to 0. The last
    // two carry 5 and 7 values where 3 x 2 needs 6.
    const struct { const char *what; std::vector<uint8_t> p; } bad[] = {
        {"short", {1, 0}},
        {"depth 0", array_payload(0, {}, 0)},
        {"depth 17", array_payload(17, std::vector<uint32_t>(17, 1), 1)},
        {"zero dimension", array_payload(2, {0, 5}, 0)},
        {"negative dimension", array_payload(2, {0xffffffffu, 1}, 1)},
        {"product overflows", array_payload(2, {0x10000u, 0x10001u}, 4)},
        {"count times four overflows", array_payload(2, {0x40000000u, 4}, 4)},
        {"fewer values", array_payload(2, {3, 2}, 5)},
        {"more values", array_payload(2, {3, 2}, 7)},
    };
    for (const auto &b : bad)
        EXPECT_EQ(MLW_DecodeArray(b.p.data(), b.p.size(), &a), -1) << b.what;
    EXPECT_EQ(MLW_PutArray(&out, data, dims, 0), -1);
    // The writer must refuse these sizes before it reads any values, since data holds only six
    // floats.
    const int big[2] = {INT_MAX, INT_MAX};
    EXPECT_EQ(MLW_PutArray(&out, data, big, 2), -1);
}

TEST(MLWire, Headers)
{
    std::vector<uint8_t> f;
    MLW_PutFrame(&f, ML_F_STRING, "abc", 3);
    int kind;
    uint32_t len;
    // A result of 0 means that more bytes are needed and is no error; a reader keeps what it has
    // and tries again. 1 is a complete header and -1 one that can never become valid.
    EXPECT_EQ(MLW_ParseHeader(f.data(), 4, &kind, &len), 0);
    EXPECT_EQ(MLW_ParseHeader(f.data(), f.size(), &kind, &len), 1);
    EXPECT_EQ(len, 3u);
    // The length alone condemns this header, so a reader need not wait or make room for a payload
    // of that size.
    const uint8_t huge[5] = {0xff, 0xff, 0xff, 0xff, 'S'};
    EXPECT_EQ(MLW_ParseHeader(huge, 5, &kind, &len), -1);
    const uint8_t unknown[5] = {0, 0, 0, 0, 'Q'};
    EXPECT_EQ(MLW_ParseHeader(unknown, 5, &kind, &len), -1);
    // A zero byte inside the payload would end a C string early, so such bytes do not count as
    // text.
    EXPECT_EQ(MLW_IsText(reinterpret_cast<const uint8_t *>("a\0b"), 3), 0);
    EXPECT_EQ(MLW_IsText(reinterpret_cast<const uint8_t *>("ab"), 2), 1);
}

TEST(MLRequest, Prefixes)
{
    // A prefix counts only in lower case and with a name after it. Anything else, even a bare
    // "$getlink", is an ordinary macro text, and the name is then set to empty and not left as it
    // was.
    const struct { const char *req; MlRequestKind kind; const char *name; } rows[] = {
        {"$getlink m", MLR_GETLINK, "m"},
        {"$putlink m", MLR_PUTLINK, "m"},
        {"$getlinkval x", MLR_GETLINKVAL, "x"},
        {"$putlinkval mathlink_lasterror", MLR_PUTLINKVAL, "mathlink_lasterror"},
        {"$GETLINK m", MLR_MACRO, ""},
        {"$getlink", MLR_MACRO, ""},
        {"x = 1", MLR_MACRO, ""},
    };
    // MLR_NAME_MAX counts characters without the NUL, hence one more byte. A name of 400
    // characters is cut to that limit below, not refused.
    char name[MLR_NAME_MAX + 1];
    for (const auto &r : rows) {
        EXPECT_EQ(VML_ParseRequest(r.req, name), r.kind) << r.req;
        EXPECT_STREQ(name, r.name) << r.req;
    }
    std::string longreq = "$putlink " + std::string(400, 'n');
    VML_ParseRequest(longreq.c_str(), name);
    EXPECT_EQ(std::strlen(name), size_t(MLR_NAME_MAX));
}

}  // namespace
