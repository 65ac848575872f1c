// Temporary folders and whole-file reads for the writer tests.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

// A new empty folder under the test's temporary folder, named after name
// and the process.
inline std::string TempFiles_Dir(const char *name)
{
    std::string d = ::testing::TempDir() + "/" + name + "_" + std::to_string(getpid());
    std::string cmd = "rm -rf '" + d + "' && mkdir -p '" + d + "'";
    EXPECT_EQ(0, std::system(cmd.c_str()));
    return d;
}

// The whole file, empty when it cannot be read.
inline std::string TempFiles_Read(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
