// The plug-in file as a careless or hostile host drives it: a missing
// callback, a host that answers nothing, indexes out of range and strings
// longer than any field. Each gets a defined answer.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "E2eSupport.h"
#include "platform/vst/VstAbi.h"

namespace {

// Answers zero to every opcode, the version query included.
VstIntPtr silentHost(AEffect*, VstInt32, VstInt32, VstIntPtr, void*, float) { return 0; }

// Answers only the version query, with kVstVersion; open() passes this host.
VstIntPtr versionHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? kVstVersion : 0;
}

class PluginFile : public ::testing::Test {
protected:
    void SetUp() override {
        // Points TARVON_DATA_DIR, with a trailing slash, at this test's own temporary folder
        // before the library is loaded; TearDown unsets it again.
        setenv("TARVON_DATA_DIR", (data.path().string() + "/").c_str(), 1);
        library = dlopen(e2e::pluginPath("Tarvon2.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
        entry = reinterpret_cast<VstPluginMainProc>(dlsym(library, "VSTPluginMain"));
        ASSERT_NE(entry, nullptr);
    }
    void TearDown() override {
        // Only the instance kept in effect is closed here, so a test that opens another instance
        // must close it itself.
        if (effect) effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
        if (library) dlclose(library);
        unsetenv("TARVON_DATA_DIR");
    }
    AEffect* open() {
        effect = entry(versionHost);
        return effect;
    }
    // Fills the buffer with '#' and ends it with a terminator, so a plug-in that writes nothing
    // yields 511 '#' characters; an empty result therefore proves a terminator was written at the
    // front.
    std::string text(VstInt32 opcode, VstInt32 index) {
        char buffer[512];
        std::memset(buffer, '#', sizeof buffer);
        buffer[sizeof buffer - 1] = 0;
        effect->dispatcher(effect, opcode, index, 0, buffer, 0.0f);
        return buffer;
    }

    testsupport::TempDir data;
    void* library = nullptr;
    VstPluginMainProc entry = nullptr;
    AEffect* effect = nullptr;
};

TEST_F(PluginFile, OnlyTheEntryIsExported) {
    EXPECT_EQ(dlsym(library, "createEffectInstance"), nullptr);
    EXPECT_EQ(dlsym(library, "noteFreqTab"), nullptr);
}

// Both a null callback and a host that answers no version must make the entry return null.
TEST_F(PluginFile, NoCallbackOrASilentHostGetsNoEffect) {
    EXPECT_EQ(entry(nullptr), nullptr);
    EXPECT_EQ(entry(silentHost), nullptr);
}

TEST_F(PluginFile, EachEntryCallIsANewInstance) {
    AEffect* first = open();
    ASSERT_NE(first, nullptr);
    AEffect* second = entry(versionHost);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(second->magic, kEffectMagic);
    second->dispatcher(second, effClose, 0, 0, nullptr, 0.0f);
}

TEST_F(PluginFile, IndexesOutOfRangeGetDefinedAnswers) {
    ASSERT_NE(open(), nullptr);
    // 73 is one past the last of the 73 parameters, and the lowest int is spelled -2147483647 - 1
    // because 2147483648 does not fit in an int.
    for (VstInt32 index : {-1, 73, 1000, -2147483647 - 1, 2147483647}) {
        EXPECT_EQ(text(effGetParamName, index), "") << index;
        EXPECT_EQ(text(effGetParamDisplay, index), "N/A") << index;
        EXPECT_EQ(text(effGetParamLabel, index), " ") << index;
        EXPECT_EQ(effect->getParameter(effect, index), 0.0f) << index;
        // An out-of-range index with a value far outside 0..1 must be ignored without a crash.
        effect->setParameter(effect, index, 123.0f);
        EXPECT_EQ(effect->dispatcher(effect, effGetOutputProperties, index, 0, nullptr, 0.0f), 0);
        VstPinProperties pin{};
        EXPECT_EQ(effect->dispatcher(effect, effGetOutputProperties, index, 0, &pin, 0.0f), 0);
        EXPECT_EQ(effect->dispatcher(effect, effGetProgramNameIndexed, index, 0, &pin, 0.0f), 0);
        // The program number travels in the value argument; with one program, the current one must
        // stay 0 whatever is asked.
        effect->dispatcher(effect, effSetProgram, 0, index, nullptr, 0.0f);
        EXPECT_EQ(effect->dispatcher(effect, effGetProgram, 0, 0, nullptr, 0.0f), 0);
    }
    EXPECT_EQ(effect->dispatcher(effect, 9999, 0, 0, nullptr, 0.0f), 0);  // unknown opcode
    EXPECT_EQ(effect->dispatcher(effect, -5, 0, 0, nullptr, 0.0f), 0);
}

TEST_F(PluginFile, TextsStayWithinTheirFields) {
    ASSERT_NE(open(), nullptr);
    // Odd parameters get 1e30 and even ones -1e30, so display texts are tried at both extremes.
    for (VstInt32 i = 0; i < effect->numParams; ++i)
        for (VstInt32 opcode : {effGetParamName, effGetParamDisplay, effGetParamLabel}) {
            // an extreme value must still give a short display text
            effect->setParameter(effect, i, i % 2 ? 1e30f : -1e30f);
            EXPECT_LT(text(opcode, i).size(), 32u) << opcode << " " << i;
        }
    EXPECT_LT(text(effGetProgramName, 0).size(), 24u);
    EXPECT_LT(text(effGetEffectName, 0).size(), 32u);
}

TEST_F(PluginFile, OverLongHostStringsAreHarmless) {
    ASSERT_NE(open(), nullptr);
    // A 100000-character name must not overrun the plug-in; the last check shows that what is kept
    // is under 24 characters.
    std::string huge(100000, 'x');
    effect->dispatcher(effect, effSetProgramName, 0, 0, &huge[0], 0.0f);
    EXPECT_EQ(effect->dispatcher(effect, effCanDo, 0, 0, &huge[0], 0.0f), -1);
    // A known capability followed by 5000 spaces must not match by its prefix.
    std::string nearly = std::string("receiveVstEvents") + std::string(5000, ' ');
    EXPECT_EQ(effect->dispatcher(effect, effCanDo, 0, 0, &nearly[0], 0.0f), -1);
    EXPECT_LT(text(effGetProgramName, 0).size(), 24u);
}

TEST_F(PluginFile, NullBuffersAndBadSizesAreRefused) {
    ASSERT_NE(open(), nullptr);
    // Each of these opcodes must answer 0 when handed a null pointer.
    for (VstInt32 opcode : {effGetParamName, effGetParamDisplay, effGetEffectName, effGetVendorString,
                            effGetProductString, effCanDo, effGetChunk, effProcessEvents, effGetMidiKeyName})
        EXPECT_EQ(effect->dispatcher(effect, opcode, 0, 0, nullptr, 0.0f), 0) << opcode;
    char bytes[8] = {};
    // Chunk sizes of -1 and 0 are refused with 0, even with a real buffer.
    EXPECT_EQ(effect->dispatcher(effect, effSetChunk, 0, -1, bytes, 0.0f), 0);
    EXPECT_EQ(effect->dispatcher(effect, effSetChunk, 0, 0, bytes, 0.0f), 0);
    float left[16] = {}, right[16] = {};
    float* out[2] = {left, right};
    // Null buffers and a negative frame count are checked only for not crashing.
    effect->processReplacing(effect, nullptr, nullptr, 16);
    effect->processReplacing(effect, nullptr, out, -16);
}

TEST_F(PluginFile, AnEventListWithHolesIsSurvived) {
    ASSERT_NE(open(), nullptr);
    effect->dispatcher(effect, effSetSampleRate, 0, 0, nullptr, 44100.0f);
    effect->dispatcher(effect, effSetBlockSize, 0, 64, nullptr, 0.0f);
    effect->dispatcher(effect, effMainsChanged, 0, 1, nullptr, 0.0f);
    VstMidiEvent note{};
    note.type = kVstMidiType;
    note.byteSize = sizeof note;
    note.deltaFrames = 1000000;  // far past the block
    note.midiData[0] = static_cast<char>(0x90);
    note.midiData[1] = 36;
    note.midiData[2] = 100;
    // Shaped like the event-list header but with three slots: the middle one is null, and the
    // other two are the same note, whose offset lies far past the 64-frame block.
    struct {
        VstInt32 numEvents;
        VstIntPtr reserved;
        VstEvent* events[3];
    } list{3, 0, {reinterpret_cast<VstEvent*>(&note), nullptr, reinterpret_cast<VstEvent*>(&note)}};
    effect->dispatcher(effect, effProcessEvents, 0, 0, &list, 0.0f);
    float left[64], right[64];
    float* out[2] = {left, right};
    effect->processReplacing(effect, nullptr, out, 64);
    // x == x fails only for NaN, so every left sample must be a number.
    for (float x : left) EXPECT_TRUE(x == x);
}

}  // namespace
