/*
 * Tests the three patch path helpers against one patch folder. patch_name_from_path takes the file
 * name without ".tarv", patch_dir_from_path the subfolder below the patch folder, and
 * chunk_path_to_patch_file maps a path stored in a chunk to a file inside the local patch folder.
 * Each buffer starts as "junk", so the checks show that a false return always leaves an empty
 * string.
 */
#include <gtest/gtest.h>

#include <string>

#include "tarvon2/patch/PatchPaths.h"

namespace {
const char* kFolder = "/data/Tarvon Patches/";
}

TEST(PatchPaths, NameAndFolderOfThePatchFile) {
    struct Case {
        const char* path;
        const char* name;
        bool hasName;
        const char* dir;
        bool inFolder;
    } cases[] = {
        {"/data/Tarvon Patches/Acid.tarv", "Acid", true, "", true},
        {"/data/Tarvon Patches/Bass/Acid.tarv", "Acid", true, "Bass/", true},
        {"/data/Tarvon Patches/Bass/Acid", "", false, "Bass/", true},
        {"/elsewhere/Acid.tarv", "Acid", true, "", false},
        {"Acid.tarv", "", false, "", false},
        {"", "", false, "", false},
    };
    for (const Case& c : cases) {
        char name[64] = "junk", dir[64] = "junk";
        // A name needs both a folder part and the ".tarv" ending: "Acid.tarv" with no folder and
        // "Bass/Acid" without the ending both give false.
        EXPECT_EQ(c.hasName, patch_name_from_path(c.path, name, sizeof name)) << c.path;
        EXPECT_STREQ(c.name, name) << c.path;
        EXPECT_EQ(c.inFolder, patch_dir_from_path(c.path, kFolder, dir, sizeof dir)) << c.path;
        EXPECT_STREQ(c.dir, dir) << c.path;
    }
    char small[4];
    // "LongName" does not fit in 4 bytes, so the result is false and empty rather than cut short.
    EXPECT_FALSE(patch_name_from_path("/x/LongName.tarv", small, sizeof small));
    EXPECT_STREQ("", small);
    EXPECT_FALSE(patch_name_from_path(nullptr, small, sizeof small));
}

TEST(PatchPaths, StoredChunkPathsStayInsideThePatchFolder) {
    struct Case {
        const char* stored;
        const char* want;
    } cases[] = {
        {"/data/Tarvon Patches/Bass/Acid.tarv", "/data/Tarvon Patches/Bass/Acid.tarv"},
        {"/other/machine/Tarvon Patches/Acid.tarv", "/data/Tarvon Patches/Acid.tarv"},
        {"/data/Tarvon Patches/../../etc/x.tarv", "/data/Tarvon Patches/x.tarv"},
        {"/data/Tarvon Patches/./x.tarv", "/data/Tarvon Patches/x.tarv"},
        {"/data/Tarvon Patches//x.tarv", "/data/Tarvon Patches/x.tarv"},
        {"relative.tarv", "/data/Tarvon Patches/relative.tarv"},
        {"/home/user/.bashrc", ""},
        {"/home/user/.tarv", ""},
        {"/dir/..tarv", "/data/Tarvon Patches/..tarv"},
        {"C:\\patches\\a.tarv", ""},
        {"", ""},
    };
    // A path from another machine keeps what follows its "Tarvon Patches/" folder; "..", "." and
    // doubled slashes are dropped, so "../../etc/x.tarv" lands directly in the folder; paths not
    // ending ".tarv", ".tarv" alone as a name, backslash paths and empty input are refused.
    for (const Case& c : cases) {
        char out[512] = "junk";
        const bool accepted = chunk_path_to_patch_file(c.stored, kFolder, out, sizeof out);
        EXPECT_EQ(c.want[0] != 0, accepted) << c.stored;
        EXPECT_STREQ(c.want, out) << c.stored;
    }
    char out[512] = "junk";
    // An empty folder, or an output too small for the joined path, is refused with an empty
    // result.
    EXPECT_FALSE(chunk_path_to_patch_file("/a/b.tarv", "", out, sizeof out));
    EXPECT_STREQ("", out);
    char tiny[8] = "junk";
    EXPECT_FALSE(chunk_path_to_patch_file("/a/b.tarv", kFolder, tiny, sizeof tiny));
    EXPECT_STREQ("", tiny);
}
