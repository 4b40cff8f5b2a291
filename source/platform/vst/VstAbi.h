/*
 * A host calls the entry declared below with its audioMasterCallback and gets back an AEffect.
 * From then on it drives the instance through that record's function pointers, sending
 * AEffectOpcodes through dispatcher, while the plug-in calls back through the callback with
 * AudioMasterOpcodes. Events, timing, pin and key-name records travel by pointer in the ptr
 * argument of those calls. String answers go into fixed buffers sized by VstStringLengths. The
 * layout checks at the end run only when building for x86_64; on other targets nothing pins these
 * records.
 */
#pragma once
// The records, opcodes and constants through which a VST 2.4 host and a
// plug-in talk, declared here from the public binary interface (x86_64
// Linux, default alignment). Hosts read these records directly, so every
// size and offset they touch is pinned by a static_assert below.

#include <cstddef>
#include <cstdint>

using VstInt16 = int16_t;
using VstInt32 = int32_t;
using VstIntPtr = intptr_t;

// Declared ahead because each callback type below takes an AEffect*, while AEffect holds fields of
// those types; the host's callback and the dispatcher share one signature, and the opcode alone
// decides what index, value, ptr and opt carry and what the returned VstIntPtr means.
struct AEffect;

using audioMasterCallback = VstIntPtr (*)(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                          VstIntPtr value, void* ptr, float opt);
using AEffectDispatcherProc = VstIntPtr (*)(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                            VstIntPtr value, void* ptr, float opt);
using AEffectProcessProc = void (*)(AEffect* effect, float** inputs, float** outputs,
                                    VstInt32 sampleFrames);
using AEffectProcessDoubleProc = void (*)(AEffect* effect, double** inputs, double** outputs,
                                          VstInt32 sampleFrames);
using AEffectSetParameterProc = void (*)(AEffect* effect, VstInt32 index, float parameter);
using AEffectGetParameterProc = float (*)(AEffect* effect, VstInt32 index);

// Four characters packed into one 32-bit value, the first in the most significant byte.
constexpr VstInt32 vstFourCC(char a, char b, char c, char d) {
    // Each char goes through unsigned char first so that a byte above 0x7F does not sign-extend:
    // for the last character, a char of value -1 would otherwise promote to 0xFFFFFFFF and
    // overwrite the three bytes above it.
    return static_cast<VstInt32>((static_cast<uint32_t>(static_cast<unsigned char>(a)) << 24) |
                                 (static_cast<uint32_t>(static_cast<unsigned char>(b)) << 16) |
                                 (static_cast<uint32_t>(static_cast<unsigned char>(c)) << 8) |
                                 static_cast<uint32_t>(static_cast<unsigned char>(d)));
}

// 'V', 's', 't', 'P' are 0x56, 0x73, 0x74, 0x50, so the value is 0x56737450, which the host
// compares with magic.
constexpr VstInt32 kEffectMagic = vstFourCC('V', 's', 't', 'P');
// Version 2.4 written as major times 1000 plus minor times 100.
constexpr VstInt32 kVstVersion = 2400;

// The effect record the host holds for every instance.
struct AEffect {
    VstInt32 magic;
    // Takes every AEffectOpcodes request; it sits at offset 8 because 4 bytes of padding follow
    // the 32-bit magic to align the pointer.
    AEffectDispatcherProc dispatcher;
    AEffectProcessProc process;  // accumulating; unused by 2.4 hosts
    AEffectSetParameterProc setParameter;
    AEffectGetParameterProc getParameter;
    // Parameter indices passed to setParameter, getParameter and the parameter opcodes run from 0
    // to numParams - 1, and program indices from 0 to numPrograms - 1.
    VstInt32 numPrograms;
    VstInt32 numParams;
    VstInt32 numInputs;
    VstInt32 numOutputs;
    // Bits of VstAEffectFlags.
    VstInt32 flags;
    VstIntPtr resvd1;
    VstIntPtr resvd2;
    VstInt32 initialDelay;
    VstInt32 realQualities;
    VstInt32 offQualities;
    float ioRatio;
    void* object;  // the plug-in's own object
    void* user;    // the host's
    VstInt32 uniqueID;
    VstInt32 version;
    AEffectProcessProc processReplacing;
    AEffectProcessDoubleProc processDoubleReplacing;
    // Reserved bytes that bring the record to its fixed size of 192.
    char future[56];
};

// Bits OR-ed into AEffect::flags: an instrument with an editor that processes in place sets 1 | 16
// | 256 = 273.
enum VstAEffectFlags : VstInt32 {
    effFlagsHasEditor = 1 << 0,
    effFlagsCanReplacing = 1 << 4,
    effFlagsProgramChunks = 1 << 5,
    effFlagsIsSynth = 1 << 8,
    effFlagsNoSoundInStop = 1 << 9,
    effFlagsCanDoubleReplacing = 1 << 12,
};

// Host to plug-in.
enum AEffectOpcodes : VstInt32 {
    // Each value is the number the host sends; the gaps are opcodes not named here, and
    // renumbering any entry breaks every host.
    effOpen = 0,
    effClose = 1,
    effSetProgram = 2,
    effGetProgram = 3,
    effSetProgramName = 4,
    effGetProgramName = 5,
    effGetParamLabel = 6,
    effGetParamDisplay = 7,
    effGetParamName = 8,
    effSetSampleRate = 10,
    effSetBlockSize = 11,
    effMainsChanged = 12,
    // ptr points to an ERect* that the plug-in sets to a rectangle of its own; the host may read
    // through it later, so that rectangle must stay valid.
    effEditGetRect = 13,
    // ptr carries the host's parent window; on X11 it is the window id, which AEffGUIEditor::open
    // casts back to an integer.
    effEditOpen = 14,
    effEditClose = 15,
    effEditIdle = 19,
    effIdentify = 22,
    effGetChunk = 23,
    effSetChunk = 24,
    effProcessEvents = 25,
    effCanBeAutomated = 26,
    effString2Parameter = 27,
    effGetProgramNameIndexed = 29,
    effGetInputProperties = 33,
    effGetOutputProperties = 34,
    effGetPlugCategory = 35,
    effSetSpeakerArrangement = 42,
    effSetBypass = 44,
    effGetEffectName = 45,
    effGetVendorString = 47,
    effGetProductString = 48,
    effGetVendorVersion = 49,
    effVendorSpecific = 50,
    effCanDo = 51,
    effGetTailSize = 52,
    effGetParameterProperties = 56,
    effGetVstVersion = 58,
    effEditKeyDown = 59,
    effEditKeyUp = 60,
    effSetEditKnobMode = 61,
    effGetMidiProgramName = 62,
    effGetCurrentMidiProgram = 63,
    effGetMidiProgramCategory = 64,
    effHasMidiProgramsChanged = 65,
    effGetMidiKeyName = 66,
    effBeginSetProgram = 67,
    effEndSetProgram = 68,
    effGetSpeakerArrangement = 69,
    effStartProcess = 71,
    effStopProcess = 72,
    effSetProcessPrecision = 77,
    effGetNumMidiInputChannels = 78,
    effGetNumMidiOutputChannels = 79,
};

// Plug-in to host.
enum AudioMasterOpcodes : VstInt32 {
    // Values passed as the opcode of audioMasterCallback, fixed by the protocol like those above.
    audioMasterAutomate = 0,
    audioMasterVersion = 1,
    audioMasterCurrentId = 2,
    audioMasterIdle = 3,
    audioMasterWantMidi = 6,
    audioMasterGetTime = 7,
    audioMasterProcessEvents = 8,
    audioMasterIOChanged = 13,
    // index carries the new width and value the new height.
    audioMasterSizeWindow = 15,
    audioMasterGetSampleRate = 16,
    audioMasterGetBlockSize = 17,
    audioMasterGetCurrentProcessLevel = 23,
    audioMasterGetVendorString = 32,
    audioMasterGetProductString = 33,
    audioMasterGetVendorVersion = 34,
    audioMasterCanDo = 37,
    audioMasterUpdateDisplay = 42,
    // BeginEdit and EndEdit bracket the audioMasterAutomate calls of one gesture on the parameter
    // named by index.
    audioMasterBeginEdit = 43,
    audioMasterEndEdit = 44,
};

// Buffer sizes of the protocol's strings, terminator included.
enum VstStringLengths : int {
    // A buffer of kVstMaxProgNameLen holds 23 characters plus the terminator, so
    // hosttext::copyBounded with size 24 copies at most 23.
    kVstMaxProgNameLen = 24,
    kVstMaxParamStrLen = 8,
    kVstMaxVendorStrLen = 64,
    kVstMaxProductStrLen = 64,
    kVstMaxEffectNameLen = 32,
    kVstMaxNameLen = 64,
    kVstMaxLabelLen = 64,
    kVstMaxShortLabelLen = 8,
};

// Parameter names, labels and display texts: the protocol's own limit of 8 is
// far below what any host provides and shorter than our texts; the common Linux
// hosts give at least this many bytes, and we never write more.
constexpr int kParameterTextSize = 32;

enum VstPlugCategory : VstInt32 {
    kPlugCategUnknown = 0,
    kPlugCategEffect = 1,
    kPlugCategSynth = 2,
};

// The type field of a VstEvent: kVstMidiType events have the VstMidiEvent layout, and a
// kVstSysExType event is not a VstMidiEvent.
enum VstEventTypes : VstInt32 {
    kVstMidiType = 1,
    kVstSysExType = 6,
};

// The common head of every event, 16 bytes of fields then 16 of data, 32 in all; a reader checks
// type before reading an event as a specific kind.
struct VstEvent {
    VstInt32 type;
    VstInt32 byteSize;
    VstInt32 deltaFrames;
    VstInt32 flags;
    char data[16];
};

// events is declared with two entries only to fix the record's size at 32; for larger counts the
// pointers go on past it in the host's block.
struct VstEvents {
    VstInt32 numEvents;
    VstIntPtr reserved;
    VstEvent* events[2];  // numEvents entries follow in the host's allocation
};

// Begins with VstEvent's four fields at the same offsets, so a VstEvent* whose type is
// kVstMidiType can be read through this record; both are 32 bytes.
struct VstMidiEvent {
    VstInt32 type;
    VstInt32 byteSize;
    VstInt32 deltaFrames;
    VstInt32 flags;
    VstInt32 noteLength;
    VstInt32 noteOffset;
    // A status byte and up to two data bytes; the fourth byte is unused.
    char midiData[4];
    char detune;
    char noteOffVelocity;
    char reserved1;
    char reserved2;
};

// The low bits describe the transport, and the Valid bits say which fields of VstTimeInfo hold
// values: a playing transport with tempo and position known reads 2 | 512 | 1024 = 1538.
enum VstTimeInfoFlags : VstInt32 {
    kVstTransportChanged = 1,
    kVstTransportPlaying = 1 << 1,
    kVstTransportCycleActive = 1 << 2,
    kVstTransportRecording = 1 << 3,
    kVstNanosValid = 1 << 8,
    kVstPpqPosValid = 1 << 9,
    kVstTempoValid = 1 << 10,
    kVstBarsValid = 1 << 11,
    kVstCyclePosValid = 1 << 12,
    kVstTimeSigValid = 1 << 13,
    kVstSmpteValid = 1 << 14,
    kVstClockValid = 1 << 15,
};

// Eight doubles fill bytes 0 to 63, so timeSigNumerator starts at 64 and the six 32-bit fields end
// at 88.
struct VstTimeInfo {
    double samplePos;
    double sampleRate;
    double nanoSeconds;
    double ppqPos;
    double tempo;
    double barStartPos;
    double cycleStartPos;
    double cycleEndPos;
    VstInt32 timeSigNumerator;
    VstInt32 timeSigDenominator;
    VstInt32 smpteOffset;
    VstInt32 smpteFrameRate;
    VstInt32 samplesToNextClock;
    VstInt32 flags;
};

enum VstPinPropertiesFlags : VstInt32 {
    kVstPinIsActive = 1,
    kVstPinIsStereo = 1 << 1,
    kVstPinUseSpeaker = 1 << 2,
};

// 64 label bytes, two 32-bit fields at 64 and 68, the short label at 72 and 48 reserved bytes: 128
// in all.
struct VstPinProperties {
    char label[kVstMaxLabelLen];
    VstInt32 flags;
    VstInt32 arrangementType;
    char shortLabel[kVstMaxShortLabelLen];
    char future[48];
};

struct MidiKeyName {
    VstInt32 thisProgramIndex;
    VstInt32 thisKeyNumber;
    char keyName[kVstMaxNameLen];
    VstInt32 reserved;
    VstInt32 flags;
};

// Edges, not origin and size: width is right - left and height bottom - top, so a 400 by 300
// editor at the origin is {0, 0, 300, 400}; the 16-bit fields cap each edge at 32767.
struct ERect {
    VstInt16 top;
    VstInt16 left;
    VstInt16 bottom;
    VstInt16 right;
};

// The entry every host looks up by name.
extern "C" {
using VstPluginMainProc = AEffect* (*)(audioMasterCallback host);
}

#if defined(__x86_64__)
// The offsets below assume pointers of 8 bytes.
static_assert(sizeof(void*) == 8, "x86_64 pointers");
static_assert(offsetof(AEffect, magic) == 0, "AEffect layout");
static_assert(offsetof(AEffect, dispatcher) == 8, "AEffect layout");
static_assert(offsetof(AEffect, process) == 16, "AEffect layout");
static_assert(offsetof(AEffect, setParameter) == 24, "AEffect layout");
static_assert(offsetof(AEffect, getParameter) == 32, "AEffect layout");
static_assert(offsetof(AEffect, numPrograms) == 40, "AEffect layout");
static_assert(offsetof(AEffect, numParams) == 44, "AEffect layout");
static_assert(offsetof(AEffect, numInputs) == 48, "AEffect layout");
static_assert(offsetof(AEffect, numOutputs) == 52, "AEffect layout");
static_assert(offsetof(AEffect, flags) == 56, "AEffect layout");
// flags ends at 60 and the pointer-sized resvd1 is aligned to 8, so 4 padding bytes come before
// it.
static_assert(offsetof(AEffect, resvd1) == 64, "AEffect layout");
static_assert(offsetof(AEffect, resvd2) == 72, "AEffect layout");
static_assert(offsetof(AEffect, initialDelay) == 80, "AEffect layout");
static_assert(offsetof(AEffect, realQualities) == 84, "AEffect layout");
static_assert(offsetof(AEffect, offQualities) == 88, "AEffect layout");
// The 4-byte float ends exactly at 96, so object needs no padding.
static_assert(offsetof(AEffect, ioRatio) == 92, "AEffect layout");
static_assert(offsetof(AEffect, object) == 96, "AEffect layout");
static_assert(offsetof(AEffect, user) == 104, "AEffect layout");
static_assert(offsetof(AEffect, uniqueID) == 112, "AEffect layout");
static_assert(offsetof(AEffect, version) == 116, "AEffect layout");
static_assert(offsetof(AEffect, processReplacing) == 120, "AEffect layout");
static_assert(offsetof(AEffect, processDoubleReplacing) == 128, "AEffect layout");
static_assert(offsetof(AEffect, future) == 136, "AEffect layout");
// future's 56 bytes end at 136 + 56 = 192.
static_assert(sizeof(AEffect) == 192, "AEffect size");

static_assert(sizeof(VstEvent) == 32, "VstEvent size");
static_assert(offsetof(VstEvents, numEvents) == 0, "VstEvents layout");
// 4 padding bytes follow numEvents so that the pointer-sized reserved lands on 8.
static_assert(offsetof(VstEvents, reserved) == 8, "VstEvents layout");
static_assert(offsetof(VstEvents, events) == 16, "VstEvents layout");
static_assert(sizeof(VstEvents) == 32, "VstEvents size");

static_assert(offsetof(VstMidiEvent, deltaFrames) == 8, "VstMidiEvent layout");
static_assert(offsetof(VstMidiEvent, flags) == 12, "VstMidiEvent layout");
static_assert(offsetof(VstMidiEvent, noteLength) == 16, "VstMidiEvent layout");
static_assert(offsetof(VstMidiEvent, noteOffset) == 20, "VstMidiEvent layout");
static_assert(offsetof(VstMidiEvent, midiData) == 24, "VstMidiEvent layout");
static_assert(offsetof(VstMidiEvent, detune) == 28, "VstMidiEvent layout");
static_assert(offsetof(VstMidiEvent, noteOffVelocity) == 29, "VstMidiEvent layout");
static_assert(sizeof(VstMidiEvent) == 32, "VstMidiEvent size");

static_assert(offsetof(VstTimeInfo, sampleRate) == 8, "VstTimeInfo layout");
static_assert(offsetof(VstTimeInfo, ppqPos) == 24, "VstTimeInfo layout");
static_assert(offsetof(VstTimeInfo, tempo) == 32, "VstTimeInfo layout");
static_assert(offsetof(VstTimeInfo, barStartPos) == 40, "VstTimeInfo layout");
static_assert(offsetof(VstTimeInfo, timeSigNumerator) == 64, "VstTimeInfo layout");
static_assert(offsetof(VstTimeInfo, samplesToNextClock) == 80, "VstTimeInfo layout");
static_assert(offsetof(VstTimeInfo, flags) == 84, "VstTimeInfo layout");
static_assert(sizeof(VstTimeInfo) == 88, "VstTimeInfo size");

static_assert(offsetof(VstPinProperties, flags) == 64, "VstPinProperties layout");
static_assert(offsetof(VstPinProperties, arrangementType) == 68, "VstPinProperties layout");
static_assert(offsetof(VstPinProperties, shortLabel) == 72, "VstPinProperties layout");
static_assert(sizeof(VstPinProperties) == 128, "VstPinProperties size");

static_assert(offsetof(MidiKeyName, keyName) == 8, "MidiKeyName layout");
static_assert(offsetof(MidiKeyName, reserved) == 72, "MidiKeyName layout");
// Two 32-bit fields, 64 name bytes and two more 32-bit fields: 8 + 64 + 8 = 80.
static_assert(sizeof(MidiKeyName) == 80, "MidiKeyName size");

// Four 16-bit edges with no padding.
static_assert(sizeof(ERect) == 8, "ERect size");
#endif
