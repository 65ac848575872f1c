// Clipboard text both ways: a selection's text, and pasted text measured
// and read with the paste rules, checked against the room in the dataset.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/model/Dataset.h"
#include "io/clip/ClipText.h"

namespace {

// A dataset record on test-owned storage (no symbol table needed).
struct Sheet {
    Dataset d;
    // d points into these vectors, so they must not be resized after construction, and a copied
    // Sheet would still refer to the storage of the first. That is why text_of takes its argument
    // by reference.
    std::vector<float> values, cols, rows;
    Sheet(int ncols, int nrows)
        : d(), values(static_cast<size_t>(ncols) * nrows), cols(ncols), rows(nrows)
    {
        d.ncols = ncols;
        d.nrows = nrows;
        d.values = values.data();
        d.col_scale = cols.data();
        d.row_scale = rows.data();
        std::strcpy(d.data_format, "%.1f");
        std::strcpy(d.scale_format, "%.0f");
        // Each cell holds its own index, row by row: column 1 of row 1 in a sheet 3 wide is 4.
        // With column scales 0, 10, 20 and row scales from 100, the expected strings can be read
        // off directly.
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = static_cast<float>(i);
        for (int c = 0; c < ncols; ++c)
            cols[c] = 10.0f * c;
        for (int r = 0; r < nrows; ++r)
            rows[r] = 100.0f + r;
    }
    // Corners are given as column, then row, and the last cell is part of the selection.
    void select(int c0, int r0, int c1, int r1)
    {
        d.sel_first_col = c0;
        d.sel_first_row = r0;
        d.sel_last_col = c1;
        d.sel_last_row = r1;
    }
};

std::string text_of(const Sheet &s, int with_scales)
{
    char *t = CLIP_SelectionText(&s.d, with_scales, nullptr, nullptr);
    std::string out = t ? t : "(null)";
    std::free(t);
    return out;
}

TEST(ClipText, SelectionAsText)
{
    Sheet s(3, 3);
    s.values[4] = INFINITY;
    // Columns 1 to 2 of rows 0 to 1, which takes in the infinite cell 4. With scales, the heading
    // line starts with a tab to leave room above the row scale.
    s.select(1, 0, 2, 1);
    EXPECT_EQ("1.0\t2.0\r\nInf\t5.0\r\n", text_of(s, 0));
    EXPECT_EQ("\t10\t20\r\n100\t1.0\t2.0\r\n101\tInf\t5.0\r\n", text_of(s, 1));
    // The last corner lies before the first, which yields no text at all instead of a swapped
    // selection.
    s.select(2, 2, 1, 1);
    EXPECT_EQ("(null)", text_of(s, 0));
}

TEST(ClipText, MeasureAndRead)
{
    struct Case {
        const char *text;
        int rows, cols;
        std::vector<float> values;
    } cases[] = {
        {"1\t2\r\n3\t4\r\n", 2, 2, {1, 2, 3, 4}},
        {"1 2 3\n4\n", 2, 3, {1, 2, 3, 4, 0, 0}},              // a short row ends in 0
        {"1  \t 2\r\r3 x\n\r", 2, 2, {1, 2, 3, 0}},              // mixed gaps, CR CR, LF CR, no number
        {"1 2 \n3 4", 2, 3, {1, 2, 0, 3, 4, 0}},                // a blank before the end: an empty field
        {"\n  \t\n1\n\n2", 2, 1, {1, 2}},                        // blank lines are no rows
        {"nan -inf\n", 1, 2, {NAN, -INFINITY}},
        {"", 0, 0, {}},
        {" \t \r\n", 0, 0, {}},
        // A field is read whole however long: 1 and 130 zeros, times 1e-120.
        {"1000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "0000000000000000000000000000000000000000000000e-120 2\n", 1, 2, {1e10f, 2}},
    };
    for (const Case &c : cases) {
        // Starting from -1 shows that the zeros expected for empty text are really written.
        int rows = -1, cols = -1;
        CLIP_MeasureText(c.text, &rows, &cols);
        EXPECT_EQ(c.rows, rows) << c.text;
        EXPECT_EQ(c.cols, cols) << c.text;
        // Filled with -7, a value in none of the cases, so the zeros at the end of short rows must
        // come from CLIP_ReadText.
        std::vector<float> got(static_cast<size_t>(rows) * cols, -7.0f);
        CLIP_ReadText(c.text, got.data(), rows, cols);
        ASSERT_EQ(c.values.size(), got.size()) << c.text;
        for (size_t i = 0; i < got.size(); ++i) {
            // NaN never equals itself, so it needs a test of its own.
            if (std::isnan(c.values[i]))
                EXPECT_TRUE(std::isnan(got[i])) << c.text << " at " << i;
            else
                EXPECT_EQ(c.values[i], got[i]) << c.text << " at " << i;
        }
    }
}

TEST(ClipText, PasteChecksTheRoomFirst)
{
    Sheet s(3, 3);
    const std::vector<float> before = s.values;
    // Pasting starts at column 1, row 1, which leaves 2 columns and 2 rows of the 3 x 3 sheet.
    // Three fields across are refused, and so are three rows down.
    s.select(1, 1, 1, 1);
    int rows = 0, cols = 0;
    EXPECT_EQ(CLIP_PASTE_NO_ROOM, CLIP_PasteIntoDataset(&s.d, "1 2 3\n", &rows, &cols));
    // The measured size is handed back even when the paste is refused.
    EXPECT_EQ(3, cols);
    EXPECT_EQ(CLIP_PASTE_NO_ROOM, CLIP_PasteIntoDataset(&s.d, "1\n2\n3\n", nullptr, nullptr));
    EXPECT_EQ(CLIP_PASTE_BAD_DATA, CLIP_PasteIntoDataset(&s.d, " \r\n", nullptr, nullptr));
    // A first column of -1 gives no cell to start from, so even a single value has no room.
    s.select(-1, 0, 0, 0);
    EXPECT_EQ(CLIP_PASTE_NO_ROOM, CLIP_PasteIntoDataset(&s.d, "1\n", nullptr, nullptr));
    EXPECT_EQ(before, s.values);   // nothing written by a refused paste
    EXPECT_STREQ("Error: Not enough room to paste.", CLIP_PasteText_Of(CLIP_PASTE_NO_ROOM));
    EXPECT_STREQ("Error: Bad Paste Data", CLIP_PasteText_Of(CLIP_PASTE_BAD_DATA));

    s.select(1, 1, 2, 2);
    EXPECT_EQ(CLIP_PASTE_OK, CLIP_PasteIntoDataset(&s.d, "7 8\n9\n", nullptr, nullptr));
    // The paste covers cells 4, 5, 7 and 8. The second line has one field, so 9 lands in cell 7
    // and the absent field writes 0 over the old 8, while cell 6 outside the block keeps its
    // value.
    EXPECT_EQ((std::vector<float>{0, 1, 2, 3, 7, 8, 6, 9, 0}), s.values);
}

} // namespace
