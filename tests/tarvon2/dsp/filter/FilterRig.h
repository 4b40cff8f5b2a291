#pragma once
// A filter with its seven input buffers, driven one block at a time the way
// the render loop drives it: constant or per-sample cutoff and resonance.

#include <functional>
#include <vector>

#include "tarvon2/dsp/filter/Filter.h"
#include "tarvon2/dsp/tables/LookupTables.h"

namespace filtertest {

class FilterRig {
public:
    explicit FilterRig(int mode, long block = 64) : n(block), in(block), cv(block), res(block), out(block) {
        computeLookupTables();
        for (auto& s : scratch) s.assign(static_cast<std::size_t>(block), 0.0f);
        filter.setFilterMode(mode);
        filter.setPreGain(2.0f);
        filter.setInput(Filter::kAudioInput, in.data());
        filter.setInput(Filter::kCutoffInput, cv.data());
        filter.setInput(Filter::kCoefficientScratch, scratch[0].data());
        filter.setInput(Filter::kFeedbackGainScratch, scratch[1].data());
        filter.setInput(Filter::kOutputGainScratch, scratch[2].data());
        filter.setInput(Filter::kResonanceScratch, scratch[3].data());
        filter.setInput(Filter::kResonanceInput, res.data());
        filter.setOutput(Filter::kAudioOutput, out.data());
    }

    // Renders the input through the filter with fixed cutoff and resonance;
    // `old` selects the earlier six-mode block operation.
    std::vector<float> render(const std::vector<float>& input, float cutoff, float resonance, bool old = false) {
        return render(input, [&](long) { return cutoff; }, resonance, old);
    }

    std::vector<float> render(const std::vector<float>& input, const std::function<float(long)>& cutoffAt,
                              float resonance, bool old = false) {
        filter.setResonance(resonance);
        std::vector<float> result;
        result.reserve(input.size());
        for (std::size_t pos = 0; pos < input.size(); pos += static_cast<std::size_t>(n)) {
            const long len = static_cast<long>(std::min<std::size_t>(static_cast<std::size_t>(n), input.size() - pos));
            load(input, cutoffAt, resonance, static_cast<long>(pos), len);
            if (old)
                filter.blockProcessOld(len);
            else
                filter.blockProcess(len);
            result.insert(result.end(), out.begin(), out.begin() + len);
        }
        return result;
    }

    // Fills the input buffers with samples pos .. pos + len - 1.
    void load(const std::vector<float>& input, const std::function<float(long)>& cutoffAt, float resonance, long pos,
              long len) {
        for (long i = 0; i < len; ++i) {
            in[i] = input[static_cast<std::size_t>(pos + i)];
            cv[i] = cutoffAt(pos + i);
            res[i] = resonance;
        }
    }
    const std::vector<float>& output() const { return out; }

    Filter filter;

private:
    long n;
    std::vector<float> in, cv, res, out;
    std::vector<float> scratch[4];
};

}  // namespace filtertest
