#pragma once
// What the engine tells the editor from threads other than the editor's
// own (the host's processing thread above all): parameter values to show,
// the MIDI light, a panel or cord refresh, the knob glide, and patch and
// bank selections. The senders only store into atomics and a bounded
// lock-free queue and never wait; the editor's idle takes everything on
// its own thread and applies it there, where the controls live.
//
// Any number of threads may send; one thread (the editor's) takes.
#include <atomic>
#include <cstddef>
#include <cstdint>

class EditorInbox {
public:
    static constexpr int kMaxParameters = 128;
    static constexpr int kRequestCapacity = 64;   // a power of two

    enum class RequestKind : std::uint8_t { SelectPatch, SelectBank };
    struct Request {
        RequestKind kind = RequestKind::SelectPatch;
        int number = 0;
        bool fromMidi = false;
    };

    EditorInbox();
    EditorInbox(const EditorInbox&) = delete;
    EditorInbox& operator=(const EditorInbox&) = delete;

    // ---- senders: any thread ----------------------------------------------
    // The latest value of a parameter wins; an index outside 0..127 is ignored.
    void postParameter(int index, float value);
    void postMidiLed(bool on) { midiLed.store(on ? 1 : 0, std::memory_order_release); }
    void postRefresh() { refresh.store(true, std::memory_order_release); }
    // Jitter is kept when any of the requests since the last take asked for it.
    void postCables(bool jitter);
    void postKnobAnimation() { knobAnimation.store(true, std::memory_order_release); }
    // In order of arrival; false (the request is dropped) when the queue is full.
    bool postRequest(const Request& request);
    // A patch or bank selection, which is never dropped: in the queue while
    // it has room; once it is full, what follows is folded into one pending
    // summary, which the taker takes after the queue's requests. Of program changes
    // there only the newest is kept, with the bank select before it and the
    // one after it, so the last program change lands in the bank of the last
    // bank select before it (a bank select that would find no folder counts
    // as made, where in the queue it would be passed over).
    void postSelection(const Request& request);

    // ---- the taker: the editor's thread --------------------------------------
    // Calls apply(index, value) once for every parameter posted since the
    // last take, in index order.
    template <typename Apply>
    void takeParameters(Apply&& apply);
    // -1 when nothing was posted, else the last state posted.
    int takeMidiLed() { return midiLed.exchange(-1, std::memory_order_acquire); }
    bool takeRefresh() { return refresh.exchange(false, std::memory_order_acquire); }
    // True when cords were asked for; *jitter tells whether with jitter.
    bool takeCables(bool* jitter);
    bool takeKnobAnimation() { return knobAnimation.exchange(false, std::memory_order_acquire); }
    // The oldest request; false when there is none.
    bool takeRequest(Request* request);
    // The selections posted so far, oldest first, at most a queue's worth
    // and the folded summary behind it: into out, which has room for
    // kSelectionBatch; returns the count. The summary comes only once
    // every request queued before it has been taken, so the order of
    // arrival holds.
    static constexpr int kSelectionBatch = kRequestCapacity + 3;
    int takeSelections(Request* out);
    // Forgets everything posted so far.
    void clear();

private:
    static constexpr int kMaskWords = kMaxParameters / 64;

    // postRequest, telling on a full queue the position the refused request
    // would have taken.
    bool push(const Request& request, std::size_t* fullAt);

    struct Slot {
        std::atomic<std::size_t> sequence;
        Request request;
    };

    std::atomic<float> values[kMaxParameters];
    std::atomic<std::uint64_t> pending[kMaskWords];
    std::atomic<int> midiLed{-1};
    std::atomic<bool> refresh{false};
    std::atomic<int> cables{0};   // 0 none, 1 without jitter, 2 with jitter
    std::atomic<bool> knobAnimation{false};

    Slot slots[kRequestCapacity];
    std::atomic<std::size_t> enqueuePosition{0};
    std::atomic<std::size_t> dequeuePosition{0};
    // The selections folded behind a full queue (FoldedSelections), with the
    // queue position they come after; 0 for none.
    std::atomic<std::uint64_t> overflow{0};
};

template <typename Apply>
void EditorInbox::takeParameters(Apply&& apply) {
    for (int word = 0; word < kMaskWords; ++word) {
        std::uint64_t bits = pending[word].exchange(0, std::memory_order_acquire);
        while (bits) {
            const int bit = __builtin_ctzll(bits);
            bits &= bits - 1;
            const int index = word * 64 + bit;
            apply(index, values[index].load(std::memory_order_relaxed));
        }
    }
}
