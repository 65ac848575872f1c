// A window list without windows: fake kinds and a fake host record what
// the window system would have been asked to do.
#pragma once
#include "core/base/AppExit.h"
#include "core/model/Dataset.h"
#include "core/feedback/MSG.h"
#include "core/model/Plan.h"
#include "core/symbols/Sym.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

struct FakeWindows {
    std::map<HWND, std::string> titles;
    std::vector<std::string> closed;       // names of the windows destroyed, in order
    std::vector<std::string> events;       // list changes, questions, saves
    std::vector<int> answers;              // scripted save-question answers (front first)
    int save_result = 0;                   // 0 saved, non-zero failed/cancelled
    bool fail_create = false;
    int next_handle = 1;
    std::vector<std::string> boxes;
};
extern FakeWindows g_fake;

class PlanTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // A dataset of ncols x nrows with values v(c, r) = r * 10 + c, shown in
    // its text window.
    Dataset *make(const char *name, int ncols, int nrows);
    Plan *image_of(Dataset *d);
    std::string title(const Plan *p) { return g_fake.titles[p->window]; }
    int count_windows();
};
