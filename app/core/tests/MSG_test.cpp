// The error and warning box texts, built without showing a box.
#include "core/feedback/MSG.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Builds the error and warning texts with a capture function in place of the box, and compares
// caption, text and style with the expected ones. The fixture installs a host that supplies
// message texts, a last error of 5 and a splash closer, and a capture that keeps the latest box in
// g_last. Both installations outlive a single call, so TearDown takes them out again.
struct Box { std::string caption, text; unsigned style; };
Box g_last;
int g_splash_closes = 0;

class MsgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_splash_closes = 0;
        MsgHost host = {nullptr,
                        [](unsigned id, char *buf, int size) {
                            // The %s copies the text with its own percent signs intact, since they
                            // are filled in later. Returning 0 for other ids means there is no
                            // text.
                            if (id == IDS_NOMALLOC) return std::snprintf(buf, size, "%s", "Cannot malloc 0x%x bytes.");
                            if (id == IDS_NOTIMPL_ID) return std::snprintf(buf, size, "%s", "Feature not implemented [%s][0x%x].");
                            return 0;
                        },
                        [] { return 5u; },
                        [] { ++g_splash_closes; }};
        MSG_SetHost(&host);
        MSG_SetCapture([](const char *caption, const char *text, unsigned style) {
            g_last = {caption, text, style};
            // This becomes the box's answer, which MSG_Warning passes on to its caller.
            return 1;
        });
    }
    void TearDown() override
    {
        MSG_SetCapture(nullptr);
        MSG_SetHost(nullptr);
    }
};

TEST_F(MsgTest, SystemErrorTexts)
{
    MSG_SystemError(0, IDS_NOTIMPL_ID, "CC_OnCommand", 0x2b);
    EXPECT_EQ("Error!", g_last.caption);
    EXPECT_EQ("A system error has occurred. (0x00000000 - 0xff00)\nFeature not implemented [CC_OnCommand][0x2b].", g_last.text);
    EXPECT_EQ(unsigned(MSG_MB_ICONERROR), g_last.style);
    EXPECT_EQ(1, g_splash_closes);

    MSG_SystemError(MSG_LastError(), IDS_NOMALLOC, 0x40u);
    EXPECT_EQ("A system error has occurred. (0x00000005 - 0xff08)\nCannot malloc 0x40 bytes.", g_last.text);

    // With MSG_LITERAL the format is the next argument itself, not a text looked up by id.
    MSG_SystemError(0xC0000005u, MSG_LITERAL, "CC_Forward: unable to forward message 0x%x.\n", 8);
    EXPECT_EQ("A system error has occurred. (0xc0000005 - 0xffff)\nCC_Forward: unable to forward message 0x8.\n", g_last.text);

    MSG_SystemError(0, MSG_LITERAL2, "%s", "literal");
    EXPECT_EQ("A system error has occurred. (0x00000000 - 0xfffe)\nliteral", g_last.text);

    // 65299 is 0xff13, an id the host has no text for, so the substitute line appears.
    MSG_SystemError(0, 65299);
    EXPECT_EQ("A system error has occurred. (0x00000000 - 0xff13)\n--No Error Message Text Available--", g_last.text);

    MSG_SystemError(0, 0x1FF08);   // only the low 16 bits are shown
    EXPECT_EQ(0u, g_last.text.find("A system error has occurred. (0x00000000 - 0xff08)\n"));
}

TEST_F(MsgTest, LongTextsAreCutAt1028Bytes)
{
    std::string big(5000, 'x');
    MSG_SystemError(0, MSG_LITERAL, "%s", big.c_str());
    // The limit covers the heading line and the terminator too, which leaves MSG_TEXT_MAX - 1
    // characters in all.
    EXPECT_EQ(size_t(MSG_TEXT_MAX - 1), g_last.text.size());
}

TEST_F(MsgTest, WarningCaption)
{
    EXPECT_EQ(1, MSG_Warning("This file is for another product.", nullptr));
    EXPECT_EQ("Warning!", g_last.caption);
    EXPECT_EQ("This file is for another product.", g_last.text);
    EXPECT_EQ(1, g_splash_closes);
}

}  // namespace
