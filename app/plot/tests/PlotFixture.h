// A window list without windows for the plot computation tests, and a
// runner for numpy/scipy reference scripts.
#pragma once
#include "core/model/Dataset.h"
#include "core/model/Plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class PlotTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // A dataset of ncols x nrows, scales 0, 1, ... and values r * 10 + c,
    // shown in its text window.
    Dataset *make(const char *name, int ncols, int nrows);
    // A bare plot record of kind on d (linked after its text window), image
    // w x h at margins (left, top), linear colour scaling over the dataset's
    // range onto indexes 1..254.
    Plan *plot_of(Dataset *d, int kind, int w, int h, int left = 0, int top = 0);
    std::vector<std::string> boxes;
};

// Runs script under the Debian python (numpy, scipy) with the arrays written
// as little-endian float32 files in0.bin, in1.bin, ... in its working
// directory; the script writes out.bin as float64. Returns its values
// (empty on failure, with the reason in *error).
std::vector<double> run_numpy(const std::string &script, const std::vector<std::vector<float>> &inputs,
                              std::string *error);
