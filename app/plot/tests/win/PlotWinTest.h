// The window list without windows for the winelib plot tests: spreadsheet
// windows get fake handles, boxes are collected, and every record's kind
// record and font are freed at the end. Include after vp_gtest.h.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "core/base/AppExit.h"
#include "core/base/Font.h"
#include "core/feedback/MSG.h"
#include "core/model/Dataset.h"
#include "core/model/Display.h"
#include "core/model/win/Plan.h"
#include "core/symbols/Sym.h"
#include "plot/hist/Hist.h"
#include "plot/line/Line.h"
#include "plot/vector/Vect.h"

inline std::vector<std::string> &PlotWin_Boxes()
{
    static std::vector<std::string> boxes;
    return boxes;
}

class PlotWinTest : public ::testing::Test {
protected:
    static int fake_create(Plan *p)
    {
        static int next = 1;
        p->window = reinterpret_cast<HWND>(static_cast<intptr_t>(next++ * 16));
        return 1;
    }
    void SetUp() override
    {
        ASSERT_EQ(0, Sym_Init("Z:\\prog"));
        if (!DisplayDepth)
            DisplayDepth = 32, UsableColorCount = 256;
        PlanKindOps text = {nullptr, fake_create, nullptr, nullptr, nullptr};
        Plan_RegisterKind(PK_TEXT, &text);
        PlotWin_Boxes().clear();
        MSG_SetCapture([](const char *, const char *text, unsigned) {
            PlotWin_Boxes().push_back(text);
            return 1;
        });
    }
    void TearDown() override
    {
        for (Plan *p = Plan_ListHead(); p; p = p->next) {
            Hist_Free(p);
            Line_Free(p);
            Vect_Free(p);
            if (p->kind != PK_TEXT)
                FONT_Delete(&p->font);
        }
        Sym_SetBool("user_interactive", false);
        close_all_plans();
        Plan_RegisterKind(PK_TEXT, nullptr);
        MSG_SetCapture(nullptr);
        App_RunExitHandlers();
    }
};
