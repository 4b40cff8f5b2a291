/*
 * Tests IOModule's port slots, its generic port names and its sample rate. The sample rate is
 * stored process-wide together with its reciprocal, and a module can override it. Ports are plain
 * buffer pointers kept per slot. The counts give one past the highest slot ever attached, and
 * slots out of range are ignored. setSampleRate changes static state that every module without its
 * own rate reads, so the rate tests run under a fixture that puts 44100 back afterwards.
 */
#include "tarvon2/dsp/base/IOModule.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace {

class RateGuard : public ::testing::Test {
protected:
    // Restoring 44100 after each test keeps the process-wide rate from leaking into later tests,
    // such as DefaultsTo44100.
    void TearDown() override { IOModule::setSampleRate(44100.0f); }
};

TEST(IOModule, FreshModuleHasNoPortsAttached) {
    IOModule m;
    EXPECT_EQ(m.getInputCount(), 0);
    EXPECT_EQ(m.getOutputCount(), 0);
    for (int i = 0; i < IOModule::kMaxPorts; ++i) {
        EXPECT_EQ(m.getInput(i), nullptr);
        EXPECT_EQ(m.getOutput(i), nullptr);
    }
    // The base blockProcess must return without touching any buffer, even with no ports attached.
    m.blockProcess(64);   // the base does nothing, unwired or not
}

TEST(IOModule, CountsFollowTheHighestSlotEverAttached) {
    IOModule m;
    float buf[4] = {};
    m.setInput(3, buf);
    // Attaching slot 3 makes the count 3 + 1 = 4. Attaching a lower slot or detaching slot 3 does
    // not lower it.
    EXPECT_EQ(m.getInputCount(), 4);
    m.setInput(1, buf);
    EXPECT_EQ(m.getInputCount(), 4);
    m.setInput(3, nullptr);
    EXPECT_EQ(m.getInputCount(), 4);
    EXPECT_EQ(m.getInput(3), nullptr);
    EXPECT_EQ(m.getInput(1), buf);

    m.setOutput(15, buf);
    EXPECT_EQ(m.getOutputCount(), 16);
    EXPECT_EQ(m.getOutput(15), buf);
}

TEST(IOModule, SlotsOutsideTheRangeAreIgnored) {
    IOModule m;
    float buf[1] = {};
    // Slot 15 is accepted for outputs, so 16 lies past the last slot, and -1 lies below the first.
    m.setInput(16, buf);
    m.setInput(-1, buf);
    m.setOutput(99, buf);
    EXPECT_EQ(m.getInputCount(), 0);
    EXPECT_EQ(m.getOutputCount(), 0);
    EXPECT_EQ(m.getInput(16), nullptr);
    EXPECT_EQ(m.getOutput(-1), nullptr);
}

TEST(IOModule, GenericPortNames) {
    IOModule m;
    // "Generic output" has 14 characters, so with its terminator it fills all 15 bytes.
    char text[15];
    m.getInputName(7, text);
    EXPECT_STREQ(text, "Generic input");
    m.getOutputName(0, text);
    EXPECT_STREQ(text, "Generic output");
}

using IOModuleRate = RateGuard;

TEST_F(IOModuleRate, DefaultsTo44100) {
    EXPECT_DOUBLE_EQ(IOModule::processSampleRate(), 44100.0);
    EXPECT_DOUBLE_EQ(IOModule::processSampleRateInverse(), 1.0 / 44100.0);
}

TEST_F(IOModuleRate, SetRateStoresRateAndReciprocal) {
    for (float rate : {44100.0f, 48000.0f, 96000.0f, 22050.0f, 8000.0f}) {
        IOModule::setSampleRate(rate);
        EXPECT_DOUBLE_EQ(IOModule::processSampleRate(), static_cast<double>(rate));
        EXPECT_DOUBLE_EQ(IOModule::processSampleRateInverse(), 1.0 / static_cast<double>(rate));
        // smp_frq is read with load(), and it holds the same rate as processSampleRate.
        EXPECT_DOUBLE_EQ(IOModule::smp_frq.load(), static_cast<double>(rate));
    }
}

TEST_F(IOModuleRate, NonsenseRateKeepsThePreviousOne) {
    IOModule::setSampleRate(48000.0f);
    // 8000 is accepted in the test above, while 7999 and 2.0e7 are refused. Each refused value
    // leaves 48000 in place.
    for (float bad : {0.0f, -44100.0f, std::numeric_limits<float>::quiet_NaN(),
                      std::numeric_limits<float>::infinity(), 1.0f, 500.0f, 999.9f, 7999.0f, 2.0e7f}) {
        IOModule::setSampleRate(bad);
        EXPECT_DOUBLE_EQ(IOModule::processSampleRate(), 48000.0);
    }
}

// A module its owner handed a rate runs at that rate, whatever the
// process-wide one becomes; one without follows the process-wide rate.
TEST_F(IOModuleRate, AModuleRunsAtTheRateItsOwnerHandedIt) {
    IOModule handed, plain;
    IOModule::setSampleRate(48000.0f);
    EXPECT_DOUBLE_EQ(handed.sampleRate(), 48000.0);
    // A rate handed to a module wins over the process-wide one, and its reciprocal follows it.
    handed.setModuleSampleRate(96000.0);
    IOModule::setSampleRate(22050.0f);
    EXPECT_DOUBLE_EQ(handed.sampleRate(), 96000.0);
    EXPECT_DOUBLE_EQ(handed.sampleRateInverse(), 1.0 / 96000.0);
    EXPECT_DOUBLE_EQ(plain.sampleRate(), 22050.0);
    EXPECT_DOUBLE_EQ(plain.sampleRateInverse(), 1.0 / 22050.0);
    for (double bad : {0.0, 500.0, -48000.0, std::numeric_limits<double>::quiet_NaN()}) {
        // Refused module rates, such as 0, 500, negatives and NaN, keep the 96000 handed before.
        handed.setModuleSampleRate(bad);
        EXPECT_DOUBLE_EQ(handed.sampleRate(), 96000.0) << bad;
    }
}

}  // namespace
