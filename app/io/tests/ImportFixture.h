// A window list without windows and an import host that records its
// boxes, for tests of the import engine and readers.
#pragma once
#include "core/model/Dataset.h"
#include "core/model/Plan.h"
#include "core/symbols/Sym.h"
#include "io/import/Import.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct ImportBox {
    std::string caption, text;
};

class ImportTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The Windows-form path of a fixture file (drive Z: as under Wine).
    static std::string data_path(const std::string &name);
    // Writes content to a new file in the test's temporary folder; its
    // Windows-form path.
    static std::string write_temp(const std::string &name, const std::string &content);
    // Sets the import variables for a non-interactive import of type.
    static void set_layout(int type, int x, int y, int z, int skip);
    // Runs IMP_ReadTextKinds (or IMP_ReadPlainPnm for type 19) on path
    // with request r (its path is set here); the job, which the caller
    // frees with IMP_FreeJob; *result receives the reader's result.
    static ImportJob *read(const std::string &path, ImportRequest r, int *result);
    static ImportRequest request(int type, int x, int y, int z, int skip);

    Dataset *dataset(const char *name);
    std::vector<ImportBox> boxes;
};
