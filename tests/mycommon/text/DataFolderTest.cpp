/*
 * Checks the data-folder lookup, which builds a path from three environment variables taken in
 * turn and writes it, ending in a slash, into a caller's buffer. Environment saves the three
 * variables on construction, lets each case set or unset them, and restores them on destruction so
 * other tests see the process environment unchanged.
 */
#include "mycommon/text/DataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Sets the three variables for one test and puts the old values back.
class Environment {
public:
    Environment() {
        for (int i = 0; i < 3; ++i) {
            const char* v = std::getenv(kNames[i]);
            had[i] = v != nullptr;
            if (v) old[i] = v;
        }
    }
    ~Environment() {
        for (int i = 0; i < 3; ++i) {
            if (had[i])
                setenv(kNames[i], old[i].c_str(), 1);
            else
                unsetenv(kNames[i]);
        }
    }
    void set(const char* own, const char* xdg, const char* home) {
        const char* values[3] = {own, xdg, home};
        for (int i = 0; i < 3; ++i) {
            if (values[i])
                setenv(kNames[i], values[i], 1);
            else
                unsetenv(kNames[i]);
        }
    }

private:
    // The order is the program's own variable, then XDG_DATA_HOME, then HOME; set takes its
    // arguments in the same order.
    static constexpr const char* kNames[3] = {"TARVON_DATA_DIR", "XDG_DATA_HOME", "HOME"};
    bool had[3];
    std::string old[3];
};

TEST(DataFolder, FollowsTheVariablesInOrderAndEndsWithASlash) {
    struct Case {
        const char* own;
        const char* xdg;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/data/t", "/x", "/h", "/data/t/"},
        {"/data/t/", "/x", "/h", "/data/t/"},
        {nullptr, "/x", "/h", "/x/Quintessonic/Tarvon/"},
        {"", "/x/", "/h", "/x/Quintessonic/Tarvon/"},
        {nullptr, "relative", "/h", "/h/.local/share/Quintessonic/Tarvon/"},
        {nullptr, nullptr, "/h", "/h/.local/share/Quintessonic/Tarvon/"},
    };
    // An empty own variable is passed over like an unset one, and a relative XDG_DATA_HOME falls
    // through to HOME with .local/share added.
    Environment environment;
    for (const Case& c : cases) {
        environment.set(c.own, c.xdg, c.home);
        char path[256];
        EXPECT_TRUE(tarvon_data_folder(path, sizeof path));
        EXPECT_STREQ(path, c.expected);
    }
}

TEST(DataFolder, APathThatDoesNotFitIsRefused) {
    Environment environment;
    environment.set("/a/rather/long/folder", nullptr, "/h");
    // Eight bytes cannot hold the path, so the call fails and leaves an empty string instead of
    // part of a path.
    char path[8];
    EXPECT_FALSE(tarvon_data_folder(path, sizeof path));
    EXPECT_STREQ(path, "");
}

}  // namespace
