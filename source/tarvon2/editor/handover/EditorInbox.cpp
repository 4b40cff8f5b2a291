#include "tarvon2/editor/handover/EditorInbox.h"

static_assert((EditorInbox::kRequestCapacity & (EditorInbox::kRequestCapacity - 1)) == 0,
              "the request queue's capacity is a power of two");
static_assert(std::atomic<float>::is_always_lock_free && std::atomic<std::uint64_t>::is_always_lock_free &&
                  std::atomic<std::size_t>::is_always_lock_free,
              "the senders never take a lock");

namespace {

// The selections folded behind a full queue, in one word so that senders
// fold with a compare-and-swap and the taker takes all with one exchange:
// the bank select before the newest program change, that program change,
// and the bank select after it. Numbers are kept in 16 bits, clamped: a
// program change or bank select is 0..127, and every number beyond what a
// bank or the patch menu can hold acts as the largest one does.
struct FoldedSelections {
    static constexpr std::uint64_t kBankBefore = std::uint64_t{1} << 48;
    static constexpr std::uint64_t kPatch = std::uint64_t{1} << 49;
    static constexpr std::uint64_t kBankAfter = std::uint64_t{1} << 50;
    static constexpr std::uint64_t kFromMidi = std::uint64_t{1} << 51;
    static constexpr int kBankBeforeShift = 0, kPatchShift = 16, kBankAfterShift = 32;

    static std::uint64_t field(int number, int shift) {
        const int clamped = number < -32768 ? -32768 : (number > 32767 ? 32767 : number);
        return std::uint64_t(std::uint16_t(clamped)) << shift;
    }
    static int number(std::uint64_t word, int shift) { return std::int16_t(std::uint16_t(word >> shift)); }
    static std::uint64_t without(std::uint64_t word, int shift) { return word & ~(std::uint64_t{0xFFFF} << shift); }

    static std::uint64_t fold(std::uint64_t word, const EditorInbox::Request& request) {
        if (request.kind == EditorInbox::RequestKind::SelectBank) {
            if (word & kPatch) return without(word, kBankAfterShift) | field(request.number, kBankAfterShift) | kBankAfter;
            return without(word, kBankBeforeShift) | field(request.number, kBankBeforeShift) | kBankBefore;
        }
        // A new program change replaces the one kept; the bank select that
        // followed that one now comes before this one.
        if (word & kBankAfter)
            word = without(word, kBankBeforeShift) | field(number(word, kBankAfterShift), kBankBeforeShift) | kBankBefore;
        word &= ~(kBankAfter | kFromMidi);
        word = without(without(word, kBankAfterShift), kPatchShift);
        return word | field(request.number, kPatchShift) | kPatch | (request.fromMidi ? kFromMidi : 0);
    }

    // The kept selections in their order into out; the count.
    static int unfold(std::uint64_t word, EditorInbox::Request* out) {
        using Kind = EditorInbox::RequestKind;
        int count = 0;
        if (word & kBankBefore) out[count++] = {Kind::SelectBank, number(word, kBankBeforeShift), true};
        if (word & kPatch) out[count++] = {Kind::SelectPatch, number(word, kPatchShift), (word & kFromMidi) != 0};
        if (word & kBankAfter) out[count++] = {Kind::SelectBank, number(word, kBankAfterShift), true};
        return count;
    }
};

}  // namespace

EditorInbox::EditorInbox() {
    for (auto& v : values) v.store(0.0f, std::memory_order_relaxed);
    for (auto& p : pending) p.store(0, std::memory_order_relaxed);
    for (int i = 0; i < kRequestCapacity; ++i) slots[i].sequence.store(static_cast<std::size_t>(i), std::memory_order_relaxed);
}

void EditorInbox::postParameter(int index, float value) {
    if (index < 0 || index >= kMaxParameters) return;
    values[index].store(value, std::memory_order_relaxed);
    pending[index / 64].fetch_or(std::uint64_t{1} << (index % 64), std::memory_order_release);
}

void EditorInbox::postCables(bool jitter) {
    if (jitter)
        cables.store(2, std::memory_order_release);
    else {
        int expected = 0;
        cables.compare_exchange_strong(expected, 1, std::memory_order_release, std::memory_order_relaxed);
    }
}

bool EditorInbox::takeCables(bool* jitter) {
    const int c = cables.exchange(0, std::memory_order_acquire);
    if (jitter) *jitter = c == 2;
    return c != 0;
}

// A bounded queue for many senders and one taker: each slot's sequence
// number says whether it is free for the sender at a position or filled
// for the taker, so senders claim positions with one compare-and-swap and
// never wait for the taker.
bool EditorInbox::postRequest(const Request& request) {
    std::size_t position = enqueuePosition.load(std::memory_order_relaxed);
    for (;;) {
        Slot& slot = slots[position & (kRequestCapacity - 1)];
        const std::size_t sequence = slot.sequence.load(std::memory_order_acquire);
        const auto difference = static_cast<std::ptrdiff_t>(sequence) - static_cast<std::ptrdiff_t>(position);
        if (difference == 0) {
            if (enqueuePosition.compare_exchange_weak(position, position + 1, std::memory_order_relaxed)) {
                slot.request = request;
                slot.sequence.store(position + 1, std::memory_order_release);
                return true;
            }
        } else if (difference < 0) {
            return false;   // full
        } else {
            position = enqueuePosition.load(std::memory_order_relaxed);
        }
    }
}

bool EditorInbox::takeRequest(Request* request) {
    const std::size_t position = dequeuePosition.load(std::memory_order_relaxed);
    Slot& slot = slots[position & (kRequestCapacity - 1)];
    const std::size_t sequence = slot.sequence.load(std::memory_order_acquire);
    if (sequence != position + 1) return false;   // empty, or a sender is still writing it
    if (request) *request = slot.request;
    dequeuePosition.store(position + 1, std::memory_order_relaxed);
    slot.sequence.store(position + kRequestCapacity, std::memory_order_release);
    return true;
}

bool EditorInbox::hasRequest() const {
    const std::size_t position = dequeuePosition.load(std::memory_order_relaxed);
    return slots[position & (kRequestCapacity - 1)].sequence.load(std::memory_order_acquire) == position + 1;
}

// While a summary is pending every selection goes to it, so nothing newer
// than the summary can sit in the queue before it.
void EditorInbox::postSelection(const Request& request) {
    std::uint64_t pending = overflow.load(std::memory_order_acquire);
    for (;;) {
        if (pending == 0 && postRequest(request)) return;
        if (overflow.compare_exchange_weak(pending, FoldedSelections::fold(pending, request), std::memory_order_acq_rel,
                                           std::memory_order_acquire))
            return;
    }
}

int EditorInbox::takeSelections(Request* out) {
    int count = 0;
    while (count < kRequestCapacity && takeRequest(&out[count])) ++count;
    if (hasRequest()) return count;   // the summary waits behind what the queue still holds
    return count + FoldedSelections::unfold(overflow.exchange(0, std::memory_order_acq_rel), out + count);
}

void EditorInbox::clear() {
    takeParameters([](int, float) {});
    takeMidiLed();
    takeRefresh();
    takeCables(nullptr);
    takeKnobAnimation();
    while (takeRequest(nullptr)) {
    }
    overflow.store(0, std::memory_order_release);
}
