// Helpers of the file tests in the running program: Windows forms of test
// paths, whole-file reads, and the dataset waves the tests write and print.
#pragma once
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "core/model/Dataset.h"

// "/tmp/x/a.hdf" as the program names it: "Z:\tmp\x\a.hdf".
inline std::string windows_form(const std::string &unix_path)
{
    std::string p = "Z:" + unix_path;
    std::replace(p.begin(), p.end(), '/', '\\');
    return p;
}

// The whole file, empty when it cannot be read.
inline std::string read_file(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The dataset waves, 6 columns by 4 rows of 0.25 * i, display range 0-6,
// in its spreadsheet window (the caller pumps messages); null when it
// cannot be made.
inline Dataset *make_waves(void)
{
    Dataset *d = new_dataset_filled("waves", 6, 4, 1);
    if (!d)
        return nullptr;
    for (int i = 0; i < 24; ++i)
        d->values[i] = 0.25f * static_cast<float>(i);
    d->data_min = d->display_min = 0;
    d->data_max = d->display_max = 6;
    return d;
}
