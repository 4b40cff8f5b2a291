/*
 * Names the indices of the three lists and declares their definition tables. Each table is sized
 * by its count constant, so entry i describes the index named i. In each enum the last name plus
 * one equals the count: kInverter2Mode is 72, kSockChannelPressure is 41 and
 * kStatePatternWriteProtect is 11.
 */
#pragma once
// The fixed lists the engine registers at construction: 73 parameters,
// 42 sockets and 12 states. Their order is the numbering used by the host,
// the patch file, the host chunk, the cords, the render loop, the controller
// map and the editor.

#include "tarvon2/registry/ParameterDisplay.h"

namespace tarvon {

constexpr int kNumParameters = 73;
constexpr int kNumSockets = 42;
constexpr int kNumStates = 12;

// The explicit values every ten names only restate where counting already is. A name inserted
// before one of them without renumbering would take the same index as that pinned name.
enum ParameterIndex : int {
    kMasterTuning = 0, kFilterCutoff, kFilterResonance, kEnvelopeMod, kVcfTracking,
    kAccentAmount, kVcoBoost, kVcoShaper, kMasterVolume, kTempo,
    // kReserved holds index 11, so the parameters after it keep their numbers.
    kVco2Mod = 10, kReserved, kVco1Waveform, kVco1PulseWidth, kVco1FilterMod,
    kVco1FineTune, kVco1Range, kVco2Waveform, kVco2PulseWidth, kVco2FreqMod,
    kVco2FineTune = 20, kVco2Range, kNgColor, kGlideTime, kGateTime,
    kVco1Level, kVco2Level, kNoiseLevel, kAuxLevel, kMgWave,
    kMgFrequency = 30, kMgAmount, kMgModulation, kMgVco1Dest, kMgVco2Dest,
    kMgVcfDest, kMgVcaDest, kMgPw1Dest, kRing1x2, kSync2to1,
    kAccentDecay = 40, kAccentVolume, kAccentExt, kAccentManual, kVcaAttack,
    kVcaDecay, kVcaSustain, kVcaRelease, kVcfAttack, kVcfDecay,
    kVcfSustain = 50, kVcfRelease, kDelayAmount, kDelayFeedback, kDelayLeft,
    kDelayRight, kVco1Shape, kVco2Shape, kMgRetrigger, kMgAudioOutput,
    kEnvFollowAttack = 60, kEnvFollowRelease, kOutputVariable1, kOutputBias, kOutputVariable2,
    kOutputLagTime, kMgBpmSync, kDelayBpmSync, kTriggerMode, kVegTriggerSource,
    kMegTriggerSource = 70, kInverter1Mode, kInverter2Mode,
};

// Outputs and inputs are mixed in this order. Whether a socket is an input or an output comes from
// its definition's kind, not from its position.
enum SocketIndex : int {
    kSockVco1CvInput = 0, kSockVco2CvInput, kSockVcoBalanceCv, kSockNoiseAuxBalanceCv,
    kSockMgCvOutput, kSockShaperCvInput, kSockAccentTrigger, kSockVcaEnvAmount,
    kSockVcfEnvAmount, kSockDelayTimeLeft, kSockDelayTimeRight, kSockSeqGateCvOut,
    kSockSeqNoteCvOut, kSockSeqAccentCvOut, kSockMidiNoteCv, kSockMidiVelocityCv,
    kSockMgFreqCv, kSockMgAmountCv, kSockVcaEnvCvOut, kSockVcfEnvCvOut,
    kSockEnvelopeFollower = 20, kSockAttenuator1Input, kSockAttenuator1Out1_8,
    kSockAttenuator1Out1_2, kSockAttenuator1Out3_4, kSockInverter1Input, kSockInverter1Output,
    kSockInverter2Input, kSockInverter2Output, kSockAttenuator2Input,
    kSockAttenuator2Out1_8 = 30, kSockAttenuator2Out1_2, kSockAttenuator2Out3_4,
    kSockAttenuator2LagOut, kSockVcfCvInput, kSockVcaCvInput, kSockVco1PwCv, kSockVco2PwCv,
    kSockNoiseCv, kSockModWheel, kSockAttenuator1Unipolar = 40, kSockChannelPressure,
};

// kStateRunStop is index 0, the states record that the effect test reads back from a saved chunk.
enum StateIndex : int {
    kStateRunStop = 0, kStateCurrentPattern, kStateRetrigger, kStateBendRange, kStateMidiMode,
    kStateNoteMode, kStateSyncMode, kStateFilterMode, kStateDelaySync, kStateAuxInput,
    kStatePatternLock, kStatePatternWriteProtect,
};

struct ParameterDefinition {
    int controlId;
    const char* name;
    DisplayKind display;
};

// kind uses the values that socket_row_t::Kind names and that addSocket takes.
struct SocketDefinition {
    const char* name;
    int kind;  // 1 input, 2 output
};

// Indexed by ParameterIndex, SocketIndex and StateIndex respectively. Changing an array's length
// without its count constant does not compile.
extern const ParameterDefinition kParameterDefinitions[kNumParameters];
extern const SocketDefinition kSocketDefinitions[kNumSockets];
extern const char* const kStateNames[kNumStates];

}  // namespace tarvon
