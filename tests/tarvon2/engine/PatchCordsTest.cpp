#include <gtest/gtest.h>

#include "tarvon2/engine/PatchCords.h"
#include "tarvon2/engine/render/RenderBuffers.h"

namespace {

// The patch bay's 42 sockets with their kinds.
class Bay : public SocketKinds {
public:
    int getNumSockets() const override { return RenderBuffers::kSocketCount; }
    int getSocketKind(int s) const override {
        return RenderBuffers::isInputSocket(s) ? Input : (RenderBuffers::isOutputSocket(s) ? Output : None);
    }
};

struct Fixture : ::testing::Test {
    Bay bay;
    TarvonRouting routing;
    PatchCords cords{routing, bay};
};

using Cords = Fixture;

TEST_F(Cords, ACordIsStoredOutputFirstWhicheverEndComesFirst) {
    EXPECT_TRUE(cords.MakeConnection(34, 4));   // VCF CV input <- MG CV output
    ASSERT_EQ(routing.getNumConnections(), 1);
    EXPECT_EQ(routing.connection[0].output, 4);
    EXPECT_EQ(routing.connection[0].input, 34);
    EXPECT_TRUE(cords.MakeConnection(19, 0));
    EXPECT_EQ(routing.connection[1].output, 19);
    EXPECT_EQ(routing.connection[1].input, 0);
}

TEST_F(Cords, RulesTable) {
    ASSERT_TRUE(cords.MakeConnection(4, 34));
    struct Case { int a, b; bool valid; const char* why; };
    const Case cases[] = {
        {4, 34, false, "same cord again"},
        {34, 4, false, "same cord reversed"},
        {19, 34, false, "input already taken"},
        {4, 35, true, "an output feeds several inputs"},
        {0, 1, false, "two inputs"},
        {4, 19, false, "two outputs"},
        {4, 4, false, "one socket"},
        {4, 42, false, "no such socket"},
        {-1, 34, false, "negative socket"},
    };
    for (const Case& c : cases) EXPECT_EQ(cords.ValidConnection(c.a, c.b), c.valid) << c.why;
    EXPECT_EQ(routing.getNumConnections(), 1);   // checking changes nothing
}

// The bay's check and the check of stored cords (patch files, chunks) are
// one rule: a cord the bay allows survives a reload, one it refuses would
// not, whichever end is named first.
TEST_F(Cords, TheBayAllowsExactlyTheCordsAStoredPatchKeeps) {
    ASSERT_TRUE(cords.MakeConnection(4, 34));
    int allowed = 0;
    for (int a = -1; a <= RenderBuffers::kSocketCount; ++a)
        for (int b = -1; b <= RenderBuffers::kSocketCount; ++b) {
            TarvonRouting stored = routing;
            stored.connection[1] = RenderBuffers::isInputSocket(a) ? connection_s{b, a} : connection_s{a, b};
            stored.count = 2;
            const bool valid = cords.ValidConnection(a, b);
            allowed += valid ? 1 : 0;
            EXPECT_EQ(valid, !stored.sanitize(bay)) << a << " - " << b;
        }
    // Every other output to every free input (20 of 21), named either way round.
    EXPECT_EQ(allowed, 2 * 21 * 20);
}

TEST_F(Cords, EveryInputTakesOneCordSoTheCountNeverExceedsTwentyOne) {
    int made = 0;
    for (int out = 0; out < 42; ++out)
        for (int in = 0; in < 42; ++in) made += cords.MakeConnection(out, in) ? 1 : 0;
    EXPECT_EQ(made, 21);
    EXPECT_EQ(routing.getNumConnections(), 21);
}

TEST_F(Cords, RemovalKeepsTheOrderOfTheOthers) {
    ASSERT_TRUE(cords.MakeConnection(4, 34));
    ASSERT_TRUE(cords.MakeConnection(19, 0));
    ASSERT_TRUE(cords.MakeConnection(39, 16));
    EXPECT_EQ(cords.RemoveConnection(0, 19), 2);   // input given first
    EXPECT_EQ(routing.connection[0].input, 34);
    EXPECT_EQ(routing.connection[1].input, 16);
    EXPECT_EQ(cords.RemoveConnection(4, 35), 2);   // no such cord: count unchanged
    EXPECT_EQ(cords.RemoveConnection(4, 34), 1);
    EXPECT_EQ(routing.connection[0].output, 39);
    EXPECT_TRUE(cords.MakeConnection(19, 34));     // the freed input takes a new cord
}

TEST_F(Cords, Queries) {
    ASSERT_TRUE(cords.MakeConnection(4, 34));
    ASSERT_TRUE(cords.MakeConnection(4, 35));
    EXPECT_EQ(cords.SocketConnected(34), 4);
    EXPECT_EQ(cords.SocketConnected(4), -1);       // only inputs answer
    EXPECT_EQ(cords.getSocketConnectedTo(4), 34);  // first cord that touches it
    EXPECT_EQ(cords.getSocketConnectedTo(35), 4);
    EXPECT_EQ(cords.getSocketConnectedTo(0), -1);
    EXPECT_TRUE(cords.isSocketConnected(4));
    EXPECT_TRUE(cords.isSocketConnected(35));
    EXPECT_FALSE(cords.isSocketConnected(19));
}

}  // namespace
