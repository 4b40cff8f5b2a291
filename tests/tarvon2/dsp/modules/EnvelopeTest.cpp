#include "tarvon2/dsp/modules/Envelope.h"

#include <gtest/gtest.h>

#include <random>

#include <cstring>

#include <cmath>
#include <thread>
#include <vector>

#include "ModuleTestSupport.h"

namespace {

using moduletest::GuardedBuffer;
using moduletest::RateScope;

// An envelope wired to an output and, on demand, to gate, trigger, level and
// accent buffers of one block.
struct Rig {
    static constexpr long kBlock = 32;
    Envelope env;
    GuardedBuffer out{kBlock}, gate{kBlock, 1.0f}, trigger{kBlock}, level{kBlock, 1.0f}, accent{kBlock};

    Rig() { env.setOutput(Envelope::kOutEnvelope, out.get()); }
    void useGate() { env.setInput(Envelope::kInGate, gate.get()); }
    void useTrigger() { env.setInput(Envelope::kInTrigger, trigger.get()); }
    void useLevel() { env.setInput(Envelope::kInLevel, level.get()); }
    void useAccent() { env.setInput(Envelope::kInAccent, accent.get()); }

    // Sets the four times and levels and starts a note.
    void start(float attack, float decay, float release, float sustainLevel) {
        env.setAttack(attack);
        env.setDecay(decay);
        env.setRelease(release);
        env.setSustain(sustainLevel);
        env.Retrig();
    }

    // Runs whole blocks until `samples` samples have passed; returns every output sample.
    std::vector<float> run(long samples) {
        std::vector<float> all;
        while (samples > 0) {
            const long n = samples < kBlock ? samples : kBlock;
            env.blockProcess(n);
            for (long i = 0; i < n; ++i) all.push_back(out[i]);
            samples -= n;
        }
        EXPECT_TRUE(out.guardsIntact());
        return all;
    }
    void runUntilDecay() {
        for (int guard = 0; env.getState() == Envelope::kAttack && guard < 1000000; ++guard) run(1);
    }
};

TEST(Envelope, StartsInReleaseAtZero) {
    Envelope env;
    EXPECT_EQ(env.getState(), Envelope::kRelease);
    EXPECT_EQ(env.GetValue(), 0.0f);
    EXPECT_EQ(env.getRetriggered(), 0);
}

TEST(Envelope, AttackRisesInEqualStepsAndLandsOnOne) {
    for (double rate : moduletest::kRates) {
        for (double t : {0.001, 0.01, 0.05}) {
            RateScope scope(rate);
            Rig rig;
            rig.start(static_cast<float>(t), 1.0f, 1.0f, 0.5f);
            const double seconds = static_cast<double>(static_cast<float>(t));
            const double step = static_cast<double>(static_cast<float>(1.0 / (seconds * rate)));
            const long expectedLength = static_cast<long>(std::floor(1.0 / step)) + 1;
            const std::vector<float> y = rig.run(expectedLength + 4);
            for (long i = 0; i + 1 < expectedLength; ++i)
                ASSERT_NEAR(y[i], (i + 1) * step, 1e-5) << "sample " << i << ", " << t << " s at " << rate;
            EXPECT_EQ(y[expectedLength - 1], 1.0f) << t << " s at " << rate;
            EXPECT_EQ(rig.env.getState(), Envelope::kDecay);
            EXPECT_NEAR(static_cast<double>(expectedLength) / rate, t, 1.5 / rate);
        }
    }
}

// Remaining distance to the target after t seconds: about a tenth.
TEST(Envelope, DecayAndReleaseTimesFollowTheTimeConstantRule) {
    for (double rate : moduletest::kRates) {
        for (double t : {0.05, 0.3, 1.0}) {
            RateScope scope(rate);
            const long samples = std::lround(t * rate);
            {
                Rig rig;
                rig.start(0.0001f, static_cast<float>(t), 1.0f, 0.2f);
                rig.runUntilDecay();
                const std::vector<float> y = rig.run(samples);
                EXPECT_NEAR((y.back() - 0.2) / 0.8, 0.1, 0.004) << "decay " << t << " s at " << rate;
            }
            {
                Rig rig;
                rig.start(0.0001f, 1.0f, static_cast<float>(t), 1.0f);
                rig.runUntilDecay();
                rig.env.Release();
                const std::vector<float> y = rig.run(samples);
                EXPECT_NEAR(y.back(), 0.1, 0.004) << "release " << t << " s at " << rate;
            }
        }
    }
}

TEST(Envelope, AccentShortensTheDecayOnly) {
    auto decayed = [](bool accent, bool release) {
        Rig rig;
        rig.useAccent();
        rig.accent.fill(accent ? 1.0f : 0.0f);
        rig.env.setAccentDecay(0.1f);
        rig.start(0.0001f, 1.0f, 0.5f, 0.0f);
        rig.runUntilDecay();
        if (release) rig.env.Release();
        return rig.run(4410).back();
    };
    EXPECT_NEAR(decayed(false, false), std::pow(0.1, 0.1), 0.01);   // 0.1 s of a 1 s decay
    EXPECT_NEAR(decayed(true, false), 0.1, 0.01);                   // 0.1 s of a 0.1 s decay
    EXPECT_EQ(decayed(true, true), decayed(false, true));           // release ignores accent
}

TEST(Envelope, RetrigContinuesFromThePresentLevel) {
    Rig rig;
    rig.start(0.01f, 0.01f, 10.0f, 0.6f);   // attack of 441 samples
    rig.runUntilDecay();
    rig.run(4410);   // settles at the sustain level
    rig.env.Release();
    rig.run(1);
    const float before = rig.env.GetValue();
    EXPECT_NEAR(before, 0.6f, 0.01f);
    rig.env.Retrig();
    const std::vector<float> y = rig.run(2);
    EXPECT_NEAR(y[0], before + 1.0 / 441.0, 1e-5);
    EXPECT_NEAR(y[1], before + 2.0 / 441.0, 1e-5);
}

TEST(Envelope, TriggerSampleRestartsFromZero) {
    Rig rig;
    rig.useTrigger();
    rig.start(0.01f, 0.01f, 1.0f, 0.6f);
    rig.run(2000);
    rig.trigger[5] = 1.0f;
    const std::vector<float> y = rig.run(Rig::kBlock);
    EXPECT_NEAR(y[4], 0.6f, 0.01f);
    EXPECT_NEAR(y[5], 1.0 / 441.0, 1e-6);   // one attack step from 0
    EXPECT_EQ(rig.env.getState(), Envelope::kAttack);
    EXPECT_EQ(rig.env.getRetriggered(), 1);
}

TEST(Envelope, TriggerWithClosedGateStaysAtZeroInRelease) {
    Rig rig;
    rig.useTrigger();
    rig.useGate();
    rig.start(0.01f, 0.1f, 0.1f, 0.6f);
    rig.run(1000);
    rig.trigger[3] = 1.0f;
    rig.gate[3] = 0.0f;
    const std::vector<float> y = rig.run(4);
    EXPECT_EQ(rig.env.getState(), Envelope::kRelease);
    EXPECT_NEAR(y[3], 0.0f, 2e-5f);
}

TEST(Envelope, WithoutGateItHoldsTheSustainUntilReleased) {
    Rig rig;
    rig.start(0.001f, 0.01f, 0.01f, 0.4f);
    const std::vector<float> y = rig.run(44100);
    EXPECT_EQ(rig.env.getState(), Envelope::kDecay);
    EXPECT_NEAR(y.back(), 0.4f, 1e-4f);
    rig.env.Release();
    EXPECT_NEAR(rig.run(4410).back(), 0.0f, 1e-4f);
}

TEST(Envelope, LevelInputScalesTheOutputOnly) {
    Rig rig;
    rig.useLevel();
    rig.level.fill(0.25f);
    rig.start(0.001f, 0.01f, 1.0f, 0.8f);
    const std::vector<float> y = rig.run(44100);
    EXPECT_NEAR(y.back(), 0.2f, 1e-4f);
    EXPECT_NEAR(rig.env.GetValue(), 0.8f, 1e-4f);
}

TEST(Envelope, WithoutOutputNothingChanges) {
    Envelope env;
    env.setAttack(0.001f);
    env.Retrig();
    env.blockProcess(64);
    EXPECT_EQ(env.getRetriggered(), 0);
    EXPECT_EQ(env.GetValue(), 0.0f);
    EXPECT_EQ(env.getState(), Envelope::kAttack);
}

TEST(Envelope, RetriggeredFlagReportsTheLastBlock) {
    Rig rig;
    rig.useTrigger();
    rig.start(0.0001f, 0.1f, 1.0f, 0.5f);   // attack of 4.4 samples
    rig.run(Rig::kBlock);
    EXPECT_EQ(rig.env.getRetriggered(), 1);   // began in attack
    rig.run(Rig::kBlock);
    EXPECT_EQ(rig.env.getRetriggered(), 0);   // decay all along
    rig.trigger[20] = 1.0f;
    rig.run(Rig::kBlock);
    EXPECT_EQ(rig.env.getRetriggered(), 1);   // trigger sample in the block
}

TEST(Envelope, CloseFallsWithItsOwnFixedSpeed) {
    for (double rate : moduletest::kRates) {
        RateScope scope(rate);
        Rig rig;
        rig.start(0.0001f, 0.01f, 30.0f, 1.0f);
        rig.runUntilDecay();
        rig.env.Close();
        const std::vector<float> y = rig.run(288);
        // (1 - 0.008)^287 is about a tenth, whatever the rate or release time.
        EXPECT_NEAR(y[286], 0.1, 0.005) << rate;
    }
}

TEST(Envelope, ResetDropsToZeroInRelease) {
    Rig rig;
    rig.start(0.001f, 0.1f, 1.0f, 0.7f);
    rig.run(4410);
    EXPECT_GT(rig.env.GetValue(), 0.5f);
    rig.env.Reset();
    EXPECT_EQ(rig.env.GetValue(), 0.0f);
    EXPECT_EQ(rig.env.getState(), Envelope::kRelease);
    const std::vector<float> y = rig.run(4);
    for (float v : y) EXPECT_NEAR(v, 0.0f, 2e-5f);
}

TEST(Envelope, NoteCommandsFromAnotherThreadWhileRendering) {
    Rig rig;
    rig.start(0.001f, 0.05f, 0.05f, 0.5f);
    std::thread ui([&] {
        for (int i = 0; i < 2000; ++i) {
            switch (i % 4) {
            case 0: rig.env.Retrig(); break;
            case 1: rig.env.Release(); break;
            case 2: rig.env.Close(); break;
            default: rig.env.Reset(); break;
            }
        }
    });
    for (int b = 0; b < 4000; ++b) {
        const std::vector<float> y = rig.run(Rig::kBlock);
        for (float v : y) ASSERT_TRUE(v >= -1e-4f && v <= 1.0001f) << v;
    }
    ui.join();
}

// Envelopes run as a group step sample by sample in turn; each must give,
// bit for bit, what it gives run alone in the group's order: every state,
// gates, triggers, accents and level inputs from seeded patterns, notes
// started, released, closed and reset between blocks, and envelopes whose
// level input is another one's output, earlier or later in the group; in
// a group of six and in a pair (a voice's two envelopes, which step in
// locals of their own).
TEST(Envelope, AGroupGivesEveryEnvelopeItsOwnOutputBitForBit) {
    constexpr long kBlock = 96;
    for (int count : {6, 2}) {
        std::mt19937 rng(4242);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        auto pattern = [&](std::vector<float>& b, float onProbability, bool levels) {
            for (float& x : b) x = unit(rng) < onProbability ? (levels ? unit(rng) * 2.0f : 1.0f) : 0.0f;
        };
        Envelope alone[6], grouped[6];
        std::vector<float> outAlone(count * kBlock), outGrouped(count * kBlock);
        std::vector<float> gate(kBlock), trigger(kBlock), accent(kBlock), level(kBlock);
        Envelope* group[6];
        for (int e = 0; e < count; ++e) group[e] = &grouped[e];
        for (int block = 0; block < 60; ++block) {
            pattern(gate, 0.97f, false);
            pattern(trigger, 0.01f, false);
            pattern(accent, 0.5f, false);
            pattern(level, 0.9f, true);
            for (int e = 0; e < count; ++e) {
                for (auto* set : {&alone, &grouped}) {
                    Envelope& env = (*set)[e];
                    std::vector<float>& out = set == &alone ? outAlone : outGrouped;
                    env.setAttack(0.0005f + 0.002f * static_cast<float>(e));
                    env.setDecay(0.001f + 0.003f * static_cast<float>(block % 5));
                    env.setRelease(0.002f * static_cast<float>(e + 1));
                    env.setAccentDecay(0.0007f);
                    env.setSustain(0.2f * static_cast<float>(e % 4));
                    env.setOutput(Envelope::kOutEnvelope, out.data() + e * kBlock);
                    env.setInput(Envelope::kInGate, e % 3 == 0 ? gate.data() : nullptr);
                    env.setInput(Envelope::kInTrigger, e % 2 == 0 ? trigger.data() : nullptr);
                    env.setInput(Envelope::kInAccent, e == 1 ? accent.data() : nullptr);
                    // Envelope 2 reads envelope 4's output, envelope 5 reads envelope 3's;
                    // in the pair, envelope 1 reads envelope 0's.
                    float* levelIn = e == 2 ? out.data() + 4 * kBlock : (e == 5 ? out.data() + 3 * kBlock : nullptr);
                    if (count == 2 && e == 1) levelIn = out.data();
                    env.setInput(Envelope::kInLevel, e == 0 ? level.data() : levelIn);
                    switch ((block + e) % 11) {
                        case 0: env.Retrig(); break;
                        case 4: env.Release(); break;
                        case 7: if (block % 3 == 0) env.Close(); break;
                        case 9: if (block % 4 == 0) env.Reset(); break;
                        default: break;
                    }
                }
            }
            const long n = block % 7 == 3 ? 1 : kBlock - block % 5;
            for (int e = 0; e < count; ++e) alone[e].blockProcess(n);
            Envelope::blockProcessGroup(group, count, n);
            ASSERT_EQ(0, std::memcmp(outAlone.data(), outGrouped.data(), outAlone.size() * sizeof(float))) << "block " << block;
            for (int e = 0; e < count; ++e) {
                const float a = alone[e].GetValue(), g = grouped[e].GetValue();
                ASSERT_EQ(0, std::memcmp(&a, &g, sizeof a)) << "envelope " << e;
                ASSERT_EQ(alone[e].getState(), grouped[e].getState());
                ASSERT_EQ(alone[e].getRetriggered(), grouped[e].getRetriggered());
            }
        }
    }
    // An envelope without an output is skipped in a group as alone.
    Envelope idle;
    idle.Retrig();
    Envelope* one[1] = {&idle};
    Envelope::blockProcessGroup(one, 1, kBlock);
    EXPECT_EQ(idle.getRetriggered(), 0);
    EXPECT_EQ(idle.getState(), Envelope::kAttack);
}

// Envelopes with no input in decay, release or close step two to a
// register; the group falls back on stepping in turn while any of them is
// in its attack or has an input. Either way each envelope's output, level
// and state are those it has alone, bit for bit, for groups of every size.
TEST(Envelope, SteadyEnvelopesInAGroupMatchTheirOwnRunsBitForBit) {
    constexpr long kBlock = 80;
    for (int count : {1, 2, 3, 7, 16, 17}) {
        std::vector<Envelope> alone(static_cast<std::size_t>(count)), grouped(static_cast<std::size_t>(count));
        std::vector<float> outAlone(static_cast<std::size_t>(count) * kBlock), outGrouped(outAlone.size());
        std::vector<Envelope*> group;
        for (Envelope& e : grouped) group.push_back(&e);
        // Forty blocks with notes started, released and closed, then eighty
        // in which every envelope settles on its target.
        for (int block = 0; block < 120; ++block) {
            const bool events = block < 40;
            for (int e = 0; e < count; ++e) {
                for (int copy = 0; copy < 2 && events; ++copy) {
                    Envelope& env = copy == 0 ? alone[static_cast<std::size_t>(e)] : grouped[static_cast<std::size_t>(e)];
                    float* out = (copy == 0 ? outAlone : outGrouped).data() + e * kBlock;
                    env.setOutput(Envelope::kOutEnvelope, out);
                    env.setAttack(0.0002f * static_cast<float>(e + 1));
                    env.setDecay(0.003f + 0.001f * static_cast<float>(e % 5));
                    env.setRelease(0.004f + 0.002f * static_cast<float>(e % 3));
                    env.setSustain(0.1f * static_cast<float>(e % 8));
                    if (block == 0 || (block + e) % 13 == 0) env.Retrig();
                    if ((block + 2 * e) % 17 == 5) env.Release();
                    if ((block + e) % 19 == 11) env.Close();
                }
            }
            for (Envelope& env : alone) env.blockProcess(kBlock);
            Envelope::blockProcessGroup(group.data(), count, kBlock);
            ASSERT_EQ(0, std::memcmp(outAlone.data(), outGrouped.data(), outAlone.size() * sizeof(float)))
                << count << " envelopes, block " << block;
            for (int e = 0; e < count; ++e) {
                const float a = alone[static_cast<std::size_t>(e)].GetValue();
                const float g = grouped[static_cast<std::size_t>(e)].GetValue();
                ASSERT_EQ(0, std::memcmp(&a, &g, sizeof a));
                ASSERT_EQ(alone[static_cast<std::size_t>(e)].getState(), grouped[static_cast<std::size_t>(e)].getState());
            }
        }
    }
}

}  // namespace
