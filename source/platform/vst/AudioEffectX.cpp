/*
 * Extends the base dispatcher with the protocol-2.4 opcodes and passes every other opcode on to
 * AudioEffect::dispatcher. Text for the host is first written into a zeroed 256-byte scratch, then
 * copied bounded into the host's buffer with a capacity chosen per opcode. Host services go
 * through callHost, while the reports (display, IO, edits, window size) use callHostUnlessClosed
 * so they go nowhere once the host has closed the instance.
 */
#include "platform/vst/AudioEffectX.h"

#include <cstdio>
#include <cstring>

#include "platform/vst/AEffEditor.h"
#include "platform/vst/HostText.h"

namespace {

constexpr int kScratchSize = 256;

// Host strings are C strings of unknown length; a bounded copy is what the
// plug-in gets to compare.
char* boundedHostText(void* ptr, char (&copy)[kScratchSize]) {
    hosttext::copyBounded(copy, sizeof copy, static_cast<const char*>(ptr));
    return copy;
}

}  // namespace

AudioEffectX::AudioEffectX(audioMasterCallback audioMaster, VstInt32 numPrograms,
                           VstInt32 numParams)
    : AudioEffect(audioMaster, numPrograms, numParams) {}

void AudioEffectX::resume() {
    // A writable array rather than a literal, because canDo takes a non-const char*.
    char midi[] = "receiveVstMidiEvent";
    // MIDI is requested when the synth flag is set or canDo answers 1; an answer of -1 or 0 from a
    // non-synth requests nothing.
    if ((cEffect.flags & effFlagsIsSynth) || canDo(midi) == 1) callHost(audioMasterWantMidi, 0, 1);
}

VstTimeInfo* AudioEffectX::getTimeInfo(VstInt32 filter) {
    // The host returns the record's address as an integer; without a host callHost answers 0, so
    // this yields null.
    return reinterpret_cast<VstTimeInfo*>(callHost(audioMasterGetTime, 0, filter));
}

bool AudioEffectX::sendVstEventsToHost(VstEvents* events) {
    // Only an answer of exactly 1 counts as accepted.
    return callHost(audioMasterProcessEvents, 0, 0, events) == 1;
}

bool AudioEffectX::updateDisplay() { return callHostUnlessClosed(audioMasterUpdateDisplay) != 0; }

bool AudioEffectX::ioChanged() { return callHostUnlessClosed(audioMasterIOChanged) != 0; }

bool AudioEffectX::beginEdit(VstInt32 index) {
    return callHostUnlessClosed(audioMasterBeginEdit, index) != 0;
}

bool AudioEffectX::endEdit(VstInt32 index) { return callHostUnlessClosed(audioMasterEndEdit, index) != 0; }

bool AudioEffectX::sizeWindow(VstInt32 width, VstInt32 height) {
    // A host may ask for the editor's rectangle as it answers.
    if (editor) editorCalls.sizeSettled(*editor);
    return callHostUnlessClosed(audioMasterSizeWindow, width, height) != 0;
}

VstInt32 AudioEffectX::canHostDo(char* text) {
    return callHost(audioMasterCanDo, 0, 0, text) != 0 ? 1 : 0;
}

VstIntPtr AudioEffectX::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                   float opt) {
    // Zeroed so a getter that writes nothing still hands the host an empty string.
    char scratch[kScratchSize] = {};
    switch (opcode) {
        case effProcessEvents:
            return ptr ? processEvents(static_cast<VstEvents*>(ptr)) : 0;
        case effCanBeAutomated:
            // Every index in range is automatable: with numParams 4, index 3 gives 1 and index 4
            // gives 0.
            return index >= 0 && index < numParams ? 1 : 0;
        case effGetProgramNameIndexed: {
            if (!ptr) return 0;
            // value carries the category and index the program; the host's buffer is left
            // untouched when the getter fails.
            bool ok = getProgramNameIndexed(static_cast<VstInt32>(value), index, scratch);
            if (ok) hosttext::copyBounded(static_cast<char*>(ptr), kVstMaxProgNameLen, scratch);
            return ok ? 1 : 0;
        }
        case effGetInputProperties:
            return ptr && getInputProperties(index, static_cast<VstPinProperties*>(ptr)) ? 1 : 0;
        case effGetOutputProperties:
            return ptr && getOutputProperties(index, static_cast<VstPinProperties*>(ptr)) ? 1 : 0;
        case effGetPlugCategory:
            return getPlugCategory();
        case effGetEffectName:
        case effGetVendorString:
        case effGetProductString: {
            if (!ptr) return 0;
            bool ok = opcode == effGetEffectName     ? getEffectName(scratch)
                      : opcode == effGetVendorString ? getVendorString(scratch)
                                                     : getProductString(scratch);
            if (!ok) return 0;
            // Chosen by the same opcode as the getter above, so each string gets its own field's
            // limit.
            int capacity = opcode == effGetEffectName     ? kVstMaxEffectNameLen
                           : opcode == effGetVendorString ? kVstMaxVendorStrLen
                                                          : kVstMaxProductStrLen;
            hosttext::copyBounded(static_cast<char*>(ptr), static_cast<size_t>(capacity), scratch);
            return 1;
        }
        case effGetVendorVersion:
            return getVendorVersion();
        case effVendorSpecific:
            return vendorSpecific(index, value, ptr, opt);
        case effCanDo:
            // canDo compares a copy that is at most the scratch size, never the host's string
            // itself.
            return ptr ? canDo(boundedHostText(ptr, scratch)) : 0;
        case effGetTailSize:
            return getTailSize();
        case effGetVstVersion:
            return getVstVersion();
        case effEditKeyDown:
        case effEditKeyUp: {
            if (!editor) return 0;
            // index carries the character, while value and opt are each narrowed to a byte for the
            // virtual key and modifier.
            VstKeyCode key{index, static_cast<unsigned char>(value), static_cast<unsigned char>(opt)};
            return editorCalls.key(*editor, key, opcode == effEditKeyDown) ? 1 : 0;
        }
        case effSetEditKnobMode:
            // The knob mode goes straight to the editor without passing the gate.
            return editor && editor->setKnobMode(static_cast<VstInt32>(value)) ? 1 : 0;
        case effHasMidiProgramsChanged:
            return hasMidiProgramsChanged(index);
        case effGetMidiKeyName:
            return ptr && getMidiKeyName(index, static_cast<MidiKeyName*>(ptr)) ? 1 : 0;
        case effBeginSetProgram:
            return beginSetProgram() ? 1 : 0;
        case effEndSetProgram:
            return endSetProgram() ? 1 : 0;
        case effStartProcess:
            return startProcess();
        case effStopProcess:
            return stopProcess();
        default:
            return AudioEffect::dispatcher(opcode, index, value, ptr, opt);
    }
}
