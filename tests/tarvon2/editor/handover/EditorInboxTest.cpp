// The hand-over from the engine's threads to the editor's idle.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>
#include <vector>

#include "tarvon2/editor/handover/EditorInbox.h"

namespace {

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
    inbox.postParameter(1, 0.75f);
    inbox.postParameter(-1, 1.0f);
    inbox.postParameter(EditorInbox::kMaxParameters, 1.0f);
    const std::map<int, float> expected{{1, 0.75f}, {72, 0.5f}};
    EXPECT_EQ(takeAll(inbox), expected);
    EXPECT_TRUE(takeAll(inbox).empty());
}

TEST(EditorInbox, FlagsAreTakenOnce) {
    EditorInbox inbox;
    EXPECT_EQ(inbox.takeMidiLed(), -1);
    inbox.postMidiLed(true);
    inbox.postMidiLed(false);
    EXPECT_EQ(inbox.takeMidiLed(), 0);
    EXPECT_EQ(inbox.takeMidiLed(), -1);

    bool jitter = true;
    EXPECT_FALSE(inbox.takeCables(&jitter));
    inbox.postCables(true);
    inbox.postCables(false);   // an earlier request's jitter is kept
    EXPECT_TRUE(inbox.takeCables(&jitter));
    EXPECT_TRUE(jitter);
    inbox.postCables(false);
    EXPECT_TRUE(inbox.takeCables(&jitter));
    EXPECT_FALSE(jitter);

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

TEST(EditorInbox, ClearForgetsEverything) {
    EditorInbox inbox;
    inbox.postParameter(3, 0.5f);
    inbox.postMidiLed(true);
    inbox.postRefresh();
    inbox.postCables(true);
    inbox.postKnobAnimation();
    inbox.postRequest({EditorInbox::RequestKind::SelectBank, 2, true});
    inbox.clear();
    EXPECT_TRUE(takeAll(inbox).empty());
    EXPECT_EQ(inbox.takeMidiLed(), -1);
    EXPECT_FALSE(inbox.takeRefresh());
    EXPECT_FALSE(inbox.takeCables(nullptr));
    EXPECT_FALSE(inbox.takeKnobAnimation());
    EXPECT_FALSE(inbox.takeRequest(nullptr));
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
            const int s = r.number / kEach;
            ASSERT_EQ(r.number % kEach, next[s]);
            ++next[s];
            ++received;
        }
        inbox.takeParameters([&](int index, float value) {
            ASSERT_LT(index, kSenders);
            EXPECT_GE(value, lastValue[index]);   // values only move on
            lastValue[index] = value;
        });
    }
    for (auto& t : senders) t.join();
    inbox.takeParameters([&](int index, float value) { lastValue[index] = value; });
    for (int s = 0; s < kSenders; ++s) EXPECT_EQ(lastValue[s], static_cast<float>(kEach - 1));
}

}  // namespace
