// The instance's end with a second host thread: thread B closes the
// instance (effClose) just as thread A's last call leaves; exactly one of
// them deletes the instance, and neither reads it afterwards (the
// sanitizers say so). A seam holds A right after its call has left the
// count, until B's close has returned, in every other round; in the others
// B's close runs against A's leaving as it comes.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <random>
#include <thread>

#include "platform/vst/AudioEffect.h"

namespace {

class CountedEffect : public AudioEffect {
public:
    CountedEffect(std::atomic<int>* deletes, std::atomic<bool>* inside)
        : AudioEffect(nullptr, 1, 1), deletes(deletes), inside(inside) {}
    ~CountedEffect() override { deletes->fetch_add(1); }
    void processReplacing(float**, float**, VstInt32) override {}
    VstInt32 getProgram() override {
        inside->store(true);
        return AudioEffect::getProgram();
    }
    void whenACallHasLeft(CallLeftHook hook, void* context) {
        callLeft = hook;
        callLeftContext = context;
    }

private:
    std::atomic<int>* deletes;
    std::atomic<bool>* inside;
};

// Where A's call is held, and what the rounds count.
struct EndRound {
    std::atomic<std::thread::id> a{};
    bool holdA = false;
    std::mutex lock;
    std::condition_variable changed;
    bool aLeft = false, bDone = false;

    static void afterCallLeft(void* context) {
        auto& round = *static_cast<EndRound*>(context);
        if (std::this_thread::get_id() != round.a) return;
        std::unique_lock<std::mutex> held(round.lock);
        round.aLeft = true;
        round.changed.notify_all();
        if (round.holdA) round.changed.wait(held, [&] { return round.bDone; });
    }
    void waitForA() {
        std::unique_lock<std::mutex> held(lock);
        changed.wait(held, [&] { return aLeft; });
    }
    void bHasClosed() {
        std::lock_guard<std::mutex> held(lock);
        bDone = true;
        changed.notify_all();
    }
};

TEST(EffectEnd, TheInstanceIsDeletedOnceWhenItsCloseMeetsAFinishingCall) {
    std::mt19937 random(58);
    constexpr int kRounds = 400;
    for (int round = 0; round < kRounds; ++round) {
        std::atomic<int> deletes{0};
        std::atomic<bool> inside{false};
        auto* effect = new CountedEffect(&deletes, &inside);
        AEffect* e = effect->getAeffect();
        EndRound end;
        // Every other round holds A between its leaving the count and what
        // follows; the others let B's close run against A as it comes.
        end.holdA = round % 2 == 0;
        const int spins = static_cast<int>(random() % 2000);
        effect->whenACallHasLeft(&EndRound::afterCallLeft, &end);
        std::thread a([&] {
            end.a = std::this_thread::get_id();
            e->dispatcher(e, effGetProgram, 0, 0, nullptr, 0.0f);
        });
        std::thread b([&] {
            // The host closes an instance it has called, while that call
            // is running or leaving, never before it began.
            if (end.holdA)
                end.waitForA();
            else
                while (!inside.load()) std::this_thread::yield();
            for (volatile int i = 0; i < spins; ++i) {
            }
            e->dispatcher(e, effClose, 0, 0, nullptr, 0.0f);
            end.bHasClosed();
        });
        a.join();
        b.join();
        ASSERT_EQ(deletes.load(), 1) << "round " << round;
    }
}

}  // namespace
