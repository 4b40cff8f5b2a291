// The hand-over from the engine's threads to the editor's idle.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tarvon2/editor/handover/EditorInbox.h"

namespace {

// Gathers one take into a map and fails if any index is handed over twice in the same take.
std::map<int, float> takeAll(EditorInbox& inbox) {
    std::map<int, float> got;
    inbox.takeParameters([&](int index, float value) {
        EXPECT_EQ(got.count(index), 0u) << "each parameter once";
        got[index] = value;
    });
    return got;
}

TEST(EditorInbox, ParametersArriveOnceWithTheirLatestValue) {
    EditorInbox inbox;
    inbox.postParameter(1, 0.25f);
    inbox.postParameter(72, 0.5f);
    // A second post to index 1 replaces 0.25 with 0.75, so only the latest value is handed over.
    inbox.postParameter(1, 0.75f);
    inbox.postParameter(-1, 1.0f);
    // Index -1 and kMaxParameters both fall outside 0 to kMaxParameters-1 and are dropped.
    inbox.postParameter(EditorInbox::kMaxParameters, 1.0f);
    const std::map<int, float> expected{{1, 0.75f}, {72, 0.5f}};
    EXPECT_EQ(takeAll(inbox), expected);
    // A take empties what it hands over, so a second take right after finds nothing.
    EXPECT_TRUE(takeAll(inbox).empty());
}

TEST(EditorInbox, FlagsAreTakenOnce) {
    EditorInbox inbox;
    // -1 means nothing was posted. Otherwise the last posted state comes back as 0 or 1: true then
    // false gives 0.
    EXPECT_EQ(inbox.takeMidiLed(), -1);
    inbox.postMidiLed(true);
    inbox.postMidiLed(false);
    EXPECT_EQ(inbox.takeMidiLed(), 0);
    EXPECT_EQ(inbox.takeMidiLed(), -1);

    bool jitter = true;
    EXPECT_FALSE(inbox.takeCables(&jitter));
    inbox.postCables(true);
    // Jitter requests are combined: true then false gives true. A later false on its own gives
    // false.
    inbox.postCables(false);   // an earlier request's jitter is kept
    EXPECT_TRUE(inbox.takeCables(&jitter));
    EXPECT_TRUE(jitter);
    inbox.postCables(false);
    EXPECT_TRUE(inbox.takeCables(&jitter));
    EXPECT_FALSE(jitter);

    // Refresh and knob animation are separate one-shot flags: taking one leaves the other pending.
    inbox.postRefresh();
    inbox.postKnobAnimation();
    EXPECT_TRUE(inbox.takeRefresh());
    EXPECT_FALSE(inbox.takeRefresh());
    EXPECT_TRUE(inbox.takeKnobAnimation());
    EXPECT_FALSE(inbox.takeKnobAnimation());
}

TEST(EditorInbox, RequestsKeepTheirOrderAndAFullQueueRefuses) {
    EditorInbox inbox;
    for (int i = 0; i < EditorInbox::kRequestCapacity; ++i)
        ASSERT_TRUE(inbox.postRequest({i % 2 ? EditorInbox::RequestKind::SelectBank : EditorInbox::RequestKind::SelectPatch,
                                       i, true}));
    // Once kRequestCapacity requests wait, the post returns false and the request is not queued.
    EXPECT_FALSE(inbox.postRequest({EditorInbox::RequestKind::SelectPatch, 999, true}));
    EditorInbox::Request r;
    for (int i = 0; i < EditorInbox::kRequestCapacity; ++i) {
        ASSERT_TRUE(inbox.takeRequest(&r));
        EXPECT_EQ(r.number, i);
        EXPECT_EQ(r.kind, i % 2 ? EditorInbox::RequestKind::SelectBank : EditorInbox::RequestKind::SelectPatch);
    }
    EXPECT_FALSE(inbox.takeRequest(&r));
    EXPECT_TRUE(inbox.postRequest({EditorInbox::RequestKind::SelectPatch, 5, false}));   // room again
    ASSERT_TRUE(inbox.takeRequest(&r));
    EXPECT_EQ(r.number, 5);
    EXPECT_FALSE(r.fromMidi);
}

using Kind = EditorInbox::RequestKind;

std::vector<EditorInbox::Request> takeSelections(EditorInbox& inbox) {
    // One call fills at most kSelectionBatch requests and returns how many it wrote.
    EditorInbox::Request batch[EditorInbox::kSelectionBatch];
    const int count = inbox.takeSelections(batch);
    return std::vector<EditorInbox::Request>(batch, batch + count);
}

std::string describe(const std::vector<EditorInbox::Request>& requests) {
    std::string text;
    for (const EditorInbox::Request& r : requests)
        text += (r.kind == Kind::SelectBank ? "bank " : (r.fromMidi ? "pc " : "choice ")) + std::to_string(r.number) + "; ";
    return text;
}

// Selections past a full queue are never refused: they fold into the
// newest program change with the bank selects on either side of it, and
// come after everything the queue held.
TEST(EditorInbox, SelectionsPastAFullQueueFoldAndTheNewestIsKept) {
    const EditorInbox::Request bank1{Kind::SelectBank, 1, true}, bank2{Kind::SelectBank, 2, true},
        bank4{Kind::SelectBank, 4, true}, bank5{Kind::SelectBank, 5, true};
    const EditorInbox::Request pc1{Kind::SelectPatch, 1, true}, pc2{Kind::SelectPatch, 2, true},
        pc3{Kind::SelectPatch, 3, true}, choice3{Kind::SelectPatch, 3, false};
    struct Case {
        const char* name;
        std::vector<EditorInbox::Request> past, kept;
    } cases[] = {
        {"program changes: the last", {pc1, pc2, pc3}, {pc3}},
        {"bank select, then program changes", {bank1, pc2, pc3}, {bank1, pc3}},
        {"a bank select between program changes", {pc2, bank1, pc3}, {bank1, pc3}},
        {"bank selects after the program change", {bank1, pc2, bank4, bank5}, {bank1, pc2, bank5}},
        {"bank selects only", {bank1, bank2}, {bank2}},
        {"both sides, twice", {pc1, bank2, pc3, bank4}, {bank2, pc3, bank4}},
        {"a menu choice stays one", {pc1, choice3}, {choice3}},
        {"numbers past 16 bits act as the largest",
         {{Kind::SelectBank, 100000, true}, {Kind::SelectPatch, -100000, true}},
         {{Kind::SelectBank, 32767, true}, {Kind::SelectPatch, -32768, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorInbox inbox;
        std::vector<EditorInbox::Request> expected;
        for (int i = 0; i < EditorInbox::kRequestCapacity; ++i) {
            // Every fifth queued request is a bank select (i = 0, 5, 10, …). The numbers start at
            // 1000 so they cannot be confused with the folded ones.
            const EditorInbox::Request queued{i % 5 ? Kind::SelectPatch : Kind::SelectBank, 1000 + i, true};
            inbox.postSelection(queued);
            expected.push_back(queued);
        }
        for (const EditorInbox::Request& r : c.past) inbox.postSelection(r);
        expected.insert(expected.end(), c.kept.begin(), c.kept.end());
        // A single take returns the full queue plus the folded requests, so a batch holds at least
        // kRequestCapacity + 3.
        EXPECT_EQ(describe(expected), describe(takeSelections(inbox)));
        EXPECT_TRUE(takeSelections(inbox).empty());
        // The queue has room again.
        inbox.postSelection(pc1);
        inbox.postSelection(pc2);
        EXPECT_EQ(describe({pc1, pc2}), describe(takeSelections(inbox)));
    }
}

// One sender floods selections while the taker takes batches: the batches
// keep the order of sending, and the last one ends on the newest.
TEST(EditorInbox, AFloodOfSelectionsEndsOnTheNewest) {
    EditorInbox inbox;
    // The requests alternate patch, patch, bank. The last one, 31999, has 31999 % 3 = 1, so it is
    // a program change and must be the final patch seen.
    constexpr int kCount = 32000;   // numbers within the 16 bits a folded one keeps
    std::atomic<bool> done{false};
    std::thread sender([&] {
        for (int i = 0; i < kCount; ++i)
            inbox.postSelection({i % 3 == 2 ? Kind::SelectBank : Kind::SelectPatch, i, true});
        done.store(true);
    });
    int last = -1;
    int lastPatch = -1;
    int outOfOrder = 0;
    for (bool finished = false; !finished;) {
        // The flag is read before the take, so one more take runs after the sender has finished
        // and drains the rest.
        finished = done.load();
        for (const EditorInbox::Request& r : takeSelections(inbox)) {
            // The check counts anything not strictly increasing, so it catches both reordering and
            // duplicates.
            if (r.number <= last) ++outOfOrder;
            last = r.number;
            if (r.kind == Kind::SelectPatch) lastPatch = r.number;
        }
    }
    sender.join();
    EXPECT_EQ(0, outOfOrder);
    EXPECT_EQ(kCount - 1, lastPatch);
    EXPECT_TRUE(takeSelections(inbox).empty());
}

TEST(EditorInbox, ClearForgetsEverything) {
    EditorInbox inbox;
    inbox.postParameter(3, 0.5f);
    inbox.postMidiLed(true);
    inbox.postRefresh();
    inbox.postCables(true);
    inbox.postKnobAnimation();
    inbox.postRequest({EditorInbox::RequestKind::SelectBank, 2, true});
    // The loop posts kRequestCapacity + 1 selections, so one has already been folded before the
    // clear.
    for (int i = 0; i <= EditorInbox::kRequestCapacity; ++i)
        inbox.postSelection({EditorInbox::RequestKind::SelectPatch, i, true});   // past the queue, too
    inbox.clear();
    EXPECT_TRUE(takeAll(inbox).empty());
    EXPECT_EQ(inbox.takeMidiLed(), -1);
    EXPECT_FALSE(inbox.takeRefresh());
    // With nothing pending, both takes accept a null out-pointer.
    EXPECT_FALSE(inbox.takeCables(nullptr));
    EXPECT_FALSE(inbox.takeKnobAnimation());
    EXPECT_FALSE(inbox.takeRequest(nullptr));
    EditorInbox::Request batch[EditorInbox::kSelectionBatch];
    EXPECT_EQ(inbox.takeSelections(batch), 0);
}

// Several senders at once while the taker drains: nothing is lost or
// duplicated, and each sender's requests stay in its order.
TEST(EditorInbox, ManySendersOneTaker) {
    EditorInbox inbox;
    constexpr int kSenders = 4;
    constexpr int kEach = 5000;
    std::atomic<int> started{0};
    std::vector<std::thread> senders;
    for (int s = 0; s < kSenders; ++s) {
        senders.emplace_back([&, s] {
            started.fetch_add(1);
            for (int i = 0; i < kEach; ++i) {
                // A full queue refuses a post, so each sender yields and tries again until the
                // taker makes room.
                while (!inbox.postRequest({EditorInbox::RequestKind::SelectPatch, s * kEach + i, true}))
                    std::this_thread::yield();
                inbox.postParameter(s, static_cast<float>(i));
            }
        });
    }
    int next[kSenders] = {};
    int received = 0;
    float lastValue[kSenders] = {-1, -1, -1, -1};
    while (received < kSenders * kEach) {
        EditorInbox::Request r;
        if (inbox.takeRequest(&r)) {
            // The number encodes sender and sequence: s·kEach + i, so number / kEach recovers s
            // and number % kEach recovers i.
            const int s = r.number / kEach;
            ASSERT_EQ(r.number % kEach, next[s]);
            ++next[s];
            ++received;
        }
        inbox.takeParameters([&](int index, float value) {
            ASSERT_LT(index, kSenders);
            // Each sender posts i in rising order, so each value taken must be at least the one
            // before it.
            EXPECT_GE(value, lastValue[index]);   // values only move on
            lastValue[index] = value;
        });
    }
    for (auto& t : senders) t.join();
    // Values posted after the last request was taken are collected here. Each sender's final value
    // is then kEach − 1, which is 4999.
    inbox.takeParameters([&](int index, float value) { lastValue[index] = value; });
    for (int s = 0; s < kSenders; ++s) EXPECT_EQ(lastValue[s], static_cast<float>(kEach - 1));
}

}  // namespace
