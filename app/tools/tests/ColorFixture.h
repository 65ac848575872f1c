// A window record on the built-in colour tables for the tests of the tools
// that edit a window's colour table: colour range 1..254, one palette slot
// per index, on "Rainbow".
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/model/Plan.h"
#include "plot/color/ClrLib.h"
#include "plot/color/ClrWindow.h"

struct ColorFixture : ::testing::Test {
    Plan plan;
    void SetUpWindow(int kind, const char *title)
    {
        CLR_FreeLibrary();
        CLR_InstallBuiltins();
        std::memset(&plan, 0, sizeof plan);
        plan.kind = kind;
        plan.instance = 1;
        plan.first_index = 1;
        plan.last_index = 254;
        plan.iScaleMethod = 1;
        for (int i = 0; i < 256; ++i)
            plan.colors.map[i] = uint8_t(i);
        std::strcpy(plan.title, title);
        CLR_SetTable(&plan, "Rainbow");
    }
    void TearDown() override { CLR_FreeLibrary(); }
    static std::vector<uint8_t> rgb(const char *name)
    {
        const uint8_t *t = CLR_TableRGB(name);
        return t ? std::vector<uint8_t>(t, t + 768) : std::vector<uint8_t>();
    }
    std::string table() const
    {
        char c[256];
        CLR_GetWindowTableName(&plan, c);
        return c;
    }
};
