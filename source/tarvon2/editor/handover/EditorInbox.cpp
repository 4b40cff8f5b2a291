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
// the bank select after it, and the queue position the summary comes after
// (modulo 4096: it is never more than a queue's length from the taker's).
// Numbers are kept in 16 bits, clamped: a program change or bank select is
// 0..127, and every number beyond what a bank or the patch menu can hold
// acts as the largest one does. 0 is no summary.
struct FoldedSelections {
    static constexpr std::uint64_t kBankBefore = std::uint64_t{1} << 48;
    static constexpr std::uint64_t kPatch = std::uint64_t{1} << 49;
    static constexpr std::uint64_t kBankAfter = std::uint64_t{1} << 50;
    static constexpr std::uint64_t kFromMidi = std::uint64_t{1} << 51;
    static constexpr int kBankBeforeShift = 0, kPatchShift = 16, kBankAfterShift = 32, kPositionShift = 52;
    static constexpr std::size_t kPositionMask = 0xFFF;

    static std::uint64_t field(int number, int shift) {
        const int clamped = number < -32768 ? -32768 : (number > 32767 ? 32767 : number);
        return std::uint64_t(std::uint16_t(clamped)) << shift;
    }
    static int number(std::uint64_t word, int shift) { return std::int16_t(std::uint16_t(word >> shift)); }
    static std::uint64_t without(std::uint64_t word, int shift) { return word & ~(std::uint64_t{0xFFFF} << shift); }

    // An empty summary that comes after the requests queued before position.
    static std::uint64_t after(std::size_t position) {
        return std::uint64_t(position & kPositionMask) << kPositionShift;
    }
    // Whether every request queued before the summary has been taken, the
    // taker being at position.
    static bool reached(std::uint64_t word, std::size_t position) {
        const std::size_t behind = (position - std::size_t(word >> kPositionShift)) & kPositionMask;
        return behind < (kPositionMask + 1) / 2;
    }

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
bool EditorInbox::postRequest(const Request& request) { return push(request, nullptr); }

bool EditorInbox::push(const Request& request, std::size_t* fullAt) {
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
            if (fullAt) *fullAt = position;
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

// While a summary is pending every selection goes to it, so nothing newer
// than the summary can sit in the queue before it.
void EditorInbox::postSelection(const Request& request) {
    std::uint64_t pending = overflow.load(std::memory_order_acquire);
    for (;;) {
        std::uint64_t summary = pending;
        if (pending == 0) {
            std::size_t fullAt = 0;
            if (push(request, &fullAt)) return;
            summary = FoldedSelections::after(fullAt);
        }
        if (overflow.compare_exchange_weak(pending, FoldedSelections::fold(summary, request), std::memory_order_acq_rel,
                                           std::memory_order_acquire))
            return;
    }
}

int EditorInbox::takeSelections(Request* out) {
    int count = 0;
    for (;;) {
        const std::uint64_t pending = overflow.load(std::memory_order_acquire);
        if (pending != 0 && FoldedSelections::reached(pending, dequeuePosition.load(std::memory_order_relaxed)))
            return count + FoldedSelections::unfold(overflow.exchange(0, std::memory_order_acq_rel), out + count);
        if (count == kRequestCapacity || !takeRequest(&out[count])) return count;
        ++count;
    }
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
