#pragma once
// The effect base: owns the record the host holds, turns the host's opcode
// calls into virtual operations, and records the descriptor fields. Every
// string written into a host buffer is bounded here, whatever the derived
// class writes into its own scratch text.
//
// A host may close the instance (effClose) from inside a callback, while
// one of its calls into the instance is still running (an idle of the
// editor that reports an automation, say). The instance is then closed and
// deleted as the last running call returns, and until then every call of
// the host's finds nothing to do and no callback reaches the host.

#include <atomic>

#include "platform/vst/EditorCallGate.h"
#include "platform/vst/VstAbi.h"

class AEffEditor;

class AudioEffect {
public:
    AudioEffect(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams);
    virtual ~AudioEffect();  // deletes the editor
    AudioEffect(const AudioEffect&) = delete;
    AudioEffect& operator=(const AudioEffect&) = delete;

    virtual VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                 float opt);

    virtual void open() {}
    // The editor's call now running is to close it as it unwinds (see
    // EditorCallGate): the editor reads this on the running thread.
    bool editorCloseNoted() const { return editorCalls.closeNoted(); }
    virtual void close() {}
    virtual void suspend() {}
    virtual void resume() {}
    virtual void setSampleRate(float rate) { sampleRate.store(rate, std::memory_order_relaxed); }
    virtual void setBlockSize(VstInt32 size) { blockSize.store(size, std::memory_order_relaxed); }

    virtual void process(float** inputs, float** outputs, VstInt32 sampleFrames) {}
    virtual void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) = 0;
    virtual void processDoubleReplacing(double** inputs, double** outputs, VstInt32 sampleFrames) {}

    virtual void setParameter(VstInt32 index, float value) {}
    virtual float getParameter(VstInt32 index) { return 0.0f; }
    // Sets the value through the effect's own slot, then reports it to the host.
    virtual void setParameterAutomated(VstInt32 index, float value);

    virtual VstInt32 getProgram() { return curProgram; }
    virtual void setProgram(VstInt32 program) { curProgram = program; }
    virtual void setProgramName(char* name) {}
    virtual void getProgramName(char* name) { *name = 0; }
    virtual void getParameterLabel(VstInt32 index, char* label) { *label = 0; }
    virtual void getParameterDisplay(VstInt32 index, char* text) { *text = 0; }
    virtual void getParameterName(VstInt32 index, char* text) { *text = 0; }

    // Chunk: the size of the data and where it lies; 0 when there is none.
    virtual VstInt32 getChunk(void** data, bool isPreset = false) { return 0; }
    virtual VstInt32 setChunk(void* data, VstInt32 byteSize, bool isPreset = false) { return 0; }

    // Descriptor fields of the host's record.
    virtual void setUniqueID(VstInt32 id) { cEffect.uniqueID = id; }
    virtual void setNumInputs(VstInt32 inputs) { cEffect.numInputs = inputs; }
    virtual void setNumOutputs(VstInt32 outputs) { cEffect.numOutputs = outputs; }
    virtual void canProcessReplacing(bool state = true) { setFlag(effFlagsCanReplacing, state); }
    virtual void programsAreChunks(bool state = true) { setFlag(effFlagsProgramChunks, state); }
    virtual void setInitialDelay(VstInt32 delay) { cEffect.initialDelay = delay; }

    // Records the editor (owned from here on) and the has-editor flag.
    virtual void setEditor(AEffEditor* newEditor);
    virtual AEffEditor* getEditor() { return editor; }

    virtual float getSampleRate() { return sampleRate.load(std::memory_order_relaxed); }
    virtual VstInt32 getBlockSize() { return blockSize.load(std::memory_order_relaxed); }
    virtual AEffect* getAeffect() { return &cEffect; }
    virtual VstInt32 getMasterVersion();
    virtual VstInt32 getCurrentUniqueId();
    virtual void masterIdle();

    // The host callback, or 0 when the effect was built without one.
    VstIntPtr callHost(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                       void* ptr = nullptr, float opt = 0.0f);
    audioMasterCallback getHostCallback() const { return audioMaster; }

    // Host-facing trampolines stored in the record.
    static VstIntPtr dispatchEffectClass(AEffect* e, VstInt32 opcode, VstInt32 index,
                                         VstIntPtr value, void* ptr, float opt);
    static float getParameterClass(AEffect* e, VstInt32 index);
    static void setParameterClass(AEffect* e, VstInt32 index, float value);
    static void processClass(AEffect* e, float** inputs, float** outputs, VstInt32 sampleFrames);
    static void processReplacingClass(AEffect* e, float** inputs, float** outputs,
                                      VstInt32 sampleFrames);
    static void processDoubleReplacingClass(AEffect* e, double** inputs, double** outputs,
                                            VstInt32 sampleFrames);

protected:
    void setFlag(VstInt32 flag, bool state);
    // The host callback, unless the host has closed the instance: the
    // editor's reports (automation, edits, display, size) go nowhere then.
    VstIntPtr callHostUnlessClosed(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                                   void* ptr = nullptr, float opt = 0.0f);

    // A seam for tests, null otherwise: called as each host call has left
    // the count, before its thread learns whether the call ends the
    // instance; it is handed the context and must not touch the instance,
    // which another thread may be deleting.
    using CallLeftHook = void (*)(void* context);
    CallLeftHook callLeft = nullptr;
    void* callLeftContext = nullptr;

    audioMasterCallback audioMaster;
    AEffEditor* editor;
    // Set by a host thread, read by the render call on the audio thread.
    std::atomic<float> sampleRate;
    std::atomic<VstInt32> blockSize;
    VstInt32 numPrograms;
    VstInt32 numParams;
    VstInt32 curProgram;
    AEffect cEffect;
    // The host's editor calls pass here on their way to the editor.
    EditorCallGate editorCalls;

private:
    // The host's effClose: closes and deletes the instance now, or marks it
    // for the last running call to close.
    static VstIntPtr closeFromHost(AudioEffect* effect);

    using CallsAndClosing = unsigned int;
    static constexpr CallsAndClosing kClosingMark = 1u << 31;
    bool isClosing() const { return (callsAndClosing.load(std::memory_order_acquire) & kClosingMark) != 0; }

    // The host's calls running now (the audio thread's events apart) in the
    // low bits, and the mark that the host has closed the instance: one
    // word, so that which call ends the instance is decided once.
    std::atomic<CallsAndClosing> callsAndClosing{0};
};
