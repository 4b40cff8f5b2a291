/*
 * Checks two parameter-table variants. myPlugBase answers lookups like the engine's table: the
 * first row by control id, names matched regardless of case, and patch save and load reporting
 * success. myPlugExt keeps a range and a default per row, returns the new count from addParameter,
 * and joins local paths onto a plug directory with backslashes turned into slashes.
 */
#include <gtest/gtest.h>

#include <string>

#include "tarvon2/registry/myPlugBase.h"
#include "tarvon2/registry/myPlugExt.h"

namespace {

TEST(MyPlugBase, AnswersLikeTheEngineTable) {
    myPlugBase base;
    EXPECT_TRUE(base.addParameter(10, "Cutoff", 0.5f));
    EXPECT_TRUE(base.addParameter(0, "Spare", 0.0f));
    EXPECT_TRUE(base.addParameter(0, "cutoff", 0.0f));
    EXPECT_EQ(base.getParameterIndexFromControlID(0), 1);
    EXPECT_EQ(base.getParameterIndex("CUTOFF"), 0);
    EXPECT_EQ(base.getParameterByName("Cutoff"), 0.0f);
    int data = 0;
    base.setParameterData(2, &data);
    EXPECT_EQ(base.getParameterDataPtr(2), &data);
    EXPECT_TRUE(base.savePatch("/nowhere"));
    EXPECT_TRUE(base.loadPatch("/nowhere"));
    // Fills up to 1024 rows; the add after that is refused.
    for (int i = base.getCount(); i < 1024; ++i) base.addParameter(i, "p", 0.0f);
    EXPECT_FALSE(base.addParameter(1, "full", 0.0f));
}

TEST(MyPlugExt, RowsAndCounts) {
    myPlugExt ext;
    // addParameter returns the row count after the add, and once the table is full it keeps
    // returning kCapacity.
    EXPECT_EQ(ext.addParameter(5, "Drive", 0.25f), 1);
    EXPECT_EQ(ext.addParameter(6, "Bias", -1.0f, 1.0f, 0.5f), 2);
    const plug_ext_row_t* r = ext.row(1);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->a, -1.0f);
    EXPECT_EQ(r->b, 1.0f);
    EXPECT_EQ(r->defaultValue, 0.5f);
    EXPECT_STREQ(r->name, "Bias");
    EXPECT_EQ(ext.row(2), nullptr);
    for (int i = ext.getCount(); i < myPlugExt::kCapacity; ++i) ext.addParameter(i, "p", 0.0f);
    EXPECT_EQ(ext.addParameter(1, "full", 0.0f), myPlugExt::kCapacity);
}

TEST(MyPlugExt, LocalPathsUseSlashes) {
    myPlugExt ext;
    ext.setPlugDir("/data\\Tarvon/");
    EXPECT_STREQ(ext.makeLocalPath("Tarvon Data\\wtsaw.dat"), "/data/Tarvon/Tarvon Data/wtsaw.dat");
    char small[10];
    // A ten-byte buffer holds nine characters plus the terminator, so the joined path is cut
    // there.
    EXPECT_STREQ(ext.makeLocalPath(small, sizeof small, "x"), "/data/Tar");
    char copy[myPlugExt::kPathSize];
    // getPlugDir copies the directory exactly as it was set, backslash included.
    EXPECT_STREQ(ext.getPlugDir(copy), "/data\\Tarvon/");
    EXPECT_STREQ(copy, "/data\\Tarvon/");
}

}  // namespace
