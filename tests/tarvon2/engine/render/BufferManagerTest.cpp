/*
 * Tests BufferManager<float>, which gives each caller's pointer variable a zeroed, aligned buffer
 * of capacity frames times its channel count. It keeps the variable's address, so reallocall can
 * repoint every variable at a new buffer and clear can zero them all. _aligned_malloc's raw and
 * aligned pointers are checked on their own. RenderBuffers is checked as the engine's user of the
 * manager: its buffer set, and the mapping from socket numbers to pointer variables.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "tarvon2/engine/render/BufferManager.h"
#include "tarvon2/engine/render/RenderBuffers.h"

namespace {

bool aligned32(const float* p) { return reinterpret_cast<std::uintptr_t>(p) % 32 == 0; }

TEST(BufferManager, AllocatesZeroedAlignedBuffersOfEveryChannelCount) {
    BufferManager<float> m;
    float* buf[3] = {};
    const long channels[3] = {1, 2, 4};
    // The buffer holds 100 × channels floats, and the manager keeps &buf[i] for later repointing.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(m.allocbuf(&buf[i], 100, channels[i], 32));
    EXPECT_EQ(m.getCount(), 3);
    // Capacity is the frame count shared by all buffers, not a count of floats.
    EXPECT_EQ(m.capacity(), 100);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(aligned32(buf[i]));
        for (long j = 0; j < 100 * channels[i]; ++j) ASSERT_EQ(buf[i][j], 0.0f);
    }
}

TEST(BufferManager, RefusesThe1025thBuffer) {
    auto m = std::make_unique<BufferManager<float>>();
    static float* targets[1025];
    // The first 1024 are taken. A refused request leaves its target pointer and the count
    // unchanged.
    for (int i = 0; i < 1024; ++i) ASSERT_TRUE(m->allocbuf(&targets[i], 4, 1, 32));
    targets[1024] = nullptr;
    EXPECT_FALSE(m->allocbuf(&targets[1024], 4, 1, 32));
    EXPECT_EQ(targets[1024], nullptr);
    EXPECT_EQ(m->getCount(), 1024);
}

TEST(BufferManager, ReallocationRepointsEveryVariableAtBuffersOfTheNewSize) {
    BufferManager<float> m;
    float* a = nullptr;
    float* b = nullptr;
    ASSERT_TRUE(m.allocbuf(&a, 64, 1, 32));
    ASSERT_TRUE(m.allocbuf(&b, 64, 4, 32));
    // Only the stored addresses let reallocall write the new pointers into a and b.
    EXPECT_TRUE(m.reallocall(4096));
    EXPECT_EQ(m.capacity(), 4096);
    EXPECT_TRUE(aligned32(a));
    EXPECT_TRUE(aligned32(b));
    // The whole new length is writable (the sanitizer build checks it).
    for (long j = 0; j < 4096; ++j) a[j] = 1.0f;
    for (long j = 0; j < 4096 * 4; ++j) b[j] = 2.0f;
    m.clear(4096);
    for (long j = 0; j < 4096; ++j) ASSERT_EQ(a[j], 0.0f);
    for (long j = 0; j < 4096 * 4; ++j) ASSERT_EQ(b[j], 0.0f);
}

// The memory a re-allocation gets may be what the old buffers just gave
// back, or anything else: the new buffers must read as silence.
TEST(BufferManager, ReallocationGivesZeroedBuffersWhateverTheOldOnesHeld) {
    BufferManager<float> m;
    float* bufs[12] = {};
    const long channels[3] = {1, 2, 4};
    for (int i = 0; i < 12; ++i) ASSERT_TRUE(m.allocbuf(&bufs[i], 256, channels[i % 3], 32));
    // The sizes cover a same-size round, a shrink, a grow and a tiny size. The fill loop uses
    // m.capacity(), which still holds the previous round's size.
    for (long size : {256L, 256L, 100L, 1000L, 7L}) {
        for (int i = 0; i < 12; ++i)
            for (long j = 0; j < m.capacity() * channels[i % 3]; ++j) bufs[i][j] = 1.0e30f;
        ASSERT_TRUE(m.reallocall(size));
        for (int i = 0; i < 12; ++i)
            for (long j = 0; j < size * channels[i % 3]; ++j)
                ASSERT_EQ(bufs[i][j], 0.0f) << "size " << size << " buffer " << i << " sample " << j;
    }
}

TEST(BufferManager, ClearIsLimitedToTheBuffersLength) {
    BufferManager<float> m;
    float* a = nullptr;
    ASSERT_TRUE(m.allocbuf(&a, 16, 2, 32));
    for (long j = 0; j < 32; ++j) a[j] = 3.0f;
    // The clear is limited to capacity 16, which is 32 floats for this 2-channel buffer.
    m.clear(1000000);   // more than the buffers hold
    for (long j = 0; j < 32; ++j) ASSERT_EQ(a[j], 0.0f);
}

TEST(BufferManager, ABlockSizeBelowOneStillGivesUsableBuffers) {
    BufferManager<float> m;
    float* a = nullptr;
    // A length of 0 becomes one frame, as does -5 in the reallocation below.
    ASSERT_TRUE(m.allocbuf(&a, 0, 1, 32));
    EXPECT_EQ(m.capacity(), 1);
    m.reallocall(-5);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(m.capacity(), 1);
}

TEST(AlignedMalloc, AlignedPointerLiesInsideTheRawBlock) {
    for (unsigned long align : {1ul, 16ul, 32ul, 64ul}) {
        mementry_t e = _aligned_malloc(100, align);
        ASSERT_NE(e.raw, nullptr);
        const auto raw = reinterpret_cast<std::uintptr_t>(e.raw);
        const auto al = reinterpret_cast<std::uintptr_t>(e.aligned);
        EXPECT_EQ(al % align, 0u);
        EXPECT_GE(al, raw);
        // The aligned block must end within align + 16 bytes past the end of a 100-byte raw
        // request.
        EXPECT_LE(al + 100, raw + 100 + align + 16);
        _aligned_free(e);
    }
}

TEST(RenderBuffers, AllocatesTheSixtyNineBuffersWithTheirChannelCounts) {
    BufferManager<float> m;
    RenderBuffers rb;
    // 69 buffers in all: 57 mono, 7 stereo and 5 four-channel. perChannels is indexed by channel
    // count, hence size 5.
    ASSERT_TRUE(rb.allocate(m, 256));
    ASSERT_EQ(m.getCount(), RenderBuffers::kBufferCount);
    int perChannels[5] = {};
    for (int i = 0; i < m.getCount(); ++i) ++perChannels[m.getChannels(i)];
    EXPECT_EQ(perChannels[1], 57);
    EXPECT_EQ(perChannels[2], 7);
    EXPECT_EQ(perChannels[4], 5);
    EXPECT_TRUE(aligned32(rb.vco1Out));
    EXPECT_TRUE(aligned32(rb.smootherScratch));
}

TEST(RenderBuffers, SocketsAreTwentyOneInputsAndTwentyOneOutputsWithOwnVariables) {
    BufferManager<float> m;
    RenderBuffers rb;
    ASSERT_TRUE(rb.allocate(m, 32));
    int inputs = 0, outputs = 0;
    // 42 sockets, each with its own pointer variable. Input variables start null until a cord is
    // made, and output variables already hold a buffer.
    for (int s = 0; s < RenderBuffers::kSocketCount; ++s) {
        float** t = rb.socketTarget(s);
        ASSERT_NE(t, nullptr) << s;
        for (int o = 0; o < s; ++o) ASSERT_NE(t, rb.socketTarget(o)) << s << " shares with " << o;
        if (RenderBuffers::isInputSocket(s)) {
            ++inputs;
            EXPECT_EQ(*t, nullptr);   // no cord, no buffer
        } else {
            ++outputs;
            EXPECT_NE(*t, nullptr);   // an output owns a buffer
        }
    }
    EXPECT_EQ(inputs, 21);
    EXPECT_EQ(outputs, 21);
    // Socket numbers outside 0..41 give null.
    EXPECT_EQ(rb.socketTarget(-1), nullptr);
    EXPECT_EQ(rb.socketTarget(42), nullptr);
    EXPECT_EQ(*rb.socketTarget(19), rb.vcfEnvOut);
    EXPECT_EQ(*rb.socketTarget(40), rb.attenuator1Out[3]);
}

}  // namespace
