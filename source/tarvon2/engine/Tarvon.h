#pragma once
// The engine: one object per plug-in instance, the hub that the host, the
// render loop, the MIDI handling, the patch storage and the editor call.
//
// The bodies are spread over topic files of this folder:
//   Tarvon.cpp            construction, destruction, the plug-in surface
//   TarvonParameters.cpp  registries, parameter values and texts
//   TarvonAccessors.cpp   states, names, settings, flags, tempo
//   TarvonSynthesis.cpp   synthesis objects and render buffers
//   TarvonRender.cpp      render calls, queued events, the block splitter
//   TarvonBlock.cpp       block_process, step by step (voices: render/VoiceStages)
//   TarvonCords.cpp       patch cords
//   TarvonMidi.cpp        MIDI input and output, panic
//   TarvonPatchIO.cpp     patch files and the host chunk
//   TarvonConfig.cpp      Config.ini, MidiCC.ini, tuning
//   TarvonStartup.cpp     Initialize
//   TarvonSwitchBoard.cpp step-programming keys
// What the render loop runs on, the same in both forms, is the render core
// in render/, a library of its own: a voice's stages (VoiceStages), the
// block's constants, the render buffers and their lanes, the event
// splitter, the render gate and the render shortcuts (RenderShortcuts).
//
// Threads: the host's audio thread renders and handles events; the editor
// and the host's other threads call setters at the same time. Single values
// shared between them are relaxed atomics; the current patch is replaced as
// a whole by a pointer swap (patch loading keeps the loading flag raised),
// and the old one is freed once neither a block nor an engine call that may
// have read it is still running. The pointers the "patch parts" getters hand
// out are not covered: they are for the thread that loads patches (the
// editor's) and for the render loop, and stay valid until the next load.

#include <atomic>
#include <cstdint>
#include <mutex>

#include "mycommon/tuning/SCL.h"
#include "platform/vst/AudioEffectX.h"
#include "tarvon2/config/ControllerMap.h"
#include "tarvon2/config/TarvonSettings.h"
#include "tarvon2/dsp/base/TIntegrator.h"
#include "tarvon2/engine/EngineTables.h"
#include "tarvon2/engine/PatchReaders.h"
#include "tarvon2/engine/TarvonIdentity.h"
#include "tarvon2/engine/render/BlockConstants.h"
#include "tarvon2/engine/render/EventSplitter.h"
#include "tarvon2/engine/render/RenderBuffers.h"
#include "tarvon2/engine/render/RenderGate.h"
#include "tarvon2/engine/render/RenderShortcuts.h"
#include "tarvon2/midi/MidiInputState.h"
#include "tarvon2/midi/NoteRequestQueue.h"
#include "tarvon2/patch/TarvonRouting.h"
#include "tarvon2/registry/ParameterTable.h"
#include "tarvon2/registry/SocketTable.h"
#include "tarvon2/registry/StateTable.h"
#include "tarvon2/registry/TarvonRegistry.h"

template <typename T>
class BufferManager;
class DelayLine;
class EnvelopeFollower;
class FlangerUnit;
class ParameterSmoother;
class PhaserUnit;
class SCL;
class Sequencer;
class TarvonChunk;
class TarvonEditorHooks;
class TarvonPatch;
class TarvonPattern;
class Voice;
struct TarvonPatchInfo;
namespace render {
struct VoiceBlock;
}

class Tarvon : public AudioEffectX {
public:
    static constexpr int kNumPrograms = 1;
    static constexpr int kNumParams = tarvon::kNumParameters;
    static constexpr int kNumVoices = 32;
    static constexpr int kNumSequencers = 2;
    static constexpr int kPathSize = 1024;
    static constexpr int kNameSize = 256;
    static constexpr int kNumKeys = 128;
    static constexpr int kNumPatterns = 128;
    // The loudest sample handed to the host (+60 dBFS): far above any
    // patch's peak (a few units; 32 voices into the delay at full feedback
    // take seconds to reach a few hundred), far below what a runaway state
    // gives. A louder block is treated like a non-finite one.
    static constexpr float kOutputCeiling = 1000.0f;

    explicit Tarvon(audioMasterCallback audioMaster,
                    const TarvonIdentity& identity = TarvonIdentity::build());
    ~Tarvon() override;

    // ---- plug-in surface -------------------------------------------------
    void suspend() override;
    void resume() override;
    void setSampleRate(float rate) override;
    void setBlockSize(VstInt32 size) override;
    void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) override;
    void setParameter(VstInt32 index, float value) override;
    float getParameter(VstInt32 index) override;
    VstInt32 getProgram() override;
    void setProgram(VstInt32 program) override;
    void setProgramName(char* name) override;
    void getProgramName(char* name) override;
    void getParameterLabel(VstInt32 index, char* label) override;
    void getParameterDisplay(VstInt32 index, char* text) override;
    void getParameterName(VstInt32 index, char* text) override;
    VstInt32 getChunk(void** data, bool isPreset = false) override;
    VstInt32 setChunk(void* data, VstInt32 byteSize, bool isPreset = false) override;
    bool getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text) override;
    bool getOutputProperties(VstInt32 index, VstPinProperties* properties) override;
    VstInt32 processEvents(VstEvents* events) override;
    bool getEffectName(char* name) override;
    bool getVendorString(char* text) override;
    bool getProductString(char* text) override;
    VstInt32 getVendorVersion() override;
    VstInt32 canDo(char* text) override;
    VstInt32 getPlugCategory() override;
    VstInt32 hasMidiProgramsChanged(VstInt32 channel) override;
    bool getMidiKeyName(VstInt32 channel, MidiKeyName* keyName) override;

    // Operations the engine adds.
    void process(float** inputs, float** outputs, VstInt32 sampleFrames) override;  // accumulating
    virtual bool copyProgram(int destination);
    // text must hold tarvon::kDisplayTextSize bytes.
    virtual void getParameterDisplayForValue(int index, char* text, float value);
    virtual void touchParameter(int index);
    virtual int getTouchedParameter();

    const TarvonIdentity& getIdentity() const { return identity; }
    TarvonEditorHooks* getEditorHooks() const { return editorHooks; }

    // ---- registries (TarvonParameters.cpp) ---------------------------------
    bool addParameter(int controlId, const char* name, float defaultValue);
    bool addSocket(float** target, const char* name, int kind);
    bool addState(int* target, const char* name, int defaultValue, int unused);
    int getNumParameters() const { return kNumParams; }
    int getNumSockets() const { return sockets.getCount(); }
    int getNumStates() const { return states.getCount(); }
    // text: socket_row_t::kNameSize bytes; "N/A" for an unregistered index.
    void getSocketName(int index, char* text) const;
    // text: state_row_t::kNameSize bytes; empty for an unregistered index.
    void getStateName(int index, char* text) const;
    int getParameterIndexFromControlID(int controlId) const;
    int getParameterIndex(const char* name) const;
    float getParameterByName(const char* name) const;
    void setParameterData(int index, void* data);
    void* getParameterDataPtr(int index) const;
    static const char* getFilterModeText(int mode);
    socket_row_t* getSocketPtr(int s);
    // The registry view the patch file and host chunk need.
    const TarvonPatchTables& getPatchTables() const { return patchTables; }
    // What the display texts depend on besides the value.
    tarvon::DisplayContext getDisplayContext();

    // ---- cords (TarvonCords.cpp) --------------------------------------------
    bool ValidConnection(int a, int b);
    bool MakeConnection(int a, int b);
    int RemoveConnection(int a, int b);
    connection_s getConnection(int i);
    int SocketConnected(int input);
    bool isSocketConnected(int s);
    int getSocketConnectedTo(int s);
    void ResetSocketInputs(float* buffer);

    // ---- rendering (TarvonRender.cpp, TarvonBlock.cpp) ------------------------
    // Renders n samples (at most the render buffers' length) through the
    // modules into outputs[0..1]; replacing false adds to what is there.
    int block_process(float** inputs, float** outputs, int n, bool replacing);
    // Splits the host block at the queued events' offsets.
    void event_and_audio_process(float** inputs, float** outputs, int n, bool replacing);
    // For whoever replaces what a block reads (the current patch): returns
    // once no block that may have read the old object is running. From
    // inside a render call (between two stretches) it returns at once.
    void waitForBlockInFlight() { renderGate.waitForBlockInFlight(); }

    // ---- MIDI (TarvonMidi.cpp) ----------------------------------------------
    void HandleMidi(int status, int data1, int data2);
    // The editor's keys; called off the audio thread they take effect at
    // the start of the next render call.
    void NoteOn(int key, int velocity, int offset);
    void NoteOff(int key, int velocity);
    void Panic();
    // Hands one MIDI message to the host at once; the host's answer.
    bool sendMidiMessage(int deltaFrames, char status, char data1, char data2);
    void setMidiOutput(int on);
    int getMidiOutputChannel() const { return midiOutputChannel.load(std::memory_order_relaxed); }
    void setMidiOutputChannel(int channel) { midiOutputChannel.store(channel, std::memory_order_relaxed); }

    // ---- controller map, configuration, tuning (TarvonConfig.cpp) --------------
    // Config.ini (or another name) in the data folder. Reading applies what
    // the file holds and is true also without a file; writing replaces the
    // file only when all of it was written.
    bool ReadConfig(const char* name = nullptr);
    bool WriteConfig(const char* name = nullptr);
    // Every setting of Config.ini back to its default.
    void setDefaultConfig();
    // The settings as Config.ini holds them.
    TarvonSettings getSettings();
    // Controller map files; both true as the map's callers expect, whatever
    // happened (a failed read keeps the map, a failed write the old file).
    bool ReadMidiCC(const char* path);
    bool WriteMidiCC(const char* path);
    // Tuning files: true when the file replaced the tuning table; any
    // failure keeps the table as it was.
    bool ReadTuning(const char* path);
    bool ReadScala(const char* path);
    const float* getTuningTable() const { return tuningTable; }
    float getBassBoost() const { return bassBoost.load(std::memory_order_relaxed); }
    void setBassBoost(float value) { bassBoost.store(value, std::memory_order_relaxed); }
    int getClearNotes() const { return clearNotes.load(std::memory_order_relaxed); }
    int LookupCC(int parameter);
    void ReplaceCC(int controller, int parameter);
    void getMidiCCText(char* text, int controller);
    int getRetrigger();
    int getPitchBendRange();

    // ---- start-up (TarvonStartup.cpp) ------------------------------------------
    void Initialize();
    void initProcess() { Initialize(); }

    // ---- patches and chunk (TarvonPatchIO.cpp) ----------------------------------
    bool loadPatch(const char* path);
    bool savePatch(const char* path);
    // name: at least kNameSize bytes.
    void getCurrentPatchName(char* name);
    void getCurrentPatchDir(char* dir);
    // Rescans the patch folder into the process-wide patch tree.
    void refreshPatchList();
    // Writes StartupPatch.ini naming the current patch file (inside the patch folder only).
    void setStartPatch();
    // Program, bank and sub-bank selection through the patch tree.
    bool selectProgram(int program);
    void selectBank(int bank) { currentBank.store(bank, std::memory_order_relaxed); }
    void selectSubbank(int subBank) { currentSubBank.store(subBank, std::memory_order_relaxed); }

    // ---- step keys (TarvonSwitchBoard.cpp) ----------------------------------------
    // Off the audio thread the voices follow the run/stop key at the next render call.
    void SwitchBoard(int code);
    // Stores a note into the step at the step-edit position; its flags stay.
    void setEditNotePitch(int note);

    // ---- states (TarvonAccessors.cpp) -------------------------------------------
    int getState(int index);
    void setState(int index, int value);
    void setRunStop(int value);
    int getRunStop();
    void StartSequencer();
    void StopSequencer();
    bool SequencerRunning();
    void setCurrentPattern(int pattern);
    int getCurrentPattern();
    void setRetrigger(int value);
    void setPitchBendRange(int semitones);
    void setMidiMode(int mode);
    int getMidiMode();
    void setNoteMode(int mode);
    int getNoteMode();
    void setSyncMode(int mode);
    int getSyncMode();
    void setFilterMode(int mode);
    int getFilterMode();
    void setDelaySync(int value);
    int getDelaySync();
    void setAuxInput(int value);
    int getAuxInput();
    void setPatternLock(int value);
    int getPatternLock();
    void setPatternWriteProtect(int value);
    int getPatternWriteProtect();
    void setDefaultState();

    // ---- patch parts: for the thread that loads patches and the render loop ---------------
    TarvonPatch* getCurrentPatch() const { return currentPatch.load(std::memory_order_acquire); }
    TarvonPattern* getCurrentPatternPtr();
    TarvonPattern* getPatternsPtr();
    TarvonPatchInfo* getPatchInfo();
    int getConnectionCount();

    // ---- folders and names: a getter copies into dst when given and returns the engine's own text.
    const char* getPlugDir(char* dst = nullptr);
    const char* getPatchDir(char* dst = nullptr);
    void setPatchDir(const char* dir);
    const char* getCurrentPatchFilename(char* dst = nullptr);
    void setCurrentPatchFilename(const char* path);
    // True while the current patch file is one a restored chunk put in the
    // patch folder in place of the file it named elsewhere: a patch of that
    // name there may be another, so saving asks for the name first. A load,
    // a save or a new current file ends it.
    bool currentPatchFileNeedsAName();
    const char* getTuningFilename(char* dst = nullptr);
    void setTuningFilename(const char* name);  // keeps the old name for one of 256 characters or more
    const char* getStartupPatch(char* dst = nullptr);
    void setStartupPatch(const char* name);
    // Sets the data folder and the patch folder under it (start-up).
    void setPlugDir(const char* dir);

    // ---- tempo ---------------------------------------------------------------------
    void setTempo(double bpm);
    double getTempo() const { return tempo.load(std::memory_order_relaxed); }
    double GetNoteLength() const { return noteLength.load(std::memory_order_relaxed); }
    // The rate the render call took from the host.
    float getEngineSampleRate() const { return engineSampleRate.load(std::memory_order_relaxed); }

    // ---- settings --------------------------------------------------------------------
    int getAutoRun() const { return autoRun.load(std::memory_order_relaxed); }
    void setAutoRun(int value) { autoRun.store(value, std::memory_order_relaxed); }
    int getClockSync() const { return clockSync.load(std::memory_order_relaxed); }
    void setClockSync(int value) { clockSync.store(value, std::memory_order_relaxed); }
    int getMidiOutput() const { return midiOutput.load(std::memory_order_relaxed); }
    int getTuningExact() const { return tuningExact.load(std::memory_order_relaxed); }
    // Not 0: the voices play equal temperament; 0: the tuning table.
    void setTuningExact(int value);
    int getGuiKnobMode() const { return guiKnobMode.load(std::memory_order_relaxed); }
    void setGuiKnobMode(int value) { guiKnobMode.store(value, std::memory_order_relaxed); }
    int getMaxPolyphony() const { return maxPolyphony.load(std::memory_order_relaxed); }
    void setMaxPolyphony(int value) { maxPolyphony.store(value, std::memory_order_relaxed); }
    int getOscillatorAliasingFree() const { return oscModel.load(std::memory_order_relaxed); }
    void setOscillatorAliasingFree(int value) { oscModel.store(value, std::memory_order_relaxed); }
    int getProgrammingMode() const { return 0; }
    int getFirstStep() const { return 1; }
    int getEasterEggs() const { return 1; }
    const char* getVersionString() const { return identity.versionStr; }
    const char* getShortVersionString() const { return identity.shortVersionStr; }

    // ---- step editing and MIDI learn ----------------------------------------------------
    void setEditNote(int step);
    int getEditNote() const { return editNote.load(std::memory_order_relaxed); }
    void setPitchMode(int value) { pitchMode.store(value, std::memory_order_relaxed); }
    int getPitchMode() const { return pitchMode.load(std::memory_order_relaxed); }
    void setMidiLearn(int value);
    int getMidiLearn() const { return midiLearn.load(std::memory_order_relaxed); }

    // ---- activity flags: raised while rendering, read and cleared by the editor's idle ----
    int getGateActive() const { return gateActive.load(std::memory_order_relaxed); }
    void setGateActive(int value) { gateActive.store(value, std::memory_order_relaxed); }
    int getAccentActive() const { return accentActive.load(std::memory_order_relaxed); }
    void setAccentActive(int value) { accentActive.store(value, std::memory_order_relaxed); }
    int getVegTrigger() const { return vegTrigger.load(std::memory_order_relaxed); }
    void setVegTrigger(int value) { vegTrigger.store(value, std::memory_order_relaxed); }
    int getMegTrigger() const { return megTrigger.load(std::memory_order_relaxed); }
    void setMegTrigger(int value) { megTrigger.store(value, std::memory_order_relaxed); }
    int getMidiActivity() const { return midiActivity.load(std::memory_order_relaxed); }
    void setMidiActivity(int value) { midiActivity.store(value, std::memory_order_relaxed); }

    // ---- sequencer position -------------------------------------------------------------
    void ResetSequencer() { sequencerPosition.store(0, std::memory_order_relaxed); }
    int getSequencerPosition() const { return sequencerPosition.load(std::memory_order_relaxed); }
    void setSequencerPosition(int step) { sequencerPosition.store(step, std::memory_order_relaxed); }

protected:
    // Creation and release of the owned subsystems; each lives in its topic file.
    void createSynthesis();     // voices, delay lines, phaser, flanger, smoothers, follower
    void setModuleSampleRate(double rate);   // to every module of this engine
    void destroySynthesis();
    void createSequencers();
    void destroySequencers();
    void createBufferManager();
    void allocateBuffers();     // the render buffers at the current block size
    void destroyBuffers();
    void reallocateBuffers(int blockSize);
    void createChunkBuffer();
    void destroyChunkBuffer();
    // Registers the 73 parameters, 42 sockets and 12 states.
    void registerTables();
    // The editor of this instance: stored and its engine hooks found.
    void installEditor(AEffEditor* newEditor);

    const TarvonIdentity& identity;

    // Folder and file paths.
    char plugDir[kPathSize];
    char patchDir[kPathSize];
    char currentPatchFile[kPathSize];
    // The file a restored chunk named, while the current file stands in for
    // it in the patch folder; empty otherwise. The next chunk names it
    // again, so a session saved meanwhile still points at its own patch.
    char chunkPatchFile[kPathSize];
    // Loads, saves and chunks may come from the editor's and the host's
    // threads at once: the current file name and the patch's info block
    // (which getChunk writes and a save reads) are theirs in turn. The audio
    // thread never takes it.
    std::mutex patchFileLock;

    // Render buffers.
    BufferManager<float>* bufferManager = nullptr;
    RenderBuffers buffers;

    // Registries.
    ParameterTable parameters;
    SocketTable sockets;
    StateTable states;
    EngineTables patchTables;

    // The current patch's readers and the host chunk buffer.
    PatchReaders patchReaders;
    // The pattern the patch's current-pattern state names.
    static TarvonPattern* currentPatternOf(TarvonPatch& patch);
    // Calls f(patch) with the current patch held against a load on another thread.
    template <class F>
    auto withPatch(F&& f) {
        PatchReaders::Hold hold(patchReaders);
        return f(*currentPatch.load());
    }
    TarvonChunk* chunk = nullptr;

    // MIDI input and the queued host events.
    MidiInputState midiInput;
    EventSplitter eventQueue;

    // The controller map (signed: -1 maps to nothing).
    ControllerMap ccMap;
    // MidiCC.ini was there at start-up but could not be read: the bindings
    // in it are the user's, never to be written over with ours.
    bool keepMidiCCFile = false;

    // Tuning and the start-up patch.
    char tuningFilename[kNameSize];
    float tuningTable[kNumKeys];
    SCL scala;
    char startupPatch[kNameSize];

    // Config.ini values that only the file itself uses (AccentVelocity,
    // ParameterSmoothing, ActiveClocks and the knob calibrations).
    TarvonSettings fileOnlySettings;
    void applySettings(const TarvonSettings& settings, bool onlyWhatWasRead);
    // Copies a new tuning table in with no block running; true.
    bool installTuning(const float* table);
    // Hands every voice the table the tuning mode selects, so that no note
    // starts from a table that is no longer in force.
    void handTuningToVoices();
    // dst := data folder + name (size bytes); false when it does not fit.
    bool dataFolderPath(char* dst, size_t size, const char* name) const;

    // Shared effects and render state (TarvonSynthesis.cpp, TarvonBlock.cpp).
    DelayLine* delayLeft = nullptr;
    DelayLine* delayRight = nullptr;
    PhaserUnit* phaser = nullptr;
    FlangerUnit* flanger = nullptr;
    ParameterSmoother* smoothers[3] = {};
    EnvelopeFollower* envelopeFollower = nullptr;
    // The render loop's own state.
    RenderGate renderGate;
    NoteRequestQueue noteRequests;   // other threads' voice requests, for the next render call
    TIntegrator<double> sequencerGlide;
    TIntegrator<double> wheelSmoother;
    TIntegrator<double> pressureSmoother;
    TIntegrator<double> accentSweep;
    TIntegrator<float> outputGain;
    render::BlockConstants blockConstants;

    // Voices and sequencers (only sequencer 0 is driven).
    Voice* voices[kNumVoices] = {};
    Sequencer* sequencers[kNumSequencers] = {};
    // Audio thread only: the render loop's shortcuts, all taken; the tests
    // switch them off to render the reference path.
    render::RenderShortcuts shortcuts;

    // ---- values shared between threads, grouped by the thread that writes them
    // Each is one value read and written whole (relaxed atomics); none of
    // them orders anything else.

    // The patch hand-over. The thread that loads a patch or a chunk swaps the
    // pointer and raises the flags; the audio thread reads them at the start
    // of a block and clears patchChanged and settleSmoothers once it has
    // acted on them.
    std::atomic<TarvonPatch*> currentPatch{nullptr};
    std::atomic<uint8_t> loading{0};         // a load is under way: blocks are silent
    std::atomic<uint8_t> patchChanged{0};    // a file was loaded: jump to targets, clear the delays
    // Raised at start-up, resume and every patch or chunk load: the next
    // block that renders starts the parameter smoothers at their targets
    // instead of gliding there from wherever they were.
    std::atomic<uint8_t> settleSmoothers{1};

    // Settings of Config.ini, written where the settings are read or
    // changed: start-up on the thread that creates the engine, the
    // preferences on the editor's thread. The audio thread reads them.
    std::atomic<int> maxPolyphony{6};
    std::atomic<int> autoRun{1};
    std::atomic<int> tuningExact{1};
    std::atomic<int> oscModel{1};
    std::atomic<int> clearNotes{1};
    std::atomic<int> clockSync{0};
    std::atomic<int> guiKnobMode{2};
    std::atomic<int> midiOutput{0};
    std::atomic<int> midiOutputChannel{0};  // 0-based
    std::atomic<float> bassBoost{0.0f};

    // The editor's thread: MIDI learn, step editing, the patch menu's bank;
    // the host's thread: the program number. The audio thread's MIDI
    // handling reads them.
    std::atomic<int> touchedParameter{-1};
    std::atomic<int> midiLearn{0};
    std::atomic<int> editNote{0};
    std::atomic<int> pitchMode{0};
    std::atomic<int> currentBank{0};
    std::atomic<int> currentSubBank{0};
    std::atomic<int> programNumber{0};

    // The host's thread, when it sets the sample rate: the rate this
    // engine's modules run at, which a block falls back on when the host's
    // rate is unusable.
    std::atomic<double> moduleRate{44100.0};

    // The audio thread, as it renders and handles MIDI: activity the
    // editor's idle shows and then clears, and the rate of the last render call.
    std::atomic<int> gateActive{0};
    std::atomic<int> accentActive{0};
    std::atomic<int> vegTrigger{0};
    std::atomic<int> megTrigger{0};
    std::atomic<int> midiActivity{0};
    std::atomic<int> sequencerPosition{0};
    std::atomic<float> engineSampleRate{44100.0f};

    // Any thread that sets the tempo: the editor or the host through
    // parameter 9, a patch load, the render call following the host's tempo.
    std::atomic<double> tempo{120.0};
    std::atomic<double> noteLength{44100.0 / 8.0};  // a sixteenth at 120 BPM until a tempo is set

    // The editor's engine-facing side, when the editor has one.
    TarvonEditorHooks* editorHooks = nullptr;

private:
    // The host's render calls (TarvonRender.cpp).
    void renderCall(float** inputs, float** outputs, int n, bool replacing);
    void applyEvent(const QueuedEvent& event);
    static void silenceHostOutputs(float** outputs, int n);
    int activeVoiceCount() const;

    // The steps of block_process, in their order (TarvonBlock.cpp); each
    // voice's stages are render::VoiceStages.
    render::BlockConstants& readBlockConstants(TarvonPatch& patch);
    const float* sumAuxInput(TarvonPatch& patch, float** inputs, int n);
    void runSequencer(TarvonPatch& patch, int runStop, const render::BlockConstants& k, int n);
    void followMidiMode(int midiMode, int n);
    void makeAccentGate(const float* P, int n);
    void glideSequencerPitch(const render::BlockConstants& k, int n);
    void smoothWheelAndPressure(const render::BlockConstants& k, bool settle, int n);
    void followEnvelope(bool heard, const float* P, int n);
    void smoothParameters(const render::BlockConstants& k, bool settle, int n);
    void renderVoices(const render::VoiceBlock& block);
    void runDelay(TarvonPatch& patch, const float* P, bool changed, float* out0, float* out1, int n);
    void applyOutputGain(const float* P, bool settle, float* out0, float* out1, int n);
    void guardOutput(float* left, float* right, int n);

    // MIDI helpers (TarvonMidi.cpp).
    void midiNoteOn(int key, int velocity);
    void midiNoteOff(int key, int velocity);
    void midiControlChange(int controller, int value);
    void midiAllNotesOff();
    int pickPolyVoice(int key, int limit);
    void sendAllNotesOff();
    // From any thread: applied at once inside a render call, otherwise
    // queued for the next one.
    void requestVoices(const NoteRequestQueue::Request& request);
    void applyNoteRequests();
    void applyVoiceRequest(const NoteRequestQueue::Request& request);
    void playNote(int key, int velocity);
    void releaseNote(int key);
};
