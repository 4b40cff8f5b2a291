/*
 * Tests EventSplitter, which copies up to 64 host events into QueuedEvents sorted stably by
 * offset. split then walks a block of n frames, calling a render callback for each stretch between
 * event offsets (at most maxStretch frames long) and an apply callback for each event at its
 * offset. Trace records both, and run checks that the stretches follow each other with no gap.
 * After split the store is empty.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tarvon2/engine/render/EventSplitter.h"

namespace {

QueuedEvent midi(int offset, int status, int d1, int d2 = 0) {
    QueuedEvent e{};
    e.type = EventSplitter::kMidiType;
    e.byteSize = 32;
    e.deltaFrames = offset;
    e.midiData[0] = static_cast<char>(status);
    e.midiData[1] = static_cast<char>(d1);
    e.midiData[2] = static_cast<char>(d2);
    return e;
}

// applied pairs each event with the frame reached when it was applied, which is the offset at
// which it took effect.
struct Trace {
    std::vector<std::pair<int, int>> stretches;   // (position, length)
    std::vector<std::pair<int, int>> applied;     // (position reached, data1)
    int reached = 0;
};

Trace run(EventSplitter& s, int n, long maxStretch) {
    Trace t;
    s.split(n, maxStretch,
            [&](int pos, int len) {
                EXPECT_EQ(pos, t.reached);
                t.stretches.push_back({pos, len});
                t.reached = pos + len;
            },
            [&](const QueuedEvent& e) { t.applied.push_back({t.reached, e.midiData[1]}); });
    return t;
}

// store takes an array of pointers, as a host event list does.
void storeAll(EventSplitter& s, std::vector<QueuedEvent>& events) {
    std::vector<const void*> ptrs;
    for (auto& e : events) ptrs.push_back(&e);
    s.store(ptrs.data(), static_cast<int>(ptrs.size()));
}

TEST(EventSplitter, SortsByOffsetAndKeepsHostOrderForEqualOffsets) {
    std::vector<QueuedEvent> ev = {midi(30, 0x90, 1), midi(10, 0x90, 2), midi(30, 0x80, 3),
                                   midi(0, 0x90, 4), midi(10, 0x80, 5)};
    EventSplitter s;
    storeAll(s, ev);
    // Offset 0 first (4), then offset 10 in host order (2, 5), then offset 30 (1, 3).
    const int expect[] = {4, 2, 5, 1, 3};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(s.getEvent(i).midiData[1], expect[i]);
}

TEST(EventSplitter, SplitsAtOffsetsWithoutRenderBetweenEqualOffsets) {
    std::vector<QueuedEvent> ev = {midi(0, 0x90, 1), midi(100, 0x90, 2), midi(100, 0x90, 3),
                                   midi(511, 0x90, 4)};
    EventSplitter s;
    storeAll(s, ev);
    Trace t = run(s, 512, 512);
    // No empty stretch comes before the event at 0 or between the two events at 100. The final
    // frame from 511 forms its own one-frame stretch.
    const std::vector<std::pair<int, int>> stretches = {{0, 100}, {100, 411}, {511, 1}};
    EXPECT_EQ(t.stretches, stretches);
    const std::vector<std::pair<int, int>> applied = {{0, 1}, {100, 2}, {100, 3}, {511, 4}};
    EXPECT_EQ(t.applied, applied);
    EXPECT_EQ(s.getCount(), 0);
}

TEST(EventSplitter, KeepsOnlyTheFirstSixtyFourEventsInHostOrder) {
    std::vector<QueuedEvent> ev;
    // Event i sits at offset 69 - i. The 64 kept are the first stored (data1 0..63), so the
    // dropped events are those with the earliest offsets: truncation comes before sorting.
    for (int i = 0; i < 70; ++i) ev.push_back(midi(69 - i, 0x90, i));   // later events earlier offsets
    EventSplitter s;
    storeAll(s, ev);
    EXPECT_EQ(s.getCount(), 64);
    Trace t = run(s, 128, 128);
    ASSERT_EQ(t.applied.size(), 64u);
    for (const auto& a : t.applied) EXPECT_LT(a.second, 64);   // events 64..69 dropped
    EXPECT_EQ(t.reached, 128);
}

TEST(EventSplitter, OffsetsOutsideTheBlockAreAppliedAtItsEdges) {
    struct Case { int offset; int expectAt; };
    // Offsets are clamped to 0..n-1, so -50 is applied at 0, and 64 and 2^30 at 63.
    const Case cases[] = {{-50, 0}, {0, 0}, {63, 63}, {64, 63}, {1 << 30, 63}};
    for (const Case& c : cases) {
        std::vector<QueuedEvent> ev = {midi(c.offset, 0x90, 7)};
        EventSplitter s;
        storeAll(s, ev);
        Trace t = run(s, 64, 64);
        ASSERT_EQ(t.applied.size(), 1u);
        EXPECT_EQ(t.applied[0].first, c.expectAt) << c.offset;
        EXPECT_EQ(t.reached, 64);
    }
}

TEST(EventSplitter, LongBlocksRenderInStretchesTheBuffersHold) {
    std::vector<QueuedEvent> ev = {midi(1000, 0x90, 1)};
    EventSplitter s;
    storeAll(s, ev);
    // The event at 1000 splits the block, and every stretch stays within 256 frames while the
    // stretches still cover all 2048.
    Trace t = run(s, 2048, 256);
    for (const auto& st : t.stretches) EXPECT_LE(st.second, 256);
    EXPECT_EQ(t.reached, 2048);
    ASSERT_EQ(t.applied.size(), 1u);
    EXPECT_EQ(t.applied[0].first, 1000);
}

TEST(EventSplitter, WithoutBuffersEventsAreStillAppliedButNothingRenders) {
    std::vector<QueuedEvent> ev = {midi(5, 0x90, 1), midi(9, 0x80, 1)};
    EventSplitter s;
    storeAll(s, ev);
    // A maxStretch of 0 means the render callback never runs, but both events still reach apply.
    Trace t = run(s, 64, 0);
    EXPECT_TRUE(t.stretches.empty());
    EXPECT_EQ(t.applied.size(), 2u);
}

TEST(EventSplitter, NullListAndNullEntriesAreSkipped) {
    EventSplitter s;
    // A null list stores nothing, and null entries are skipped, leaving one stored event.
    EXPECT_EQ(s.store(nullptr, 5), 0);
    QueuedEvent a = midi(3, 0x90, 1);
    const void* list[] = {nullptr, &a, nullptr};
    EXPECT_EQ(s.store(list, 3), 1);
    EXPECT_EQ(s.getEvent(0).deltaFrames, 3);
}

}  // namespace
