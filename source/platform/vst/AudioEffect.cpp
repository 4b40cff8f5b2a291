#include "platform/vst/AudioEffect.h"

#include <cstdio>
#include <cstring>

#include "platform/vst/AEffEditor.h"
#include "platform/vst/HostText.h"

namespace {

// Derived classes write their texts into this scratch buffer, which is
// larger than any text they make; the host's buffer then gets at most
// `capacity` bytes, terminator included.
constexpr int kScratchSize = 256;

struct ScratchText {
    char text[kScratchSize] = {};
};

void copyToHost(void* ptr, const ScratchText& scratch, int capacity) {
    hosttext::copyBounded(static_cast<char*>(ptr), static_cast<size_t>(capacity), scratch.text);
}

AudioEffect* effectOf(AEffect* e) {
    return e ? static_cast<AudioEffect*>(e->object) : nullptr;
}

}  // namespace

AudioEffect::AudioEffect(audioMasterCallback audioMaster, VstInt32 numPrograms,
                         VstInt32 numParams)
    : audioMaster(audioMaster),
      editor(nullptr),
      sampleRate(44100.0f),
      blockSize(1024),
      numPrograms(numPrograms),
      numParams(numParams),
      curProgram(0) {
    std::memset(&cEffect, 0, sizeof(cEffect));
    cEffect.magic = kEffectMagic;
    cEffect.dispatcher = dispatchEffectClass;
    cEffect.process = processClass;
    cEffect.setParameter = setParameterClass;
    cEffect.getParameter = getParameterClass;
    cEffect.numPrograms = numPrograms;
    cEffect.numParams = numParams;
    cEffect.numInputs = 1;
    cEffect.numOutputs = 2;
    cEffect.ioRatio = 1.0f;
    cEffect.object = this;
    cEffect.version = 1;
    cEffect.processReplacing = processReplacingClass;
    cEffect.processDoubleReplacing = processDoubleReplacingClass;
}

AudioEffect::~AudioEffect() {
    delete editor;
    editor = nullptr;
}

void AudioEffect::setFlag(VstInt32 flag, bool state) {
    if (state)
        cEffect.flags |= flag;
    else
        cEffect.flags &= ~flag;
}

void AudioEffect::setEditor(AEffEditor* newEditor) {
    editor = newEditor;
    setFlag(effFlagsHasEditor, newEditor != nullptr);
}

VstIntPtr AudioEffect::callHost(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                float opt) {
    return audioMaster ? audioMaster(&cEffect, opcode, index, value, ptr, opt) : 0;
}

VstInt32 AudioEffect::getMasterVersion() {
    VstInt32 version = static_cast<VstInt32>(callHost(audioMasterVersion));
    return version == 0 ? 1 : version;  // a host that answers nothing speaks protocol 1
}

VstInt32 AudioEffect::getCurrentUniqueId() {
    return static_cast<VstInt32>(callHost(audioMasterCurrentId));
}

void AudioEffect::masterIdle() { callHost(audioMasterIdle); }

VstIntPtr AudioEffect::callHostUnlessClosed(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                            float opt) {
    return isClosing() ? 0 : callHost(opcode, index, value, ptr, opt);
}

void AudioEffect::setParameterAutomated(VstInt32 index, float value) {
    setParameter(index, value);
    callHostUnlessClosed(audioMasterAutomate, index, 0, nullptr, value);
}

VstIntPtr AudioEffect::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                  float opt) {
    ScratchText scratch;
    switch (opcode) {
        case effOpen:
            open();
            return 0;
        case effClose:
            close();
            return 1;
        case effSetProgram:
            setProgram(static_cast<VstInt32>(value));
            return 0;
        case effGetProgram:
            return getProgram();
        case effSetProgramName:
            if (!ptr) return 0;
            hosttext::copyBounded(scratch.text, kVstMaxProgNameLen, static_cast<const char*>(ptr));
            setProgramName(scratch.text);
            return 0;
        case effGetProgramName:
            if (!ptr) return 0;
            getProgramName(scratch.text);
            copyToHost(ptr, scratch, kVstMaxProgNameLen);
            return 0;
        case effGetParamLabel:
            if (!ptr) return 0;
            getParameterLabel(index, scratch.text);
            copyToHost(ptr, scratch, kParameterTextSize);
            return 0;
        case effGetParamDisplay:
            if (!ptr) return 0;
            getParameterDisplay(index, scratch.text);
            copyToHost(ptr, scratch, kParameterTextSize);
            return 0;
        case effGetParamName:
            if (!ptr) return 0;
            getParameterName(index, scratch.text);
            copyToHost(ptr, scratch, kParameterTextSize);
            return 0;
        case effSetSampleRate:
            if (opt > 0.0f) setSampleRate(opt);  // a rate of zero or below would poison every module
            return 0;
        case effSetBlockSize:
            if (value > 0 && value <= (1 << 20)) setBlockSize(static_cast<VstInt32>(value));
            return 0;
        case effMainsChanged:
            if (value == 0)
                suspend();
            else
                resume();
            return 0;
        case effEditGetRect: {
            if (!ptr) return 0;
            // A copy published whole, never the editor's own rectangle (see
            // EditorCallGate); the host's record is not const, the copy is
            // not written through it.
            const ERect* shown = editor ? editorCalls.rect(*editor) : nullptr;
            *static_cast<ERect**>(ptr) = const_cast<ERect*>(shown);
            return shown ? 1 : 0;
        }
        case effEditOpen:
            return editor && editorCalls.open(*editor, ptr) ? 1 : 0;
        case effEditClose:
            if (editor) editorCalls.close(*editor);
            return 0;
        case effEditIdle:
            if (editor) editorCalls.idle(*editor);
            return 0;
        case effIdentify:
            return vstFourCC('N', 'v', 'E', 'f');
        case effGetChunk:
            if (!ptr) return 0;
            return getChunk(static_cast<void**>(ptr), index != 0);
        case effSetChunk:
            if (!ptr || value <= 0 || value > 0x7fffffff) return 0;
            return setChunk(ptr, static_cast<VstInt32>(value), index != 0);
        default:
            return 0;
    }
}

VstIntPtr AudioEffect::dispatchEffectClass(AEffect* e, VstInt32 opcode, VstInt32 index,
                                           VstIntPtr value, void* ptr, float opt) {
    AudioEffect* effect = effectOf(e);
    if (!effect) return 0;
    // The audio thread's events pass straight on: they are neither counted
    // nor held back (a host never closes an instance it is processing).
    if (opcode == effProcessEvents) return effect->dispatcher(opcode, index, value, ptr, opt);

    effect->callsAndClosing.fetch_add(1, std::memory_order_acq_rel);
    VstIntPtr result = 0;
    if (opcode == effClose)
        result = closeFromHost(effect);
    else if (!effect->isClosing())
        result = effect->dispatcher(opcode, index, value, ptr, opt);
    const CallLeftHook hook = effect->callLeft;
    void* const hookContext = effect->callLeftContext;
    // The count and the mark change and are read in one step: the one call
    // that leaves the count at zero with the mark set ends the instance, and
    // a call that leaves it otherwise reads nothing of the instance again
    // (the instance may be gone the moment the count has dropped).
    const CallsAndClosing left = effect->callsAndClosing.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (hook) hook(hookContext);
    if (left == kClosingMark) {
        // Nothing of the instance is on the stack any more. Nothing after
        // this touches it.
        effect->dispatcher(effClose, 0, 0, nullptr, 0.0f);
        delete effect;
    }
    return result;
}

VstIntPtr AudioEffect::closeFromHost(AudioEffect* effect) {
    if (effect->callsAndClosing.fetch_or(kClosingMark, std::memory_order_acq_rel) & kClosingMark) return 1;   // closed already
    // An editor inside one of its calls closes as that call unwinds, on
    // that call's thread, and takes no more input meanwhile.
    effect->editorCalls.markClosing();
    return 1;
}

float AudioEffect::getParameterClass(AEffect* e, VstInt32 index) {
    AudioEffect* effect = effectOf(e);
    if (!effect || index < 0 || index >= effect->numParams) return 0.0f;
    return effect->getParameter(index);
}

void AudioEffect::setParameterClass(AEffect* e, VstInt32 index, float value) {
    AudioEffect* effect = effectOf(e);
    if (!effect || index < 0 || index >= effect->numParams) return;
    effect->setParameter(index, value);
}

void AudioEffect::processClass(AEffect* e, float** inputs, float** outputs,
                               VstInt32 sampleFrames) {
    AudioEffect* effect = effectOf(e);
    if (!effect || !outputs || sampleFrames <= 0) return;
    effect->process(inputs, outputs, sampleFrames);
}

void AudioEffect::processReplacingClass(AEffect* e, float** inputs, float** outputs,
                                        VstInt32 sampleFrames) {
    AudioEffect* effect = effectOf(e);
    if (!effect || !outputs || sampleFrames <= 0) return;
    effect->processReplacing(inputs, outputs, sampleFrames);
}

void AudioEffect::processDoubleReplacingClass(AEffect* e, double** inputs, double** outputs,
                                              VstInt32 sampleFrames) {
    AudioEffect* effect = effectOf(e);
    if (!effect || !outputs || sampleFrames <= 0) return;
    effect->processDoubleReplacing(inputs, outputs, sampleFrames);
}
