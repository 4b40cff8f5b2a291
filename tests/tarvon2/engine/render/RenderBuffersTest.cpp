// The render buffers' cord routing: each input socket reads the buffer of
// the output its cord comes from, and nothing else.
#include <gtest/gtest.h>

#include "tarvon2/engine/render/BufferManager.h"
#include "tarvon2/engine/render/RenderBuffers.h"
#include "tarvon2/registry/TarvonRegistry.h"

namespace {

using namespace tarvon;

// Each test owns its own buffers, allocated with size 64; cord() stores a connection at
// routing.count and advances count, so cords stay in the order they are made.
struct Routed {
    BufferManager<float> manager;
    RenderBuffers buffers;
    TarvonRouting routing;
    Routed() { EXPECT_TRUE(buffers.allocate(manager, 64)); }
    void cord(int output, int input) {
        routing.connection[routing.count++] = connection_s{output, input};
    }
};

TEST(RenderBuffers, EachCordHandsItsInputTheOutputsBuffer) {
    Routed r;
    r.cord(kSockMgCvOutput, kSockVcfCvInput);
    r.cord(kSockAttenuator2LagOut, kSockVcaCvInput);
    r.cord(kSockModWheel, kSockNoiseCv);
    const RenderBuffers::Cords cords = r.buffers.routeCords(r.routing);
    EXPECT_EQ(cords.count, 3);
    EXPECT_TRUE(cords.fromMgCv);
    EXPECT_FALSE(cords.fromFollower);
    EXPECT_EQ(r.buffers.socketInput[kSockVcfCvInput], r.buffers.mgCv);
    // The attenuator's lag output is element 3 of attenuator2Out, so its outputs are told apart by
    // index within one array.
    EXPECT_EQ(r.buffers.socketInput[kSockVcaCvInput], r.buffers.attenuator2Out[3]);
    EXPECT_EQ(r.buffers.socketInput[kSockNoiseCv], r.buffers.modWheel);
    // Routing writes only the inputs that have cords; every other socket must stay null.
    for (int s = 0; s < RenderBuffers::kSocketCount; ++s) {
        if (s != kSockVcfCvInput && s != kSockVcaCvInput && s != kSockNoiseCv) {
            EXPECT_EQ(r.buffers.socketInput[s], nullptr) << s;
        }
    }
}

TEST(RenderBuffers, CordsThatJoinNoOutputToAnInputAreLeftOut) {
    // No case joins a valid output to a valid input: the ends are swapped kinds or numbers outside
    // the socket range.
    struct Case { int output, input; } cases[] = {
        {kSockVcfCvInput, kSockVcaCvInput},        // input to input
        {kSockMgCvOutput, kSockVcfEnvCvOut},       // output to output
        {-1, kSockVcaCvInput}, {kSockMgCvOutput, 42}, {1000, -7},
    };
    for (const Case& c : cases) {
        Routed r;
        r.cord(c.output, c.input);
        const RenderBuffers::Cords cords = r.buffers.routeCords(r.routing);
        EXPECT_FALSE(cords.fromMgCv) << c.output << " -> " << c.input;
        // Not even the end that is a valid socket gets a buffer.
        for (float* p : r.buffers.socketInput) EXPECT_EQ(p, nullptr) << c.output << " -> " << c.input;
    }
}

TEST(RenderBuffers, ARemovedCordLeavesItsInputUnpatchedAtTheNextRouting) {
    Routed r;
    r.cord(kSockEnvelopeFollower, kSockAttenuator1Input);
    EXPECT_TRUE(r.buffers.routeCords(r.routing).fromFollower);
    EXPECT_EQ(r.buffers.socketInput[kSockAttenuator1Input], r.buffers.envFollower);
    // With count 0 the earlier cord is gone, so routing again has to clear the pointer it set
    // before, not only add new ones.
    r.routing.count = 0;
    const RenderBuffers::Cords cords = r.buffers.routeCords(r.routing);
    EXPECT_EQ(cords.count, 0);
    EXPECT_FALSE(cords.fromFollower);
    EXPECT_EQ(r.buffers.socketInput[kSockAttenuator1Input], nullptr);
}

}  // namespace
