/*
 * Tests TarvonRouting::sanitize, which checks stored cords against the socket tables and keeps
 * only usable ones in their original order. Each case writes raw connection entries and a count
 * directly, then checks which cords survive.
 */
#include <gtest/gtest.h>

#include <vector>

#include "PatchTestTables.h"
#include "tarvon2/patch/TarvonRouting.h"

namespace {

struct Case {
    const char* what;
    int count;
    std::vector<connection_s> stored;
    std::vector<connection_s> kept;
};

}  // namespace

TEST(TarvonRouting, SanitizeKeepsOnlyUsableCords) {
    const PatchTestTables tables;
    // The cases show that a cord runs from an output to an input, that an input takes only one
    // cord, that duplicates are dropped, that a count above the stored entries is cut back and
    // that a negative count keeps nothing.
    const Case cases[] = {
        {"valid cords stay in order", 3, {{4, 17}, {11, 0}, {4, 34}}, {{4, 17}, {11, 0}, {4, 34}}},
        {"reversed cord (input, output)", 1, {{17, 4}}, {}},
        {"socket beyond the table", 2, {{42, 0}, {4, 1000}}, {}},
        {"negative sockets", 2, {{-1, 0}, {4, -7}}, {}},
        {"output to output", 1, {{4, 11}}, {}},
        {"input to input", 1, {{0, 17}}, {}},
        {"second cord into an input", 2, {{4, 17}, {11, 17}}, {{4, 17}}},
        {"duplicate", 2, {{4, 17}, {4, 17}}, {{4, 17}}},
        {"count above the room", 5000, {{4, 17}}, {{4, 17}}},
        {"negative count", -3, {{4, 17}}, {}},
    };
    for (const Case& c : cases) {
        TarvonRouting r;
        for (size_t i = 0; i < c.stored.size(); ++i) r.connection[i] = c.stored[i];
        r.count = c.count;
        r.sanitize(tables);
        ASSERT_EQ(int(c.kept.size()), r.getNumConnections()) << c.what;
        for (size_t i = 0; i < c.kept.size(); ++i) EXPECT_TRUE(r.connection[i] == c.kept[i]) << c.what;
    }
}
