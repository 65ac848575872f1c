// The data file reader: number tokens, directives, point and panel modes,
// the grid test and its question, and the messages of every failure.
#include <gtest/gtest.h>

#include <cmath>

#include "MirelText.h"
#include "reader_fixture.h"

using namespace mirel;
using mirel_test::ReaderSetup;

// ------------------------------------------------------------ number lines

struct ParseCase {
    const char *line;
    int32_t max;
    std::vector<float> expect;  // empty: not numeric
};

TEST(ParseNumberLine, Tokens)
{
    // The start of the line decides whether it is numeric at all. After that, other text merely
    // separates, so "1.0,2.0;3.0 abc 4.0" gives four numbers while "abc 1 2" gives none.
    const float M = MissingValue();
    const ParseCase cases[] = {
        {"1 2 3", 10, {1, 2, 3}},
        {"  \t 1.5E-3,-2", 10, {1.5e-3f, -2}},
        {"1.0,2.0;3.0 abc 4.0", 10, {1, 2, 3, 4}},
        {"7 +5 6", 10, {7, 5, 6}},
        {"+5 6", 10, {}},                 // a leading '+' is not numeric
        {"abc 1 2", 10, {}},
        {"", 10, {}},
        {"   ", 10, {}},
        {"1.0 - 3.0", 10, {1, M, 3}},    // a lone '-' is missing
        {"- - 2", 10, {M, M, 2}},
        {".5 -.25 5.", 10, {0.5f, -0.25f, 5}},
        {"1 2 3 4 5", 3, {1, 2, 3}},     // at most the maximum count
        {"1e-999 2", 10, {0, 2}},        // below float64's range reads as zero
        {"1x2y3", 10, {1, 2, 3}},         // any other byte separates
        {"1e5", 10, {1e5f}},
    };
    for (const ParseCase &c : cases) {
        std::vector<float> v;
        // The result is the number of values read, and 0 stands for a line that is not numeric.
        int32_t n = ParseNumberLine(c.line, c.max, &v);
        // Stops the test on a wrong count, because the loop below indexes v by the expected size.
        ASSERT_EQ(n, static_cast<int32_t>(c.expect.size())) << c.line;
        for (size_t i = 0; i < c.expect.size(); ++i) {
            // Missing is tested with IsMissing, not by closeness: EXPECT_FLOAT_EQ allows a few
            // steps between neighbouring floats and could take the largest finite value for
            // infinity.
            if (IsMissing(c.expect[i]))
                EXPECT_TRUE(IsMissing(v[i])) << c.line << " #" << i;
            else
                EXPECT_FLOAT_EQ(v[i], c.expect[i]) << c.line << " #" << i;
        }
    }
}

TEST(ParseNumberLine, UnconvertibleTokensThrow)
{
    // A token takes in all the digits, points, signs and exponent that follow on, so "1-2" is one
    // bad token and not 1 and -2, and "1.2.3" is not cut at its second point. 4e38 fits a double
    // but exceeds the float maximum of about 3.4e38, and 1e999 exceeds both. Unlike values too
    // small, which read as zero, these are errors.
    for (const char *line : {"1.2.3 4", "1e 2", "-- 3", "1e999", "4e38", "1-2", "-."}) {
        std::vector<float> v;
        EXPECT_THROW(ParseNumberLine(line, 10, &v), ConvertError) << line;
    }
}

TEST(ParseNumberLine, OnlyInfinityBitsAreMissing)
{
    // Other special floats count as ordinary data, so code that skips missing points must ask
    // IsMissing and not test for finite values.
    float negInf = -std::numeric_limits<float>::infinity();
    float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(IsMissing(MissingValue()));
    EXPECT_FALSE(IsMissing(negInf));
    EXPECT_FALSE(IsMissing(nan));
    EXPECT_FALSE(IsMissing(0.0f));
}

// ------------------------------------------------------------ whole loads

TEST(Reader, PointModeColumns)
{
    ReaderSetup s;
    // Column numbers count from 1. With X=2, Y=1 and Z=4 the row "1 10 9 2" gives x 10, y 1 and z
    // 2, and its third value is not used.
    s.controls().SetText(Ctl::SEdataX, "2");
    s.controls().SetText(Ctl::SEdataY, "1");
    s.controls().SetText(Ctl::SEdataZ, "4");
    // The text line is passed over as header, and the CR LF after the first row may mix with plain
    // LF.
    ASSERT_EQ(s.Load("header text\n0 10 9 1\r\n1 10 9 2\n0 11 9 3\n1 11 9 4\n"), "");
    ASSERT_EQ(s.data.pointCount, 4);
    EXPECT_FLOAT_EQ(s.data.x[1], 10);
    EXPECT_FLOAT_EQ(s.data.y[1], 1);
    EXPECT_FLOAT_EQ(s.data.z[3], 4);
    EXPECT_TRUE(s.data.hasZ);
    EXPECT_FALSE(s.data.hasUV);
    // The U and V arrays stay empty when the vector view is off, so code must check hasUV before
    // it indexes them.
    EXPECT_TRUE(s.data.u.empty());
}

TEST(Reader, MissingValueIsKeptBitForBit)
{
    ReaderSetup s;
    // The lone '-' stands in the Z column of the second row. It must arrive as a missing z[1] and
    // neither fail the load nor drop the point.
    ASSERT_EQ(s.Load("0 0 1.0\n1 0 -\n0 1 3\n1 1 4\n"), "");
    EXPECT_TRUE(IsMissing(s.data.z[1]));
    EXPECT_FALSE(IsMissing(s.data.z[0]));
}

TEST(Reader, LabelsDirective)
{
    ReaderSetup s;
    // The keyword is taken in either case. Commas and blanks both separate items, so the unquoted
    // "two words" is cut to "two", while the quoted one stays whole and the fourth item "extra" is
    // dropped.
    ASSERT_EQ(s.Load("some title\nLABELS 10,20,Peak\nlabels 1 2 \"two words\" extra\n"
                     "LABELS 5,6,two words\n0 0 1\n1 0 2\n0 1 3\n1 1 4\n"),
              "");
    // A row holds X, Y and text joined by TABs, in the order of the lines in the file.
    const std::vector<std::string> &rows = s.controls().Rows(Ctl::LBlabel);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], "10\t20\tPeak");
    EXPECT_EQ(rows[1], "1\t2\ttwo words");
    EXPECT_EQ(rows[2], "5\t6\ttwo");
    // Label lines before the data add no points.
    EXPECT_EQ(s.data.pointCount, 4);
}

TEST(Reader, LabelsWithTooFewItemsFailTheLoad)
{
    ReaderSetup s;
    std::string msg = s.Load("LABELS 10,20\n0 0 1\n");
    // "10,20" has the items 0 and 1; the label text would be item 2, and that index goes into the
    // message.
    EXPECT_EQ(msg, FormatText(text::kListIndex, 2));
    // Load had set the name to the written file's path, so "nodata" shows that the failing reader
    // replaced it.
    EXPECT_EQ(s.data.fileName, "nodata");
}

TEST(Reader, MeshDirectiveLastHeaderLineWins)
{
    ReaderSetup s;
    // The X values 0, 1, 3, 7 and the Y values 0, 5, 2, 1 are all different, so the four points
    // form no grid.
    const std::string scattered = "0 0 1\n1 5 2\n3 2 3\n7 1 4\n";
    // The directive settles the mesh beforehand, so no question is put. Its case and the number of
    // blanks between the words do not matter.
    ASSERT_EQ(s.Load("mesh   autocreate\n" + scattered), "");
    EXPECT_TRUE(s.data.autoMesh);
    EXPECT_TRUE(s.asked.empty());

    ASSERT_EQ(s.Load("mesh   autocreate\nMESH NONE\n" + scattered), "");
    EXPECT_FALSE(s.data.autoMesh);
    ASSERT_EQ(s.asked.size(), 1u);  // an unstructured file then asks
    EXPECT_EQ(s.asked[0], text::kMeshQuestion);

    // The list keeps growing over loads, so it is emptied to count the questions of the next one
    // alone.
    s.asked.clear();
    // Directives count up to the first row of numbers; here the line comes one row too late, and
    // the question is put as if it were absent.
    ASSERT_EQ(s.Load("0 0 1\nMESH AUTOCREATE\n1 5 2\n3 2 3\n"), "");  // after the data: no effect
    EXPECT_FALSE(s.data.autoMesh);
    EXPECT_EQ(s.asked.size(), 1u);
}

TEST(Reader, GridTestAndMeshQuestion)
{
    ReaderSetup s;
    // X runs through 0, 1, 2 for Y=0 and again for Y=1, which makes 3 by 2 for the 6 points, so
    // nothing is asked.
    ASSERT_EQ(s.Load("0 0 1\n1 0 1\n2 0 1\n0 1 1\n1 1 1\n2 1 1\n"), "");
    EXPECT_EQ(s.data.gridXCount, 3);
    EXPECT_EQ(s.data.gridYCount, 2);
    EXPECT_TRUE(s.asked.empty());

    // Y running fastest collects all X values in the order met.
    ASSERT_EQ(s.Load("0 0 1\n0 1 1\n1 0 1\n1 1 1\n2 0 1\n2 1 1\n"), "");
    EXPECT_EQ(s.data.gridXCount, 3);
    EXPECT_EQ(s.data.gridYCount, 2);

    // Six different X and six different Y values would need 36 points for a full grid, and there
    // are 6.
    const std::string distinct = "0 0 1\n1 5 1\n2 3 1\n3 4 1\n4 1 1\n5 2 1\n";
    s.answer = Answer::Yes;
    ASSERT_EQ(s.Load(distinct), "");
    // Zero counts mark data without a grid, and such data can still load.
    EXPECT_EQ(s.data.gridXCount, 0);
    EXPECT_EQ(s.data.gridYCount, 0);
    EXPECT_TRUE(s.data.autoMesh);

    s.answer = Answer::Ignore;
    ASSERT_EQ(s.Load(distinct), "");
    // Ignore accepts the points as they are: the load succeeds without a mesh.
    EXPECT_FALSE(s.data.autoMesh);

    // Closing the question box counts as Abort, so a load does not go on without a clear answer.
    for (Answer a : {Answer::Abort, Answer::Closed}) {
        s.answer = a;
        EXPECT_EQ(s.Load(distinct), text::kAborted);
        EXPECT_EQ(s.data.fileName, "nodata");
        // An aborted load leaves no points behind from the file just read or from the loads before
        // it.
        EXPECT_EQ(s.data.pointCount, 0);
    }

    // Without the strict data check nothing is asked.
    s.asked.clear();
    s.controls().SetChecked(Ctl::CBDataCheck, false);
    // Abort would fail the load if the question were still put, so the success below proves the
    // same as the empty list.
    s.answer = Answer::Abort;
    ASSERT_EQ(s.Load(distinct), "");
    EXPECT_TRUE(s.asked.empty());
}

TEST(Reader, LastLineWithoutLineEndIsDropped)
{
    ReaderSetup s;
    // Five rows are written but four are read, because "2 2 9" has no line end. Had it counted,
    // the points would no longer form the 2 by 2 grid.
    ASSERT_EQ(s.Load("0 0 1\n1 0 2\n0 1 3\n1 1 4\n2 2 9"), "");
    EXPECT_EQ(s.data.pointCount, 4);
    // An empty file fails with kNoXData. This one fails with kNoData instead: it does have a
    // numeric line, but no finished row.
    EXPECT_EQ(s.Load("0 0 1"), text::kNoData);
    EXPECT_EQ(s.data.fileName, "nodata");
}

TEST(Reader, LineEndsCrLfAndCr)
{
    ReaderSetup s;
    // A lone CR, CR LF and LF each end a line within one file, and the empty lines between rows
    // are passed over without ending the data.
    ASSERT_EQ(s.Load("0 0 1\r0 1 2\r\n\r\n1 0 3\n\n1 1 4\r"), "");
    EXPECT_EQ(s.data.pointCount, 4);
    // The product is checked and not the two counts, since 2 by 2 is all that matters here.
    EXPECT_EQ(s.data.gridXCount * s.data.gridYCount, 4);
}

TEST(Reader, SkippedLinesInBothPasses)
{
    ReaderSetup s;
    s.controls().SetText(Ctl::SEskip, "2");
    // The two skipped lines would fail the header scan (one column) and the
    // reading pass (too few values) if either pass kept them.
    ASSERT_EQ(s.Load("5\r\n6\r\n0 0 1\r\n1 0 2\r\n0 1 3\r\n1 1 4\r\n"), "");
    EXPECT_EQ(s.data.pointCount, 4);
    EXPECT_FLOAT_EQ(s.data.z[0], 1);
}

TEST(Reader, FailureMessages)
{
    struct Case {
        const char *content;
        const char *message;
    };
    // The columns are checked in the order X, Y, Z and the first one lacking gives the message:
    // one value per line is enough for X and fails at Y. A later row shorter than needed, as "1 1"
    // after "0 0 1", fails the whole load and is not skipped.
    const Case cases[] = {
        {"", text::kNoXData},                   // no numeric line at all
        {"title only\n", text::kNoXData},
        {"1\n2\n", text::kNoYData},
        {"0 0\n1 1\n", text::kNoZData},          // the distribution map needs Z
        {"0 0 1\n1 1\n", text::kBadRow},
        {" abc\n0 0 1", text::kNoData},          // counted line holds no number
    };
    for (const Case &c : cases) {
        // A fresh setup for each case, so that "nodata" cannot be left over from the failure
        // before.
        ReaderSetup s;
        EXPECT_EQ(s.Load(c.content), c.message) << c.content;
        EXPECT_EQ(s.data.fileName, "nodata");
    }
}

TEST(Reader, VectorColumnsAreChecked)
{
    ReaderSetup s;
    s.controls().ViewCommand(Ctl::menenvector);
    ASSERT_TRUE(s.controls().Checked(Ctl::menenvector));
    // The U and V columns start out beyond the third, so three values per line lack both. U is
    // checked first, and V is reported once U is set to a column that exists.
    EXPECT_EQ(s.Load("0 0 1\n"), text::kNoUData);
    s.controls().SetText(Ctl::SEdataU, "3");
    EXPECT_EQ(s.Load("0 0 1\n"), text::kNoVData);
    // U and V may name the same column, and one already used for Z as well: all three read column
    // 3 here, so u[2] is the 3 of the third row.
    s.controls().SetText(Ctl::SEdataV, "3");
    ASSERT_EQ(s.Load("0 0 1\n1 0 2\n0 1 3\n1 1 4\n"), "");
    EXPECT_TRUE(s.data.hasUV);
    EXPECT_FLOAT_EQ(s.data.u[2], 3);
}

TEST(Reader, LongLines)
{
    ReaderSetup s;
    // The longest line allowed is 32767 bytes without its line end. Blanks fill it up, and
    // replacing five of them by five characters keeps the length.
    std::string ok(32767, ' ');
    ok.replace(0, 5, "0 0 1");
    ASSERT_EQ(s.Load(ok + "\n1 0 1\n0 1 1\n1 1 1\n"), "");
    std::string tooLong(32768, ' ');
    tooLong.replace(0, 5, "0 0 1");
    // The long line is the second one, after a good row, so the limit is shown to hold beyond the
    // start of the file.
    EXPECT_EQ(s.Load("0 0 1\n" + tooLong + "\n"), text::kLineTooLong);
}

TEST(Reader, PanelRows)
{
    ReaderSetup s;
    s.controls().ViewCommand(Ctl::menenpanel);
    ASSERT_TRUE(s.controls().Checked(Ctl::menenpanel));
    // The first line sets the width, here 4 values. A later line with fewer fails the load, while
    // one with more is cut to the width.
    EXPECT_EQ(s.Load("1 2 3 4\n5 6 7 8\n9 10 11\n"), text::kBadRow);
    ASSERT_EQ(s.Load("1 2 3 4\n5 6 7 8 99\n9 10 11 12\n"), "");
    ASSERT_EQ(s.data.pointCount, 12);
    EXPECT_TRUE(s.data.panelMode);
    EXPECT_EQ(s.data.gridXCount, 4);
    EXPECT_EQ(s.data.gridYCount, 3);
    // Point 5 is column 1 of line 1; the fifth value of line 1 is ignored.
    EXPECT_FLOAT_EQ(s.data.x[5], 1);
    EXPECT_FLOAT_EQ(s.data.y[5], 1);
    EXPECT_FLOAT_EQ(s.data.z[5], 6);
    EXPECT_FLOAT_EQ(s.data.z[8], 9);

    s.controls().SetChecked(Ctl::CBtenchi, true);
    ASSERT_EQ(s.Load("1 2 3\n4 5 6\n"), "");
    EXPECT_FLOAT_EQ(s.data.x[1], 0);  // X is the line, Y the column
    EXPECT_FLOAT_EQ(s.data.y[1], 1);
    EXPECT_EQ(s.data.gridXCount * s.data.gridYCount, 6);
}

TEST(Reader, PanelLoadClearsVectorAndContour)
{
    ReaderSetup s;
    ControlModel &c = s.controls();
    c.SetChecked(Ctl::CBpanel, true);
    ASSERT_EQ(s.Load("1 2\n3 4\n"), "");
    EXPECT_FALSE(c.Checked(Ctl::CBvector));
    EXPECT_FALSE(c.Checked(Ctl::CBtoko));
    // The panel view needs panel data. After this load both agree, so drawing is allowed.
    EXPECT_TRUE(c.RedrawEnabled());
}

TEST(Reader, EmbeddedSettingsAndIncludeIni)
{
    ReaderSetup s;
    ControlModel &c = s.controls();
    s.dir.Write("inc.ini", "[mirel.exe]\nSEmar=7\nCBlegend=0\n");
    // SEmar starts at 30 and CBlegend on, so both checks below can pass through the included file
    // alone.
    ASSERT_EQ(s.Load("INCLUDEINI   inc.ini\n0 0 1\n1 0 1\n0 1 1\n1 1 1\n"), "");
    EXPECT_EQ(c.Text(Ctl::SEmar), "7");
    EXPECT_FALSE(c.Checked(Ctl::CBlegend));

    // The embedded section wins over INCLUDEINI.
    ASSERT_EQ(s.Load("[MIREL.EXE]\nSEsize=500\nSEmar=9\nINCLUDEINI inc.ini\n"
                     "0 0 1\n1 0 1\n0 1 1\n1 1 1\n"),
              "");
    EXPECT_EQ(c.Text(Ctl::SEsize), "500");
    EXPECT_EQ(c.Text(Ctl::SEmar), "9");
}

TEST(Reader, LoadConfOffIgnoresSettingsButNotLabelsOrMesh)
{
    ReaderSetup s;
    ControlModel &c = s.controls();
    c.SetChecked(Ctl::CBLoadConf, false);
    s.dir.Write("inc.ini", "[mirel.exe]\nSEmar=7\n");
    // Both sources of settings are passed over, so SEmar keeps its first value of 30. The label
    // and mesh lines describe the data and still work.
    ASSERT_EQ(s.Load("[MIREL.EXE]\nSEmar=9\nINCLUDEINI inc.ini\nLABELS 1,2,x\nMESH autocreate\n"
                     "0 0 1\n1 5 1\n2 2 1\n"),
              "");
    EXPECT_EQ(c.Text(Ctl::SEmar), "30");
    EXPECT_EQ(c.Rows(Ctl::LBlabel).size(), 1u);
    EXPECT_TRUE(s.data.autoMesh);
}

TEST(Reader, EmbeddedSettingsChangeTheViewBeforeTheColumnCheck)
{
    ReaderSetup s;
    // Two columns fail a distribution map; the file's own settings switch
    // it off for the axes alone, so the load succeeds.
    ASSERT_EQ(s.Load("[MIREL.EXE]\nCBgraph=0\nCBaxis=1\n0 0\n1 0\n0 1\n1 1\n"), "");
    // The menu items follow the boxes set from the file, so both show the view that the columns
    // were checked against.
    EXPECT_FALSE(s.controls().Checked(Ctl::menengraph));
    EXPECT_TRUE(s.controls().Checked(Ctl::menenaxis));
    EXPECT_FALSE(s.data.hasZ);
}

TEST(Reader, IncludeIniOutsideTheFolderIsRefused)
{
    // Both kinds of slash, a drive prefix and two dots in a row are refused, even inside a
    // harmless-looking name such as "a..b". None of these files exists, yet the message is about
    // the name, so the name is checked before a missing file could be reported.
    for (const char *name : {"..\\x.ini", "../x.ini", "sub/x.ini", "C:x.ini", "a..b"}) {
        ReaderSetup s;
        EXPECT_EQ(s.Load(std::string("INCLUDEINI ") + name + "\n0 0 1\n"), text::kBadIncludeName)
            << name;
    }
    // Ignored entirely while settings are not taken from files.
    ReaderSetup s;
    s.controls().SetChecked(Ctl::CBLoadConf, false);
    EXPECT_EQ(s.Load("INCLUDEINI ../x.ini\n0 0 1\n1 0 1\n0 1 1\n1 1 1\n"), "");
}

TEST(Reader, CountDataLinesIsAnUpperBound)
{
    ReaderSetup s;
    // A line counts by how it begins: a blank, digit, sign or point is enough. "+3" is counted
    // although ParseNumberLine finds no number in it, which is why the real number of rows can be
    // lower. The final "9" has no line end and is left out.
    s.data.fileName = s.dir.Write("c.dat", "a\n!x\n 1\n1 2\n\n\r\n+3\n-4\n.5\n9");
    EXPECT_EQ(CountDataLines(s.data), 5);  // " 1", "1 2", "+3", "-4", ".5"
}

TEST(Reader, MissingFile)
{
    ReaderSetup s;
    // Load would create the file, so the name is set by hand and the reader called directly.
    s.data.fileName = s.dir.File("absent.dat");
    EXPECT_THROW(LoadPlotData(s.data, s.env), FileError);
    EXPECT_EQ(s.data.fileName, "nodata");
}

TEST(Reader, CloseKeepsTheFileName)
{
    ReaderSetup s;
    ASSERT_EQ(s.Load("0 0 1\n1 0 1\n0 1 1\n1 1 1\n"), "");
    std::string name = s.data.fileName;
    // This load leaves no cells to clear, so some are put in by hand for ClosePlotData to remove.
    s.data.levelGrid.SetSize(4, 4, 0xFF);
    ClosePlotData(s.data);
    // A failed load changes the name to "nodata", but closing keeps it, so the same file can be
    // named again afterwards.
    EXPECT_EQ(s.data.fileName, name);
    EXPECT_EQ(s.data.pointCount, 0);
    EXPECT_FALSE(s.data.hasZ);
    EXPECT_FALSE(s.data.levelGrid.HasCells());
}
