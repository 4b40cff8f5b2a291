/*
 * Helpers shared by the patch tests. fillPatch gives every parameter, state, cord, pattern and the
 * info text a value drawn from a seeded mt19937, so a given seed always builds the same patch and
 * a round trip that drops or mixes any part shows up. The compare helpers check two patches part
 * by part, patterns as raw bytes and cords in their order.
 */
#pragma once
// Seeded patches full of non-default content, and a byte-for-byte comparison.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "tarvon2/patch/TarvonPatch.h"

namespace patchtest {

inline void fillPatch(TarvonPatch& patch, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    // Parameters 0 to 72 each get a value in [0, 1).
    for (int i = 0; i < 73; ++i) patch.setParameter(i, unit(rng));
    // States 0 to 11 get values 0 to 3.
    for (int s = 0; s < 12; ++s) patch.setState(s, int(rng() % 4));
    patch.setState(TarvonState::CurrentPattern, int(rng() % 128));
    // Valid cords: outputs 4, 11, 12, 26 into inputs 17, 0, 34, 5.
    const connection_s cords[] = {{4, 17}, {11, 0}, {12, 34}, {26, 5}};
    TarvonRouting* routing = patch.getRouting();
    for (int i = 0; i < 4; ++i) routing->connection[i] = cords[i];
    routing->count = 4;
    for (int p = 0; p < TarvonPatch::kNumPatterns; ++p) {
        unsigned char bytes[TarvonPattern::kByteSize];
        for (unsigned char& b : bytes) b = static_cast<unsigned char>(rng());
        // The prescale and length bytes are drawn within the ranges named in these comments, so
        // the random patterns keep valid values there.
        bytes[1] = static_cast<unsigned char>(rng() % 4);       // prescale 0..3
        bytes[3] = static_cast<unsigned char>(1 + rng() % 64);  // length 1..64
        patch.getPattern(p)->setBytes(bytes);
    }
    TarvonPatchInfo* info = patch.getInfo();
    info->setText("Squelchy acid line.\nTurn the cutoff slowly.");
    info->hasInfo = 1;
}

inline void expectSamePatterns(const TarvonPatch& a, const TarvonPatch& b) {
    for (int p = 0; p < TarvonPatch::kNumPatterns; ++p) {
        unsigned char x[TarvonPattern::kByteSize], y[TarvonPattern::kByteSize];
        a.getPattern(p)->getBytes(x);
        b.getPattern(p)->getBytes(y);
        // Stops at the first differing pattern, naming it.
        ASSERT_EQ(0, std::memcmp(x, y, sizeof(x))) << "pattern " << p;
    }
}

inline void expectSameStatesAndCords(const TarvonPatch& a, const TarvonPatch& b) {
    for (int s = 0; s < TarvonState::kNumSlots; ++s) EXPECT_EQ(a.getState(s), b.getState(s)) << "state " << s;
    // The counts must match before cords are compared by index, so the loop reads only entries
    // both patches use.
    ASSERT_EQ(a.getRouting()->getNumConnections(), b.getRouting()->getNumConnections());
    for (int i = 0; i < a.getRouting()->getNumConnections(); ++i)
        EXPECT_TRUE(a.getRouting()->connection[i] == b.getRouting()->connection[i]) << "cord " << i;
}

}  // namespace patchtest
