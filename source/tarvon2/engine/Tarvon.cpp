/*
 * Builds and tears down the engine and answers the host's configuration and identity queries. The
 * constructor creates the subsystems, a fresh patch and the registries, then runs setProgram,
 * Initialize and suspend, and installs the editor last. The destructor saves the controller map
 * and the patch into the data folder before freeing the subsystems. Most plug-in queries answer
 * from identity or from fixed values, and the single program is always number 0.
 */
#include "tarvon2/engine/Tarvon.h"

#include <cstdio>
#include <cstring>

#include "mycommon/text/TextHelpers.h"
#include "platform/vst/AEffEditor.h"
#include "tarvon2/dsp/base/IOModule.h"
#include "tarvon2/dsp/tables/LookupTables.h"
#include "tarvon2/engine/EditorFactory.h"
#include "tarvon2/engine/TarvonEditorHooks.h"
#include "tarvon2/patch/TarvonPatch.h"

Tarvon::Tarvon(audioMasterCallback audioMaster, const TarvonIdentity& identity)
    : AudioEffectX(audioMaster, kNumPrograms, kNumParams),
      identity(identity),
      patchTables(parameters, sockets, states) {
    std::memset(plugDir, 0, sizeof plugDir);
    std::memset(patchDir, 0, sizeof patchDir);
    std::memset(startupPatch, 0, sizeof startupPatch);

    createSynthesis();
    createSequencers();
    createBufferManager();
    // The patch is created before the chunk buffer, with a release store so that later acquire
    // loads see it whole.
    currentPatch.store(new TarvonPatch, std::memory_order_release);
    createChunkBuffer();

    tuningFilename[0] = 0;
    // The tuning starts as a copy of noteFreqTab across all kNumKeys entries.
    std::memcpy(tuningTable, noteFreqTab, sizeof tuningTable);

    std::memset(currentPatchFile, 0, sizeof currentPatchFile);
    std::memset(chunkPatchFile, 0, sizeof chunkPatchFile);
    registerTables();
    programNumber.store(0, std::memory_order_relaxed);
    programsAreChunks(true);
    setProgram(0);

    if (audioMaster) {
        setNumInputs(2);
        setNumOutputs(2);
        canProcessReplacing(true);
        if (identity.isSynth) isSynth(true);
        setUniqueID(identity.uniqueId);
    }

    Initialize();
    // suspend here clears the event queue and runs Panic, so the instance starts with nothing
    // queued.
    suspend();
    installEditor(createEditor(this));
}

Tarvon::~Tarvon() {
    if (getMidiOutput()) {
        // Controller 123 with value 0 on the output channel: channel 2 gives status 0xB0+2 = 0xB2,
        // and & 15 keeps the channel within 0..15.
        sendMidiMessage(0, static_cast<char>(0xB0 + (getMidiOutputChannel() & 15)), 123, 0);
    }
    // Without a data folder there is nowhere to keep the map and the patch.
    if (plugDir[0]) {
        // The 32 spare bytes leave room for the file names appended to plugDir.
        char path[kPathSize + 32];
        std::snprintf(path, sizeof path, "%sMidiCC.ini", plugDir);
        if (!keepMidiCCFile) WriteMidiCC(path);
        std::snprintf(path, sizeof path, "%sTarvon Patch.tarv", plugDir);
        savePatch(path);
    }
    // The hooks pointer is cleared before any subsystem is destroyed.
    editorHooks = nullptr;

    destroyChunkBuffer();
    // exchange clears the pointer as it hands over the patch to delete.
    delete currentPatch.exchange(nullptr);
    destroySynthesis();
    destroyBuffers();
    destroySequencers();
}

void Tarvon::installEditor(AEffEditor* newEditor) {
    setEditor(newEditor);
    // dynamic_cast yields null when the editor does not implement TarvonEditorHooks, and the hooks
    // also stay null for a null editor.
    editorHooks = dynamic_cast<TarvonEditorHooks*>(newEditor);
}

// ---- host configuration ----------------------------------------------------

void Tarvon::suspend() {
    AudioEffectX::suspend();
    eventQueue.clear();
    Panic();
}

void Tarvon::resume() {
    AudioEffectX::resume();
    settleSmoothers.store(1, std::memory_order_relaxed);
}

// A rate the modules cannot run at is refused as a whole: the engine keeps
// rendering at the last good one.
void Tarvon::setSampleRate(float rate) {
    if (!IOModule::isUsableSampleRate(rate)) return;
    AudioEffectX::setSampleRate(rate);
    IOModule::setSampleRate(rate);
    setModuleSampleRate(rate);
}

void Tarvon::setBlockSize(VstInt32 size) {
    AudioEffectX::setBlockSize(size);
    // Buffers are reallocated only once the buffer manager exists.
    if (bufferManager) reallocateBuffers(size);
}

// ---- the one program -----------------------------------------------------------

VstInt32 Tarvon::getProgram() { return programNumber.load(std::memory_order_relaxed); }

// The argument is ignored: the one program is always number 0.
void Tarvon::setProgram(VstInt32 program) { programNumber.store(0, std::memory_order_relaxed); }

void Tarvon::setProgramName(char* name) {}  // the program is named after its patch file

void Tarvon::getProgramName(char* name) {
    char full[kPathSize];
    full[0] = 0;
    getCurrentPatchName(full);
    copy_text(name, kVstMaxProgNameLen, full);
}

bool Tarvon::getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text) { return false; }

bool Tarvon::copyProgram(int destination) { return false; }

// ---- identity and capabilities ---------------------------------------------------

bool Tarvon::getOutputProperties(VstInt32 index, VstPinProperties* properties) {
    // Only the two outputs are described, labelled "Tarvon 1" and "Tarvon 2".
    if (index < 0 || index > 1 || !properties) return false;
    std::snprintf(properties->label, sizeof properties->label, "Tarvon %1d", index + 1);
    properties->flags = kVstPinIsActive | kVstPinIsStereo;
    return true;
}

bool Tarvon::getEffectName(char* name) {
    copy_text(name, kVstMaxEffectNameLen, identity.effectName);
    return true;
}

bool Tarvon::getVendorString(char* text) {
    copy_text(text, kVstMaxVendorStrLen, "Quintessonic");
    return true;
}

bool Tarvon::getProductString(char* text) {
    copy_text(text, kVstMaxProductStrLen, identity.productString);
    return true;
}

VstInt32 Tarvon::getVendorVersion() { return 1; }

VstInt32 Tarvon::canDo(char* text) { return identity.answerCanDo(text); }

VstInt32 Tarvon::getPlugCategory() { return identity.plugCategory; }

VstInt32 Tarvon::hasMidiProgramsChanged(VstInt32 channel) { return 1; }

bool Tarvon::getMidiKeyName(VstInt32 channel, MidiKeyName* keyName) {
    // Keys are named only in MIDI mode 0, where each key is labelled Pattern with its key number,
    // for instance "Pattern 36".
    if (!keyName || getMidiMode() != 0) return false;
    std::snprintf(keyName->keyName, sizeof keyName->keyName, "Pattern %d",
                  static_cast<int>(keyName->thisKeyNumber));
    return true;
}

// ---- MIDI learn ------------------------------------------------------------------

void Tarvon::touchParameter(int index) { touchedParameter.store(index, std::memory_order_relaxed); }

int Tarvon::getTouchedParameter() { return touchedParameter.load(std::memory_order_relaxed); }
