// What an instance writes when it closes (the controller map and its patch)
// never costs the user a file they protected: a read-only file stays as it
// is, a map that cannot be read is not written over with the defaults, and
// a map that is a link is written through to the file it names. Run as a
// user without privileges, since root may read and write anything.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "UserSandbox.h"
#include "support/FileText.h"

namespace {

namespace fs = std::filesystem;

// The user's own bindings, in a form the engine would not write itself.
const std::string kUsersMap = "; my bindings\nMidiCC.Filter_Cutoff = 20\n";

mode_t modeOf(const fs::path& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

struct Case {
    const char* name;
    const char* file;   // in the data folder
    mode_t mode;
    bool linked;        // the data folder holds a link to the file, kept elsewhere
    bool rewritten;     // the close writes the file (through the link)
};

TEST(ProtectedFiles, ClosingAnInstanceKeepsWhatTheUserProtected) {
    const Case cases[] = {
        {"a writable map is rewritten", "MidiCC.ini", 0644, false, true},
        {"a read-only map", "MidiCC.ini", 0444, false, false},
        {"a map its owner may not read", "MidiCC.ini", 0200, false, false},
        {"a map without any permission", "MidiCC.ini", 0000, false, false},
        {"a read-only patch", "Tarvon Patch.tarv", 0444, false, false},
        {"a map that is a link", "MidiCC.ini", 0644, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        e2e::UserSandbox box("Tarvon2.so");
        ASSERT_TRUE(box.ready());
        const fs::path named = box.data() / c.file;
        const fs::path real = c.linked ? box.data() / ".." / "maps" / "mine.ini" : named;
        const std::string before = std::string(c.file) == "MidiCC.ini" ? kUsersMap : "Version: 1.04\n";
        box.write(real, before, c.mode);
        if (c.linked) {
            fs::create_symlink(fs::path("..") / "maps" / "mine.ini", named);
            box.own(named, 0777);
        }
        const e2e::HostRun run = box.openAndClose();
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(modeOf(real), c.mode);
        EXPECT_EQ(fs::is_symlink(named), c.linked);
        ::chmod(real.c_str(), 0644);   // so that the test may read what the user could not
        const std::string after = testsupport::readText(real);
        if (c.rewritten) {
            // The whole map, the user's binding in it.
            EXPECT_NE(after.find(";Value of -1 means not assigned\n"), std::string::npos) << after;
            EXPECT_NE(after.find("MidiCC.Filter_Cutoff = 20\n"), std::string::npos) << after;
        } else {
            EXPECT_TRUE(after == before) << "written over (" << after.size() << " bytes now)";
        }
        if (c.linked) {
            const auto entries = std::distance(fs::directory_iterator(real.parent_path()), fs::directory_iterator());
            EXPECT_EQ(entries, 1);   // no temporary beside the file it names
        }
    }
}

}  // namespace
