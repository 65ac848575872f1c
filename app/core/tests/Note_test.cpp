// The notebook's rules without a window: the code an evaluation runs, the
// createcolortable fix, the close guard and the printed text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/notebook/Note.h"
#include "core/model/Plan.h"

TEST(NoteCode, CaretRunsItsLineSelectionRunsItself)
{
    const std::string text = "a = 1\r\nprint 3\r\n\r\nlast";
    struct {
        size_t start, end;
        const char *code;
        size_t output;
    } rows[] = {
        {9, 9, "print 3", 14},      // caret inside the line
        {7, 7, "print 3", 14},      // caret at the line's start
        {14, 14, "print 3", 14},    // caret on the CR after it: the line before
        {0, 0, "a = 1", 5},
        {16, 16, "", 16},           // caret on an empty line
        {22, 22, "last", 22},       // caret at the text's end
        {2, 12, "= 1\r\nprint", 12}, // a selection
    };
    for (const auto &r : rows) {
        size_t cs, ce, out;
        Note_FindCode(text.data(), text.size(), r.start, r.end, &cs, &ce, &out);
        EXPECT_EQ(r.code, text.substr(cs, ce - cs)) << r.start << "-" << r.end;
        EXPECT_EQ(r.output, out) << r.start << "-" << r.end;
    }
}

TEST(NoteCode, CreateColorTableLosesTheQuotesOfItsFirstArgument)
{
    struct {
        const char *in, *out;
    } rows[] = {
        {"x = createcolortable( \"a\", 'g')", "x = createcolortable(  a , 'g')"},
        {"createcolortable('a', \"g\")", "createcolortable('a', \"g\")"},
        {"print 1", "print 1"},
        {"createcolortable(\"open", "createcolortable( open"},
    };
    for (const auto &r : rows) {
        std::string s = r.in;
        Note_FixColorTableArg(&s[0]);
        EXPECT_EQ(r.out, s);
    }
}

TEST(NoteGuard, OnlyTheEvaluatingNotebookAndItsSheetAreKeptOpen)
{
    Dataset *d1 = reinterpret_cast<Dataset *>(0x10), *d2 = reinterpret_cast<Dataset *>(0x20);
    Plan note{}, sheet{}, image{}, other{};
    note.kind = PK_NOTE, note.dataset = d1;
    sheet.kind = PK_TEXT, sheet.dataset = d1;
    image.kind = PK_IMAGE, image.dataset = d1;
    other.kind = PK_TEXT, other.dataset = d2;
    Note_SetOutputNotebook(&note);
    EXPECT_EQ(1, Note_MayClose(&note));
    EXPECT_EQ(1, Note_MayClose(nullptr));
    Note_SetEvaluating(true);
    EXPECT_EQ(0, Note_MayClose(&note));
    EXPECT_EQ(0, Note_MayClose(&sheet));
    EXPECT_EQ(1, Note_MayClose(&image));
    EXPECT_EQ(1, Note_MayClose(&other));
    EXPECT_EQ(0, Note_MayClose(nullptr));
    Note_SetEvaluating(false);
    Note_SetOutputNotebook(nullptr);
}

TEST(NotePrint, TabsExpandAndBreaksBecomeOneLineEnd)
{
    struct {
        const char *in;
        size_t sel, new_sel;
        const char *out;
        int lines;
    } rows[] = {
        {"abc\tx", 4, 8, "abc     x", 1},           // a tab at column 3: 5 blanks
        {"\tx", 0, 0, "        x", 1},
        {"one\r\r\ntwo\r\nthree\r\n", 8, 6, "one\ntwo\nthree\n", 3},
        {"a\nb\rc", 5, 3, "abc", 1},               // lone LF and CR are dropped
        {"", 0, 0, "", 0},
    };
    for (const auto &r : rows) {
        size_t sel = r.sel, len = 0;
        char *out = Note_PrintText(r.in, std::strlen(r.in), &sel, &len);
        ASSERT_NE(nullptr, out);
        EXPECT_EQ(r.out, std::string(out, len)) << r.in;
        EXPECT_EQ(r.new_sel, sel) << r.in;
        EXPECT_EQ(r.lines, Note_CountLines(out, len)) << r.in;
        std::free(out);
    }
}
