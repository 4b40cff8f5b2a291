/*
 * Tests the effect base class as a host sees it. Each test builds a TextEffect over recordingHost,
 * calls it through the AEffect record's function pointers and dispatcher, and checks both the
 * answers and what recordingHost logged. The fixture points the global hostLog at its own HostLog
 * for the length of a test, so the host callback, which gets no context of its own, can record
 * opcodes and hand back answers the test has set. TextEffect writes a 200-character text into
 * every buffer it gets, counts renders and parameter sets, and marks its setParameter in the
 * host's opcode log, so truncation and call order show in the results.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/vst/AEffEditor.h"
#include "platform/vst/AudioEffectX.h"

namespace {

// What the host saw of the effect's callbacks.
struct HostLog {
    std::vector<VstInt32> opcodes;
    VstInt32 automatedIndex = -1;
    float automatedValue = 0.0f;
    VstTimeInfo time{};
    // The host's answer to audioMasterProcessEvents; tests set it to 0 to see a refusal passed
    // through.
    VstIntPtr eventsAnswer = 1;
    VstInt32 windowWidth = 0;
    VstIntPtr windowHeight = 0;
};
// The callback is a plain function with no context, so it reaches the running test's log through
// this pointer; while it is null the host answers 0 to everything.
HostLog* hostLog = nullptr;

VstIntPtr recordingHost(AEffect*, VstInt32 opcode, VstInt32 index, VstIntPtr value, void*, float opt) {
    if (!hostLog) return 0;
    hostLog->opcodes.push_back(opcode);
    switch (opcode) {
        case audioMasterVersion: return kVstVersion;
        case audioMasterAutomate:
            hostLog->automatedIndex = index;
            hostLog->automatedValue = opt;
            return 1;
        // The effect gets a pointer into the log itself, so a tempo the test writes into log.time
        // is what the effect reads.
        case audioMasterGetTime: return reinterpret_cast<VstIntPtr>(&hostLog->time);
        case audioMasterProcessEvents: return hostLog->eventsAnswer;
        case audioMasterSizeWindow:
            // The width comes in as the index and the height as the value.
            hostLog->windowWidth = index;
            hostLog->windowHeight = value;
            return 1;
        default: return 0;
    }
}

// An effect whose texts are as long as a test wants.
class TextEffect : public AudioEffectX {
public:
    TextEffect(audioMasterCallback host, bool* destroyed = nullptr)
        : AudioEffectX(host, 1, 4), destroyed(destroyed) {}
    ~TextEffect() override {
        if (destroyed) *destroyed = true;
    }
    void processReplacing(float**, float** outputs, VstInt32 frames) override { ++renders; }
    void setParameter(VstInt32 index, float value) override {
        ++parameterSets;
        lastValue = value;
        // -100 is no host opcode, so its place in the list shows whether the value was set before
        // or after the host heard of the automation.
        if (hostLog) hostLog->opcodes.push_back(-100);  // marks the order against the host's automate
    }
    // Gives each index its own value: index 3 answers 0.75, which shows a valid index reaches the
    // effect.
    float getParameter(VstInt32 index) override { return 0.25f * index; }
    // The 200 characters are copied with no bound, so any limit seen in the host's buffer comes
    // from the base class.
    void getParameterName(VstInt32, char* text) override { std::strcpy(text, longText.c_str()); }
    void getParameterDisplay(VstInt32, char* text) override { std::strcpy(text, longText.c_str()); }
    void getParameterLabel(VstInt32, char* text) override { std::strcpy(text, longText.c_str()); }
    void getProgramName(char* text) override { std::strcpy(text, longText.c_str()); }
    void setProgramName(char* name) override { receivedName = name; }
    bool getEffectName(char* text) override { std::strcpy(text, longText.c_str()); return true; }
    bool getVendorString(char* text) override { std::strcpy(text, longText.c_str()); return true; }
    // Only the exact capability string answers 1.
    VstInt32 canDo(char* text) override { return std::strcmp(text, "receiveVstMidiEvent") == 0 ? 1 : -1; }
    // Hands over a pointer to the effect's own 40-byte array, not a copy.
    VstInt32 getChunk(void** data, bool) override {
        *data = chunk;
        return sizeof chunk;
    }

    // Longer than every host limit under test (the largest is 64), so each cut can be seen.
    std::string longText = std::string(200, 'n');
    std::string receivedName;
    // Null unless the test wants to learn that the effect was deleted.
    bool* destroyed;
    int renders = 0;
    int parameterSets = 0;
    float lastValue = 0.0f;
    char chunk[40] = {};
};

class FlagEditor : public AEffEditor {
public:
    explicit FlagEditor(bool* destroyed) : destroyed(destroyed) {}
    // Needs a non-null flag, which each test gives.
    ~FlagEditor() override { *destroyed = true; }
    bool* destroyed;
};

class PluginBase : public ::testing::Test {
protected:
    void SetUp() override { hostLog = &log; }
    void TearDown() override { hostLog = nullptr; }
    HostLog log;
};

TEST_F(PluginBase, TheRecordIsFilledForTheHost) {
    TextEffect effect(recordingHost);
    AEffect* e = effect.getAeffect();
    EXPECT_EQ(e->magic, kEffectMagic);
    EXPECT_EQ(e->object, &effect);
    EXPECT_EQ(e->numParams, 4);
    EXPECT_EQ(e->numPrograms, 1);
    EXPECT_NE(e->dispatcher, nullptr);
    EXPECT_NE(e->processReplacing, nullptr);
    EXPECT_NE(e->getParameter, nullptr);
    EXPECT_NE(e->setParameter, nullptr);
    // Asked through the dispatcher, the version answers 2400.
    EXPECT_EQ(e->dispatcher(e, effGetVstVersion, 0, 0, nullptr, 0.0f), 2400);
    effect.setUniqueID(vstFourCC('t', 'v', 'x', '4'));
    // The four characters are packed first byte highest: 't' 0x74, 'v' 0x76, 'x' 0x78, '4' 0x34.
    EXPECT_EQ(static_cast<uint32_t>(e->uniqueID), 0x74767834u);
}

TEST_F(PluginBase, ARecordWithoutEffectAnswersZero) {
    // A record with the magic but a null object; every entry point must answer 0 or do nothing
    // instead of reaching an effect.
    AEffect bare{};
    bare.magic = kEffectMagic;
    EXPECT_EQ(AudioEffect::dispatchEffectClass(&bare, effGetVstVersion, 0, 0, nullptr, 0.0f), 0);
    EXPECT_EQ(AudioEffect::dispatchEffectClass(nullptr, effClose, 0, 0, nullptr, 0.0f), 0);
    EXPECT_EQ(AudioEffect::getParameterClass(&bare, 0), 0.0f);
    AudioEffect::setParameterClass(&bare, 0, 1.0f);
    float left[4], right[4];
    float* out[2] = {left, right};
    AudioEffect::processReplacingClass(&bare, nullptr, out, 4);
}

TEST_F(PluginBase, OutOfRangeParameterIndexesAreAnsweredWithoutReachingTheEffect) {
    TextEffect effect(recordingHost);
    AEffect* e = effect.getAeffect();
    // -1 is below the range, 4 equals numParams and so is one past the last index, and 1000000 is
    // far out.
    for (VstInt32 index : {-1, 4, 1000000}) {
        EXPECT_EQ(e->getParameter(e, index), 0.0f);
        e->setParameter(e, index, 0.5f);
    }
    EXPECT_EQ(effect.parameterSets, 0);
    EXPECT_EQ(e->getParameter(e, 3), 0.75f);
    // The same bound holds for the automation query: 4 answers 0, 3 answers 1.
    EXPECT_EQ(e->dispatcher(e, effCanBeAutomated, 4, 0, nullptr, 0.0f), 0);
    EXPECT_EQ(e->dispatcher(e, effCanBeAutomated, 3, 0, nullptr, 0.0f), 1);
}

TEST_F(PluginBase, TextsReachingTheHostAreBounded) {
    TextEffect effect(recordingHost);
    AEffect* e = effect.getAeffect();
    struct Case {
        VstInt32 opcode;
        size_t limit;  // bytes including the terminator
    } cases[] = {{effGetParamName, 32}, {effGetParamDisplay, 32}, {effGetParamLabel, 32},
                 {effGetProgramName, 24}, {effGetEffectName, 32}, {effGetVendorString, 64}};
    for (const Case& c : cases) {
        char buffer[256];
        // Filling with '#' makes any byte written past the terminator visible.
        std::memset(buffer, '#', sizeof buffer);
        e->dispatcher(e, c.opcode, 0, 0, buffer, 0.0f);
        // For a 32-byte limit: 31 'n's, the terminator at buffer[31], and buffer[32] still '#'.
        EXPECT_EQ(std::strlen(buffer), c.limit - 1) << c.opcode;
        EXPECT_EQ(buffer[c.limit], '#') << c.opcode;  // nothing written past the limit
    }
}

TEST_F(PluginBase, ANullHostBufferIsAnsweredWithZero) {
    TextEffect effect(recordingHost);
    AEffect* e = effect.getAeffect();
    // Each opcode that takes a pointer must answer 0 on null rather than write through it.
    for (VstInt32 opcode : {effGetParamName, effGetParamDisplay, effGetParamLabel, effGetProgramName,
                            effSetProgramName, effGetEffectName, effGetVendorString, effGetProductString,
                            effCanDo, effGetChunk, effSetChunk, effProcessEvents, effGetOutputProperties,
                            effGetMidiKeyName, effGetProgramNameIndexed, effEditGetRect})
        EXPECT_EQ(e->dispatcher(e, opcode, 0, 0, nullptr, 0.0f), 0) << opcode;
}

TEST_F(PluginBase, AnOverLongProgramNameFromTheHostIsCut) {
    TextEffect effect(recordingHost);
    AEffect* e = effect.getAeffect();
    std::string name(5000, 'p');
    e->dispatcher(e, effSetProgramName, 0, 0, &name[0], 0.0f);
    // Of 5000 characters the effect receives at most kVstMaxProgNameLen - 1, room left for the
    // terminator.
    EXPECT_EQ(effect.receivedName.size(), size_t(kVstMaxProgNameLen - 1));
}

TEST_F(PluginBase, CapabilityQueriesCompareWholeStrings) {
    TextEffect effect(recordingHost);
    AEffect* e = effect.getAeffect();
    char yes[] = "receiveVstMidiEvent";
    // The trailing space makes a string that matches only as a prefix, which must answer -1.
    char longer[] = "receiveVstMidiEvent ";
    EXPECT_EQ(e->dispatcher(e, effCanDo, 0, 0, yes, 0.0f), 1);
    EXPECT_EQ(e->dispatcher(e, effCanDo, 0, 0, longer, 0.0f), -1);
    std::string huge(10000, 'r');
    EXPECT_EQ(e->dispatcher(e, effCanDo, 0, 0, &huge[0], 0.0f), -1);
}

TEST_F(PluginBase, AutomationSetsTheValueFirstThenTellsTheHost) {
    TextEffect effect(recordingHost);
    effect.setParameterAutomated(2, 0.7f);
    // Asserted first so that the indexing below never reaches before the start.
    ASSERT_GE(log.opcodes.size(), 2u);
    EXPECT_EQ(log.opcodes[log.opcodes.size() - 2], -100);
    EXPECT_EQ(log.opcodes.back(), audioMasterAutomate);
    EXPECT_EQ(log.automatedIndex, 2);
    EXPECT_FLOAT_EQ(log.automatedValue, 0.7f);
}

TEST_F(PluginBase, WithoutAHostEveryHostServiceAnswersNothing) {
    // A null host: the value is still set, host queries answer null, false or 1, and resume must
    // not crash.
    TextEffect effect(nullptr);
    effect.setParameterAutomated(1, 0.5f);
    EXPECT_EQ(effect.lastValue, 0.5f);
    EXPECT_EQ(effect.getTimeInfo(kVstTempoValid), nullptr);
    EXPECT_FALSE(effect.sendVstEventsToHost(nullptr));
    EXPECT_FALSE(effect.updateDisplay());
    EXPECT_FALSE(effect.sizeWindow(100, 100));
    EXPECT_EQ(effect.getMasterVersion(), 1);
    effect.resume();
}

TEST_F(PluginBase, HostServicesPassTheHostsAnswers) {
    TextEffect effect(recordingHost);
    // Set before the call, since the effect reads the log's own time record.
    log.time.tempo = 133.0;
    VstTimeInfo* time = effect.getTimeInfo(kVstTempoValid);
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->tempo, 133.0);
    VstEvents events{};
    EXPECT_TRUE(effect.sendVstEventsToHost(&events));
    // The boolean follows the host's answer, not just whether the call was made.
    log.eventsAnswer = 0;
    EXPECT_FALSE(effect.sendVstEventsToHost(&events));
    EXPECT_EQ(effect.getMasterVersion(), 2400);
    // Width and height come through as index and value, recorded by the host above.
    EXPECT_TRUE(effect.sizeWindow(1534, 737));
    EXPECT_EQ(log.windowWidth, 1534);
    EXPECT_EQ(log.windowHeight, 737);
}

TEST_F(PluginBase, ResumeAsksForMidiWhenTheEffectTakesIt) {
    TextEffect effect(recordingHost);
    // Cleared so the count covers resume alone and not what the constructor asked.
    log.opcodes.clear();
    effect.resume();  // canDo receiveVstMidiEvent answers 1
    EXPECT_EQ(std::count(log.opcodes.begin(), log.opcodes.end(), audioMasterWantMidi), 1);
}

TEST_F(PluginBase, TheEditorFlagFollowsTheEditorAndTheBaseDeletesIt) {
    bool effectGone = false, editorGone = false;
    // Made with new because effClose deletes the effect; both flags then show that the base also
    // deleted the editor it was given.
    auto* effect = new TextEffect(recordingHost, &effectGone);
    AEffect* e = effect->getAeffect();
    effect->setEditor(new FlagEditor(&editorGone));
    EXPECT_TRUE(e->flags & effFlagsHasEditor);
    EXPECT_EQ(e->dispatcher(e, effClose, 0, 0, nullptr, 0.0f), 1);
    EXPECT_TRUE(effectGone);
    EXPECT_TRUE(editorGone);
}

TEST_F(PluginBase, NoEditorClearsTheFlag) {
    TextEffect effect(recordingHost);
    effect.setEditor(nullptr);
    EXPECT_FALSE(effect.getAeffect()->flags & effFlagsHasEditor);
    // A non-null marker, so the check below shows the dispatcher wrote nullptr into it.
    ERect* rect = reinterpret_cast<ERect*>(1);
    AEffect* e = effect.getAeffect();
    EXPECT_EQ(e->dispatcher(e, effEditGetRect, 0, 0, &rect, 0.0f), 0);
    EXPECT_EQ(rect, nullptr);
    EXPECT_EQ(e->dispatcher(e, effEditOpen, 0, 0, nullptr, 0.0f), 0);
}

TEST_F(PluginBase, ImpossibleRatesAndBlockSizesAreIgnored) {
    TextEffect effect(recordingHost);
    AEffect* e = effect.getAeffect();
    // 48000 is taken; the 0 and the negative rate after it must leave it in place.
    e->dispatcher(e, effSetSampleRate, 0, 0, nullptr, 48000.0f);
    e->dispatcher(e, effSetSampleRate, 0, 0, nullptr, 0.0f);
    e->dispatcher(e, effSetSampleRate, 0, 0, nullptr, -1.0f);
    EXPECT_EQ(effect.getSampleRate(), 48000.0f);
    // The block size comes in as the value; 0 and -5 must leave 256 in place.
    e->dispatcher(e, effSetBlockSize, 0, 256, nullptr, 0.0f);
    e->dispatcher(e, effSetBlockSize, 0, 0, nullptr, 0.0f);
    e->dispatcher(e, effSetBlockSize, 0, -5, nullptr, 0.0f);
    EXPECT_EQ(effect.getBlockSize(), 256);
}

TEST_F(PluginBase, RenderCallsWithoutOutputsOrFramesAreSkipped) {
    TextEffect effect(recordingHost);
    AEffect* e = effect.getAeffect();
    float left[8] = {}, right[8] = {};
    float* out[2] = {left, right};
    // Null outputs, zero frames and negative frames each stop before the effect; only the last
    // call renders.
    e->processReplacing(e, nullptr, nullptr, 8);
    e->processReplacing(e, nullptr, out, 0);
    e->processReplacing(e, nullptr, out, -3);
    EXPECT_EQ(effect.renders, 0);
    e->processReplacing(e, nullptr, out, 8);
    EXPECT_EQ(effect.renders, 1);
}

TEST_F(PluginBase, TheChunkIsHandedOverWithItsSize) {
    TextEffect effect(recordingHost);
    AEffect* e = effect.getAeffect();
    void* data = nullptr;
    EXPECT_EQ(e->dispatcher(e, effGetChunk, 0, 0, &data, 0.0f), 40);
    EXPECT_EQ(data, effect.chunk);
    char bytes[4] = {};
    // A negative size is refused with 0.
    EXPECT_EQ(e->dispatcher(e, effSetChunk, 0, -1, bytes, 0.0f), 0);
}

}  // namespace
