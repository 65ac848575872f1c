// The plain files of a folder as getnthfilename and getfilecount see them:
// directories are skipped, counting starts at 1, a folder that cannot be
// listed is told apart from one without the n-th file.
#include "io/filecmds/DirList.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <sys/stat.h>

#include "TempFiles.h"

TEST(DirList, CountsAndNamesPlainFilesOnly)
{
    std::string d = TempFiles_Dir("dirlist");
    int count = -1;
    ASSERT_EQ(0, DIR_CountPlainFiles(d.c_str(), &count));
    EXPECT_EQ(0, count);   // an empty folder: 0, and listed
    std::string name;
    EXPECT_EQ(1, DIR_NthPlainFile(d.c_str(), 1, &name));

    std::ofstream(d + "/a.txt") << "a";
    std::ofstream(d + "/b.hdf") << "b";
    ASSERT_EQ(0, mkdir((d + "/sub").c_str(), 0755));
    ASSERT_EQ(0, DIR_CountPlainFiles(d.c_str(), &count));
    EXPECT_EQ(2, count);
    std::set<std::string> names;
    for (int n = 1; n <= 2; ++n) {
        ASSERT_EQ(0, DIR_NthPlainFile(d.c_str(), n, &name)) << n;
        names.insert(name);
    }
    EXPECT_EQ((std::set<std::string>{"a.txt", "b.hdf"}), names);
    for (int n : {0, -1, 3})
        EXPECT_EQ(1, DIR_NthPlainFile(d.c_str(), n, &name)) << n;
}

TEST(DirList, AFolderThatCannotBeListedIsNotAnEmptyOne)
{
    std::string d = TempFiles_Dir("dirlist_missing") + "/absent";
    int count = 7;
    EXPECT_EQ(-1, DIR_CountPlainFiles(d.c_str(), &count));
    EXPECT_EQ(0, count);
    std::string name;
    EXPECT_EQ(-1, DIR_NthPlainFile(d.c_str(), 1, &name));
    EXPECT_EQ(-1, DIR_NthPlainFile("", 1, &name));
}
