// The ladder's stages step by the Runge-Kutta step collapsed into one
// evaluation. It is the same integrator as the four-evaluation step; only
// the rounding differs. Measured on the plug-in's output against the
// four-evaluation form (kept selectable as the reference), in every filter
// mode at 44.1, 48 and 96 kHz, while the resonance or the cutoff sweeps and
// while the sequencer plays a bassline: at most -100 dB full scale apart.
//
// Near self-oscillation no form can promise that: there the ladder itself
// amplifies any difference at the level of one rounding, and the
// four-evaluation form moves as far when its cutoff moves by one float
// step. There the collapsed form must stay within that same reach.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "support/SignalMeasure.h"
#include "tarvon2/dsp/filter/Filter.h"
#include "tarvon2/dsp/voice/Voice.h"
#include "tarvon2/engine/EngineHarness.h"
#include "tarvon2/pattern/TarvonPattern.h"
#include "tarvon2/registry/TarvonRegistry.h"

namespace {

using enginetest::Harness;

enum class Play {
    kResonanceSweep,        // three held notes, resonance 0 to 0.8 at a middle cutoff
    kCutoffSweep,           // three held notes, cutoff up and back down at resonance 0.7
    kBassline,              // the sequencer's acid line on the start-up patch
    kSelfOscillationSweep,  // three held notes, resonance 0.8 to full, cutoff swept with it
};

const char* name(Play p) {
    switch (p) {
        case Play::kResonanceSweep: return "resonance sweep";
        case Play::kCutoffSweep: return "cutoff sweep";
        case Play::kBassline: return "bassline";
        default: return "self-oscillation sweep";
    }
}

struct Case {
    int mode;
    float rate;
    Play play;
};

constexpr int kBlock = 256;
constexpr double kSeconds = 1.0;
constexpr double kBoundDb = -100.0;

void writeBassline(TarvonPattern& p) {
    const int G = step_t::kGate, A = step_t::kAccent, S = step_t::kSlide, U = step_t::kUp;
    const int line[16][2] = {{0, G | A}, {0, G}, {12, G | S}, {10, G},  {0, 0},     {7, G | A}, {3, G | S}, {5, G},
                             {0, G},     {0, 0}, {7, G | U},  {0, G | A}, {3, G | S}, {5, G},     {10, G | A}, {0, G}};
    p.Clear();
    p.setLength(16);
    for (int i = 0; i < 16; ++i)
        p.StoreNote(i, step_t(static_cast<unsigned char>(line[i][0]), static_cast<unsigned char>(line[i][1])));
}

// cutoffNudge moves the cutoff knob by that many float steps, for the
// reach of a rounding-sized difference.
std::vector<float> renderCase(const Case& c, Filter::StageForm form, int cutoffNudge = 0) {
    Harness h(c.rate, kBlock);
    for (Voice* v : h.engine->voices) v->filter->setStageForm(form);
    h.engine->setFilterMode(c.mode);
    if (c.play == Play::kBassline) {
        h.engine->setMidiMode(0);
        writeBassline(*h.patch()->getPattern(0));
        h.engine->setCurrentPattern(0);
        h.engine->setRunStop(1);
    } else {
        h.engine->setMidiMode(1);
        h.engine->setNoteMode(1);
        h.engine->setMaxPolyphony(3);
        h.engine->setParameter(tarvon::kVcaSustain, 1.0f);
        h.engine->setParameter(tarvon::kEnvelopeMod, 0.4f);
        for (int key : {36, 43, 51}) h.midi(0, 0x90, key, 110);
    }
    auto nudged = [&](float v) {
        for (int k = 0; k < cutoffNudge; ++k) v = std::nextafter(v, 2.0f);
        return v;
    };
    const int blocks = static_cast<int>(kSeconds * c.rate / kBlock);
    std::vector<float> all, l, r;
    for (int b = 0; b < blocks; ++b) {
        const float t = static_cast<float>(b) / static_cast<float>(blocks - 1);
        switch (c.play) {
            case Play::kResonanceSweep:
                h.engine->setParameter(tarvon::kFilterCutoff, nudged(0.3f));
                h.engine->setParameter(tarvon::kFilterResonance, 0.8f * t);
                break;
            case Play::kCutoffSweep:
                h.engine->setParameter(tarvon::kFilterCutoff, nudged(1.0f - std::fabs(2.0f * t - 1.0f)));
                h.engine->setParameter(tarvon::kFilterResonance, 0.7f);
                break;
            case Play::kSelfOscillationSweep:
                h.engine->setParameter(tarvon::kFilterCutoff, nudged(0.2f + 0.6f * t));
                h.engine->setParameter(tarvon::kFilterResonance, 0.8f + 0.2f * t);
                break;
            case Play::kBassline:
                h.engine->setParameter(tarvon::kFilterCutoff, nudged(0.35f));
                break;
        }
        h.block(l, r, kBlock);
        all.insert(all.end(), l.begin(), l.end());
    }
    return all;
}

double peakDifferenceDb(const std::vector<float>& a, const std::vector<float>& b) {
    double diff = 0.0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        diff = std::max(diff, std::fabs(static_cast<double>(a[i]) - b[i]));
    return 20.0 * std::log10(std::max(diff, 1e-30));
}

std::vector<Case> casesOf(std::initializer_list<Play> plays) {
    std::vector<Case> cases;
    for (int mode = 0; mode < Filter::kModeCount; ++mode)
        for (float rate : {44100.0f, 48000.0f, 96000.0f})
            for (Play play : plays) cases.push_back({mode, rate, play});
    return cases;
}

}  // namespace

TEST(LadderStageForm, CollapsedStepStaysWithinMinus100DbOfTheFourEvaluationStep) {
    double worst = -1000.0;
    for (const Case& c : casesOf({Play::kResonanceSweep, Play::kCutoffSweep, Play::kBassline})) {
        const std::vector<float> literal = renderCase(c, Filter::kLiteralStages);
        const double db = peakDifferenceDb(renderCase(c, Filter::kCollapsedStages), literal);
        worst = std::max(worst, db);
        EXPECT_GT(testsupport::peak(literal), 0.05) << "mode " << c.mode << " at " << c.rate << " Hz sounds";
        EXPECT_LE(db, kBoundDb) << "mode " << c.mode << " at " << c.rate << " Hz, " << name(c.play);
    }
    std::printf("largest peak difference: %.1f dB full scale\n", worst);
}

TEST(LadderStageForm, NearSelfOscillationTheCollapsedStepMovesNoFurtherThanARoundingStep) {
    for (const Case& c : casesOf({Play::kSelfOscillationSweep})) {
        const std::vector<float> literal = renderCase(c, Filter::kLiteralStages);
        const double reach = peakDifferenceDb(renderCase(c, Filter::kLiteralStages, 1), literal);
        const double db = peakDifferenceDb(renderCase(c, Filter::kCollapsedStages), literal);
        EXPECT_LE(db, std::max(kBoundDb, reach + 6.0))
            << "mode " << c.mode << " at " << c.rate << " Hz; one float step of the cutoff moves the output "
            << reach << " dB";
    }
}
