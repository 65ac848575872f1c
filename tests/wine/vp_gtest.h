// GoogleTest for winelib test programs: include this before windows.h.
// gtest would see _WIN32 and take its Windows branch (direct.h and the
// like), so the three macros are hidden while it is read.
#pragma once
#pragma push_macro("_WIN32")
#pragma push_macro("_WIN64")
#pragma push_macro("WIN32")
#undef _WIN32
#undef _WIN64
#undef WIN32
#include <gtest/gtest.h>
#pragma pop_macro("WIN32")
#pragma pop_macro("_WIN64")
#pragma pop_macro("_WIN32")
