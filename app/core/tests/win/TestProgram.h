// The program started once inside a winelib test binary: environment,
// start-up chain and frame (hidden), as App_Main does before its loop; and
// a driver for the program's modal dialogs.
#pragma once
#include "vp_gtest.h"

#include <windows.h>

#include "core/feedback/win/MSG.h"

#include <functional>
#include <string>
#include <vector>

// Starts the program on the first call; later calls do nothing. Returns
// true when the program is up.
bool TestProgram_Start(void);
// Dispatches every queued message of the test thread.
void TestProgram_Pump(void);

// The fixture of the tests that run against the started program: the
// program up for the whole suite, the boxes captured (vp_boxes.h) in each
// test. ProgramWindowsTest also asks the save questions in each test and
// closes every window after it without asking.
class ProgramTest : public ::testing::Test {
protected:
    MsgBoxHook old_hook_ = nullptr;
    static void SetUpTestSuite() { ASSERT_TRUE(TestProgram_Start()); }
    void SetUp() override;
    void TearDown() override;
};
class ProgramWindowsTest : public ProgramTest {
protected:
    void SetUp() override;
    void TearDown() override;
};

// The next dialog captioned caption that this thread shows is handed to act
// (from a timer while the dialog's own loop runs); act ends it, usually by
// posting a button's WM_COMMAND. Returns at once.
void TestDialog_Expect(const char *caption, std::function<void(HWND dialog)> act);
// True when the expected dialog appeared and act ran.
bool TestDialog_Handled(void);
// Presses button id of dialog.
void TestDialog_Press(HWND dialog, int id);

// A drawing recorded in an enhanced metafile, for reading back what a paint
// routine drew.
struct RecordedText {
    int x, y;
    std::string text;
};
struct RecordedLine {
    int x0, y0, x1, y1;
};
// Runs draw on an enhanced-metafile DC made for the screen and collects the
// texts and lines (MoveTo + LineTo) it drew.
void TestDraw_Record(const std::function<void(HDC dc)> &draw, std::vector<RecordedText> *texts,
                     std::vector<RecordedLine> *lines);
