// The interpreter and the dispatcher run against the in-memory host: one
// table of macro lines with the variable they set or the status they end
// with, then the behaviours a table cannot show (boxes, datasets, loops,
// stored macros, files).
#include "core/base/AppExit.h"
#include "core/prefs/Prefs.h"
#include "core/symbols/Sym.h"
#include "macro/lang/Builtin.h"
#include "macro/lang/Macro.h"
#include "macro/lang/MacroHost.h"
#include "macro/lang/MacroLex.h"
#include "macro/host/MacroMemHost.h"
#include "macro/lang/MacroNode.h"
#include "macro/lang/MacroParse.h"
#include "macro/lang/MacroStatus.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Runs macro text through Macro_ExecBuffer and judges it by the returned status, the symbols it
// leaves and the log of the in-memory host. The fixture sets up the symbol table and the host
// before each test and takes them down afterwards, so variables, datasets and stored macros do not
// leak from one test to the next. Within a test they do persist: later run() calls see what
// earlier ones set, and the log grows until it is cleared. A few tests go below run() and call the
// lexer, the parser or the built-in table directly.
class MacroTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Prefs_Install(Macro_ExecText);   // preference files run through the interpreter
        ASSERT_EQ(0, Sym_Init("Z:\\prog"));
        MemHost_Install();
    }
    void TearDown() override
    {
        MemHost_Clear();
        // Detaching the host keeps the interpreter from reaching it between tests.
        Macro_SetHost(nullptr);
        App_RunExitHandlers();  // frees the program table
    }
    // The length travels with the pointer, so the end of the text is given by its size and not by
    // a terminator.
    static int run(const std::string &text) { return Macro_ExecBuffer(text.data(), text.size()); }
    static std::string var(const char *name)
    {
        const char *v = Sym_GetString(name);
        // An undefined symbol gets a marker of its own, which keeps it apart from a symbol holding
        // an empty text.
        return v ? v : "(undefined)";
    }
};

// One row of the table. When status is not 0, value stays null and is never read, because the test
// then expects x to be untouched.
struct Case {
    const char *text;   // macro text, run after "a=2", "b=3", "c=4", "d=5"
    int status;         // expected status
    const char *value;  // expected text of x when the status is 0
};

// Values are compared as text, so the number format is tested along with the arithmetic: 1234567
// comes back with six significant digits as 1.23457e+06.
TEST_F(MacroTest, LinesValuesAndStatuses)
{
    // Some precedence is unusual. The minus binds tighter than **, so -2 ** 2 is (-2) ** 2 = 4,
    // and ** groups from the right: 2 ** 9 = 512. The // takes the nearest operand on its left but
    // the whole sum on its right: a * b // c + d joins "3" and "9" to 39, then 2 * 39 = 78.
    const Case cases[] = {
        // precedence and associativity
        {"x = -2 ** 2", 0, "4"},
        {"x = 2 ** 3 ** 2", 0, "512"},
        {"x = a * b // c + d", 0, "78"},          // 2 * ("3" // "9")
        {"x = -a // b", 0, "-23"},                // -("2" // "3")
        {"x = 10 - 4 - 3", 0, "3"},
        {"x = 2 + 3 * 4", 0, "14"},
        {"x = 12 / 2 * 3", 0, "18"},
        {"x = (1 + 2) * 3", 0, "9"},
        // strings and //
        {"x = 'n' // 2 + 3", 0, "n5"},
        {"x = 1.5 // 2", 0, "1.52"},
        {"x = cat(1.5, 'x')", 0, "1.5x"},
        {"x = \"a\\\"b\"", 0, "a\"b"},
        {"x = 'a\\nb'", 0, "a\\nb"},
        // conversions between texts and numbers
        {"x = '2' + '3'", 0, "5"},
        {"x = 'a' + 1", 0, "1"},
        {"x = sin('0')", 0, "0"},
        {"x = 1234567", 0, "1.23457e+06"},
        {"x = a", 0, "2"},
        {"x = a + 1", 0, "3"},
        {"x = inf", 0, "INF"},
        {"x = Inf + 1", 0, "Inf"},
        {"x = -inf", 0, "-Inf"},
        {"x = nan * 0", 0, "NaN"},
        {"x = true", 0, "true"},
        // number forms and comments
        {"x = 1.5d3", 0, "1500"},
        {"x = 1.5E+3", 0, "1500"},
        {"x = 1.5e3", 0, "1500"},
        {"x = .5", 0, "0.5"},
        {"x = 5.", 0, "5"},
        {"x = 1 ! note", 0, "1"},
        {"* comment\n! comment\n\nx = 7", 0, "7"},
        // scalar built-ins
        {"x = 7 / 2", 0, "3.5"},
        {"x = 1 / 0", 0, "Inf"},
        {"x = sqrt(-1)", 0, "NaN"},
        {"x = mod(-7, 3)", 0, "-1"},
        {"x = atan2(1, 0) * 2", 0, "3.14159"},
        {"x = dtor(180)", 0, "3.14159"},
        {"x = rtod(atan(1))", 0, "45"},
        {"x = int(-2.7)", 0, "-2"},
        {"x = floor(-2.5)", 0, "-3"},
        {"x = ceiling(2.1)", 0, "3"},
        {"x = abs(-3) + sqrt(16) + exp(0) + log(1) + log10(1000)", 0, "11"},
        {"x = sin(0) + cos(0) + tan(0) + sinh(0) + cosh(0) + tanh(0)", 0, "2"},
        {"x = asin(1) * 2", 0, "3.14159"},
        {"x = acos(1)", 0, "0"},
        {"x = pow(2, 10)", 0, "1024"},
        {"x = 1e38 * 10", 0, "Inf"},              // beyond float: Inf, not undefined
        {"x = getvalidname('9 lives.x')", 0, "_9_lives_x"},
        // dispatcher statuses
        {"x = sin(1, 2)", MS_WRONG_ARG_COUNT, nullptr},
        {"x = sin()", MS_WRONG_ARG_COUNT, nullptr},
        {"x = max(5)", MS_BAD_PARAMETERS, nullptr},
        {"x = rowflip(5)", MS_NEEDS_ARRAY, nullptr},
        {"x = transpose(5)", MS_NEEDS_ARRAY, nullptr},
        {"x = Sin(1)", MS_FUNCTION_NOT_FOUND, nullptr},  // built-in names are case-sensitive
        {"x = nosuch", MS_IDENT_NOT_FOUND, nullptr},
        {"print 1, 2, 3, 4, 5", MS_WRONG_ARG_COUNT, nullptr},
        {"call beep(1)", MS_WRONG_ARG_COUNT, nullptr},
        {"call sin", MS_WRONG_ARG_COUNT, nullptr},    // a built-in name never reaches a macro
        {"true = 1", MS_CANNOT_COMPLETE, nullptr},    // a locked symbol refuses
        // syntax errors
        {"x = y = 1", MS_SYNTAX, nullptr},
        {"callbeep", MS_SYNTAX, nullptr},
        {"x = print(1)", MS_SYNTAX, nullptr},
        {"x = 'It''s'", MS_SYNTAX, nullptr},
        {"x = 0x10", MS_SYNTAX, nullptr},
        {"call f()", MS_SYNTAX, nullptr},
        {"  * not a comment", MS_SYNTAX, nullptr},
        {"  ! not a comment line either", MS_SYNTAX, nullptr},
    };
    for (const Case &c : cases) {
        // The marker shows whether the line assigned x; a failing line must leave it in place.
        Sym_SetString("x", "(unset)");
        // The operands are set again for every row, so no row depends on what an earlier one did
        // to them.
        ASSERT_EQ(0, run("a=2\nb=3\nc=4\nd=5"));
        EXPECT_EQ(c.status, run(c.text)) << c.text;
        if (c.status == 0)
            EXPECT_EQ(c.value, var("x")) << c.text;
        else
            EXPECT_EQ("(unset)", var("x")) << c.text;
    }
}

TEST_F(MacroTest, KeywordsInAnyCase)
{
    // Only the keyword is free in its case; the name after it is a built-in and has to match
    // exactly, as the Sin(1) row above shows.
    EXPECT_EQ(0, run("CALL beep\nCall beep\ncall beep"));
    EXPECT_EQ("beep: 1\nbeep: 1\nbeep: 1\n", MemHost_Log());
}

TEST_F(MacroTest, EveryStatusText)
{
    // The codes are written as numbers, not as MS_ names, so renumbering a status fails here. The
    // last three rows lie outside the known codes, one just past -120, one just above -100 and one
    // positive, and get the fallback text with the number in it.
    const struct {
        int code;
        const char *text;
    } texts[] = {
        {-100, "Cannot complete this command."},
        {-101, "User interrupt."},
        {-102, "Out of memory, cannot complete this command."},
        {-103, "Incorrect or misplaced parameters in macro function."},
        {-104, "Wrong number of parameters for function."},
        {-105, "Function not found."},
        {-106, "Dimensions of arrays must match for this expression."},
        {-107, "Variable not found."},
        {-108, "Window not found."},
        {-109, "File not found."},
        {-110, "Identifier not found.  Undefined symbol or array."},
        {-111, "Error on RPC call for external function."},
        {-112, "An error occurred in accessing the file"},
        {-113, "Dataset has incorrect number of rows and columns for FFT function."},
        {-114, "The name being assigned conflicts with the name of an existing dataset."},
        {-115, "That operation requires support for PALETTES."},
        {-116, "Syntax error."},
        {-117, "Parameter(s) out of range or invalid"},
        {-118, "This expression requires an array"},
        {-119, "The specified directory is not valid"},
        {-120, "Scales not continuously increasing or decreasing."},
        {-200, "Internal error, cannot complete operation."},
        {-201, "Unimplemented function call, check spelling."},
        {-202, "The specified window is not a valid notebook or data window"},
        {-121, "Unknown error: -121"},
        {-99, "Unknown error: -99"},
        {1, "Unknown error: 1"},
    };
    for (const auto &t : texts) {
        char buf[MACRO_ERROR_TEXT_SIZE];
        Macro_ErrorText(t.code, buf);
        EXPECT_STREQ(t.text, buf) << t.code;
    }
}

TEST_F(MacroTest, LinesRunInOrderAndStopAtTheFirstFailure)
{
    // There is no rollback: p keeps the value set before the failure, while q and r are never
    // assigned.
    EXPECT_EQ(MS_IDENT_NOT_FOUND, run("p = 1\r\nq = nosuch\r\nr = 3"));
    EXPECT_EQ("1", var("p"));
    EXPECT_EQ("(undefined)", var("q"));
    EXPECT_EQ("(undefined)", var("r"));
    // CR LF, LF and CR alone end lines; the last line needs no line end.
    EXPECT_EQ(0, run("p = 4\rq = 5\nr = 6\r\n\r\n\ts = 7"));
    EXPECT_EQ("4", var("p"));
    EXPECT_EQ("5", var("q"));
    EXPECT_EQ("6", var("r"));
    EXPECT_EQ("7", var("s"));
}

TEST_F(MacroTest, BoxTexts)
{
    // The parser stops at the second number. The line has 7 characters, so the reported position
    // lies after the 2 and not before it.
    EXPECT_EQ(MS_SYNTAX, run("x = 1 2"));
    EXPECT_EQ("syntax: Syntax error in line:\n\"x = 1 2\"\n7 characters from beginning of line.\n",
              MemHost_Log());
    // The log only grows, so it is emptied before each exact comparison.
    MemHost_ClearLog();
    EXPECT_EQ(MS_IDENT_NOT_FOUND, run("x = nosuch + 1"));
    EXPECT_EQ("runtime: Identifier not found.  Undefined symbol or array.\nx = nosuch + 1\n",
              MemHost_Log());
    MemHost_ClearLog();
    // The boxes quote at most 200 characters of the line.
    std::string longline = "x = nosuch" + std::string(300, ' ');
    EXPECT_EQ(MS_IDENT_NOT_FOUND, run(longline));
    // The line has 10 + 300 = 310 characters, and the box keeps the first 200: the statement and
    // 190 of the blanks.
    EXPECT_EQ("runtime: Identifier not found.  Undefined symbol or array.\n" +
                  longline.substr(0, 200) + "\n",
              MemHost_Log());
}

TEST_F(MacroTest, PrintGoesToTheNotebookUnderEvaluation)
{
    // Only the first argument is printed, by the print statement as well as by printit; the others
    // are accepted and leave no trace in the log.
    EXPECT_EQ(0, run("print 3\nprint 'a', 2\ncall printit(1.5, 'x', 3, 4)\nv = 'text'\nprint v"));
    EXPECT_EQ("print: * Result: 3\nprint: * Result: a\nprint: * Result: 1.5\nprint: * Result: text\n",
              MemHost_Log());
    MemHost_ClearLog();
    MemHost_SetNotebook(false);
    // Without a notebook, print does nothing and still succeeds, so a macro does not stop because
    // of it.
    EXPECT_EQ(0, run("print 3"));
    EXPECT_EQ("", MemHost_Log());
    MemHost_AddDataset("d", 2, 2);
    EXPECT_EQ(MS_BAD_PARAMETERS, run("print d"));
}

TEST_F(MacroTest, DatasetsHideVariablesAndTakeNoAssignment)
{
    // The variable comes first, so the test shows the dataset winning over a symbol that already
    // exists.
    Sym_SetString("d0", "5");
    MemHost_AddDataset("d0", 3, 2);
    // D0 finds the dataset d0, so the case of a dataset name does not matter. The 3 by 2 shape
    // gives 3 columns, 2 rows and 6 points.
    EXPECT_EQ(0, run("x = cols(d0)\ny = rows(D0)\nz = pts(d0)"));
    EXPECT_EQ("3", var("x"));
    EXPECT_EQ("2", var("y"));
    EXPECT_EQ("6", var("z"));
    // The refusal also ignores case, and it holds for numbers and texts alike.
    EXPECT_EQ(MS_NAME_CONFLICT, run("d0 = 1"));
    EXPECT_EQ(MS_NAME_CONFLICT, run("D0 = 'text'"));
    EXPECT_EQ(MS_BAD_PARAMETERS, run("x = sin(1) + cols(1)"));
    // e = d0 copies the dataset (and opens its spreadsheet window).
    EXPECT_EQ(0, run("e = d0"));
    ASSERT_NE(nullptr, MemHost_FindDataset("e"));
    EXPECT_EQ(3, MemHost_FindDataset("e")->cols);
}

TEST_F(MacroTest, ScaleMeasures)
{
    MemDataset *d = MemHost_AddDataset("d", 4, 3);
    for (int i = 0; i < 4; ++i)
        d->colscale[i] = 10.0f + 2.5f * i;  // 10 .. 17.5
    // The column scale runs from 10 to 17.5, so the range is 7.5 and the mean step over 3 gaps is
    // 2.5. The row scale is left as the host made it, and its 3 rows give a range of 2 and a mean
    // step of 1.
    EXPECT_EQ(0, run("a = colrange(d)\nb = colmean(d)\nc = rowrange(d)\ne = rowmean(d)"));
    EXPECT_EQ("7.5", var("a"));
    EXPECT_EQ("2.5", var("b"));
    EXPECT_EQ("2", var("c"));
    EXPECT_EQ("1", var("e"));
    MemHost_AddDataset("one", 1, 1);
    EXPECT_EQ(0, run("f = colmean(one)"));
    EXPECT_EQ("NaN", var("f"));  // one column: 0 / 0, no status
}

TEST_F(MacroTest, ArrayRowsOfLaterModulesAnswerNotImplemented)
{
    MemHost_AddDataset("d", 2, 2);
    MemHost_AddDataset("e", 3, 2);
    // The name is in the table and its arguments pass, so the answer is not "function not found"
    // but the status for a function without a worker, with a system line in the log.
    EXPECT_EQ(MS_UNIMPLEMENTED, run("x = makeavi('a.hdf', 'a.avi')"));
    EXPECT_NE(std::string::npos,
              MemHost_Log().find("system: Feature not implemented [do_function][0x3e8].\n"));
    EXPECT_EQ(MS_DIMENSIONS, run("x = interleave(d, e)"));  // the shapes are checked before the worker
}

TEST_F(MacroTest, Sorts)
{
    MemDataset *d = MemHost_AddDataset("d", 3, 2);
    const float nan = std::nanf("");
    // The sort treats the 3 by 2 cells as one run of six, not row by row.
    const float values[6] = {3, nan, -1, 2, nan, 0};
    std::memcpy(d->data, values, sizeof values);
    ASSERT_EQ(0, run("s = sort(d)"));
    MemDataset *s = MemHost_FindDataset("s");
    ASSERT_NE(nullptr, s);
    // NaN never compares equal, not even to itself, so these two cells need isnan instead of
    // EXPECT_EQ.
    EXPECT_TRUE(std::isnan(s->data[0]) && std::isnan(s->data[1]));  // NaN is the smallest
    const float rest[4] = {-1, 0, 2, 3};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(rest[i], s->data[2 + i]);

    // sort(keys, values): equal keys keep their order.
    MemDataset *k = MemHost_AddDataset("k", 3, 2);
    MemDataset *v = MemHost_AddDataset("v", 3, 2);
    const float keys[6] = {2, 1, 2, nan, 1, 0};
    for (int i = 0; i < 6; ++i) {
        k->data[i] = keys[i];
        // Each value is its own index, so the sorted values spell out the permutation.
        v->data[i] = static_cast<float>(i);
    }
    ASSERT_EQ(0, run("t = sort(k, v)"));
    MemDataset *t = MemHost_FindDataset("t");
    ASSERT_NE(nullptr, t);
    // The NaN key at index 3 comes first, then key 0 at 5, the two 1s at 1 and 4, and the two 2s
    // at 0 and 2. Swapping either pair would mean the sort is not stable.
    const float order[6] = {3, 5, 1, 4, 0, 2};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(order[i], t->data[i]) << i;
    MemHost_AddDataset("w", 2, 2);
    // Keys and values must have the same shape; here it is 3 by 2 against 2 by 2.
    EXPECT_EQ(MS_DIMENSIONS, run("t2 = sort(k, w)"));
}

TEST_F(MacroTest, Loops)
{
    // n counts the rounds and seq records the index seen in each, so together they show how often
    // the macro ran and with what.
    MemHost_SetMacro("m", "n = n + 1\nseq = seq // ' ' // loop_index");
    // Both symbols are reset before every call, so the counts below belong to one loop alone.
    auto loop = [&](const char *call) {
        Sym_SetString("n", "0");
        Sym_SetString("seq", "");
        return run(call);
    };
    EXPECT_EQ(0, loop("call loop(1, 3, 1, 'm')"));
    EXPECT_EQ(" 1 2 3", var("seq"));
    EXPECT_EQ("3", var("loop_index"));  // stays at the last value
    EXPECT_EQ(0, loop("call loop(3, 1, -1, 'm')"));
    EXPECT_EQ(" 3 2 1", var("seq"));
    // 0.25 is exact in binary, so the index lands on 1 without rounding error and the end value is
    // included.
    EXPECT_EQ(0, loop("call loop(0, 1, 0.25, 'm')"));
    EXPECT_EQ(" 0 0.25 0.5 0.75 1", var("seq"));
    // Equal bounds are refused with a positive step, before the first round, but the same bounds
    // with step -1 run one round, as tested below.
    EXPECT_EQ(MS_CANNOT_COMPLETE, loop("call loop(1, 1, 1, 'm')"));
    EXPECT_EQ("0", var("n"));
    // A zero step could never reach the end, so it is refused before the first round.
    EXPECT_EQ(MS_CANNOT_COMPLETE, loop("call loop(1, 3, 0, 'm')"));
    EXPECT_EQ("0", var("n"));
    // The step has to point from the start towards the end.
    EXPECT_EQ(MS_CANNOT_COMPLETE, loop("call loop(3, 1, 1, 'm')"));
    EXPECT_EQ(0, loop("call loop(1, 1, -1, 'm')"));
    EXPECT_EQ("1", var("n"));
    // A 32-bit index that stops moving ends the loop instead of running forever.
    EXPECT_EQ(MS_CANNOT_COMPLETE, loop("call loop(16777215, 16777300, 1, 'm')"));
    // The rounds are 16777215 and 16777216, which is 2 to the power 24. Adding 1 to that in a
    // 32-bit float rounds back to the same value, so the loop stops after two rounds.
    EXPECT_EQ("2", var("n"));

    MemHost_ClearLog();
    // The macro name may also be a built-in, which is then called without arguments.
    EXPECT_EQ(0, run("call loop(1, 10, 1, 'beep')"));
    std::string ten;
    for (int i = 0; i < 10; ++i)
        ten += "beep: 1\n";
    EXPECT_EQ(ten, MemHost_Log());

    // A failing round ends the loop with its status.
    MemHost_SetMacro("bad", "n = n + 1\nx = nosuch");
    EXPECT_EQ(MS_IDENT_NOT_FOUND, loop("call loop(1, 5, 1, 'bad')"));
    // The first statement of the failing round has already run, so n is 1 and not 0.
    EXPECT_EQ("1", var("n"));
    // sin needs an argument and the loop passes none, so the first round fails.
    EXPECT_EQ(MS_WRONG_ARG_COUNT, loop("call loop(1, 5, 1, 'sin')"));
}

TEST_F(MacroTest, CancelGivesUserInterrupt)
{
    MemHost_CancelAfter(2);
    EXPECT_EQ(MS_USER_INTERRUPT, run("x = 1 + 2"));
    // The interrupt arrives before the assignment, so x is not even created.
    EXPECT_EQ("(undefined)", var("x"));
}

TEST_F(MacroTest, StoredMacros)
{
    MemHost_SetMacro("mymac", "ran = ran + 1");
    Sym_SetString("ran", "0");
    // All three forms run the macro: the plain call, the use as a value and the call with
    // arguments. An assignment from it succeeds but leaves x undefined.
    EXPECT_EQ(0, run("call mymac\nx = mymac()\ncall mymac(1, 2)"));
    EXPECT_EQ("3", var("ran"));
    EXPECT_EQ("(undefined)", var("x"));  // a stored macro's call has no value
    // A bare assignment tolerates the missing value, but arithmetic needs an operand.
    EXPECT_EQ(MS_BAD_PARAMETERS, run("y = mymac() + 1"));

    // An unknown name: -105 "Function not found.".
    MemHost_ClearLog();
    EXPECT_EQ(MS_FUNCTION_NOT_FOUND, run("call nosuch"));
    EXPECT_EQ("runtime: Function not found.\ncall nosuch\n", MemHost_Log());

    // A stored macro that itself ends with -105 runs once, not twice.
    MemHost_SetMacro("calls_missing", "ran = ran + 1\ncall nosuch");
    Sym_SetString("ran", "0");
    EXPECT_EQ(MS_FUNCTION_NOT_FOUND, run("call calls_missing"));
    // The inner -105 must not be taken for "calls_missing itself was not found", which would start
    // a second attempt and make this 2.
    EXPECT_EQ("1", var("ran"));

    // A macro that calls itself ends instead of exhausting the stack.
    MemHost_SetMacro("rec", "depth = depth + 1\ncall rec");
    Sym_SetString("depth", "0");
    EXPECT_EQ(MS_CANNOT_COMPLETE, run("call rec"));
    // Each entry into rec is counted before it calls itself, so the refused call adds nothing to
    // depth.
    EXPECT_EQ(std::to_string(MACRO_MAX_NESTING - 1), var("depth"));
}

TEST_F(MacroTest, ExecMacroFile)
{
    const std::string dir = ::testing::TempDir();
    // The macros below give a bare file name, which is looked up in this folder.
    Sym_SetString("file_directory", dir.c_str());
    const std::string path = dir + "/vp_macro_exec_test.mac";
    // Binary mode keeps the CR LF pairs exactly as written.
    FILE *f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    std::fputs("* a macro file\r\nfa = 1\r\nfb = fa + 1\r\n", f);
    std::fclose(f);
    EXPECT_EQ(0, run("call execmacrofile('vp_macro_exec_test.mac')"));
    EXPECT_EQ("2", var("fb"));
    // Opening for writing and closing at once cuts the file to zero bytes. An empty file exists
    // but gives the access status, unlike the missing file tested next.
    f = std::fopen(path.c_str(), "wb");
    std::fclose(f);
    EXPECT_EQ(MS_FILE_ACCESS, run("call execmacrofile('vp_macro_exec_test.mac')"));
    std::remove(path.c_str());
    EXPECT_EQ(MS_FILE_NOT_FOUND, run("call execmacrofile('vp_macro_exec_test.mac')"));
    // The run-time box of the failing statement quotes the line last parsed.
    f = std::fopen(path.c_str(), "wb");
    std::fputs("inner = nosuch\n", f);
    std::fclose(f);
    MemHost_ClearLog();
    EXPECT_EQ(MS_IDENT_NOT_FOUND, run("call execmacrofile('vp_macro_exec_test.mac')"));
    // There are two boxes, one for the statement in the file and one for the outer call. Both
    // quote the inner line, because it was parsed last.
    EXPECT_EQ("runtime: Identifier not found.  Undefined symbol or array.\ninner = nosuch\n"
              "runtime: Identifier not found.  Undefined symbol or array.\ninner = nosuch\n",
              MemHost_Log());
    std::remove(path.c_str());
}

TEST_F(MacroTest, TenArgumentsPassNine)
{
    const char *line = "call f(1,2,3,4,5,6,7,8,9,10)";
    // The line is parsed but not run, so it does not matter that no function f exists.
    Macro_SetLine(Macro_Lexer(), line, std::strlen(line));
    ASSERT_EQ(0, MAC_Parse(Macro_Lexer()));
    MacroNode *stmt = MAC_TakeStatement();
    // The slots start uninitialized, so the null expected in the tenth has to come from
    // Macro_CollectArgs.
    MacroNode *slots[10];
    Macro_CollectArgs(stmt->child1, slots, 10);
    for (int i = 0; i < 9; ++i) {
        ASSERT_NE(nullptr, slots[i]);
        EXPECT_EQ(static_cast<float>(i + 1), slots[i]->number);
    }
    EXPECT_EQ(nullptr, slots[9]);
    // MAC_TakeStatement hands the tree over, so the test frees it, and only after the last look at
    // the slots.
    MacroNode_Free(stmt);
}

TEST_F(MacroTest, LongOperatorChainsNeedNoDeepStack)
{
    std::string line = "x = 1";
    // The loop adds 19999 terms to the first 1, so the sum is 20000. With one level of recursion
    // per operator, a chain this long would need about 20000 stack frames.
    for (int i = 1; i < 20000; ++i)
        line += "+1";
    EXPECT_EQ(0, run(line));
    EXPECT_EQ("20000", var("x"));
}

TEST_F(MacroTest, TableRowsAllRead)
{
    EXPECT_EQ(0, Builtin_TableErrors());
    // The name is the part of the row before the first comma, and 0 means a match, as with strcmp.
    // Case counts, and a mere prefix such as loo does not match.
    EXPECT_EQ(0, Builtin_CompareName("loop,  1001, 4, X, F, F, F, S", "loop"));
    EXPECT_NE(0, Builtin_CompareName("loop,  1001, 4, X, F, F, F, S", "Loop"));
    EXPECT_NE(0, Builtin_CompareName("loop,  1001, 4, X, F, F, F, S", "loo"));
    EXPECT_EQ(0, Builtin_SetWorker(16002, nullptr));  // a code of the table
    EXPECT_EQ(-1, Builtin_SetWorker(4242, nullptr));  // no row has it
}

} // namespace
