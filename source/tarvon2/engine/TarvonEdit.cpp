/*
 * Layers the editor's reactions over the engine. Each override first calls the Tarvon version,
 * then acts only if getEditorHooks returns an editor. A program change starts knob animation,
 * refreshes the panel and rebuilds the cords with jitter, and a rename refreshes the panel. An
 * event list goes to the engine first; then every MIDI event lights the activity LED, a program
 * change selects a patch, and controller 0 selects a bank.
 */
#include "tarvon2/engine/TarvonEdit.h"

#include "tarvon2/engine/TarvonEditorHooks.h"

namespace {

// Status values with the channel nibble already masked off.
constexpr int kProgramChange = 0xC0;
constexpr int kControlChange = 0xB0;
constexpr int kBankSelect = 0;

}  // namespace

TarvonEdit::TarvonEdit(audioMasterCallback audioMaster, const TarvonIdentity& identity)
    : Tarvon(audioMaster, identity) {
    // The host-visible unique ID comes from the identity, so the same class serves every build.
    setUniqueID(identity.uniqueId);
}

void TarvonEdit::setParameter(VstInt32 index, float value) { Tarvon::setParameter(index, value); }

void TarvonEdit::setProgram(VstInt32 program) {
    Tarvon::setProgram(program);
    if (TarvonEditorHooks* hooks = getEditorHooks()) {
        hooks->startKnobAnimation();
        hooks->UpdateGUI();
        hooks->UpdateCables(true);
    }
}

void TarvonEdit::setProgramName(char* name) {
    Tarvon::setProgramName(name);
    if (TarvonEditorHooks* hooks = getEditorHooks()) hooks->UpdateGUI();
}

// The engine's result is returned whether or not the editor exists. For example, bytes {0xC3, 5,
// 0} give status 0xC0 and data1 5, which calls selectPatch(5, true).
VstInt32 TarvonEdit::processEvents(VstEvents* events) {
    VstInt32 result = Tarvon::processEvents(events);
    TarvonEditorHooks* hooks = getEditorHooks();
    if (!hooks || !events) return result;
    // Every event of the list, in list order: the render queue keeps only 64.
    for (VstInt32 i = 0; i < events->numEvents; ++i) {
        const VstEvent* event = events->events[i];
        if (!event || event->type != kVstMidiType) continue;
        const auto* midi = reinterpret_cast<const VstMidiEvent*>(event);
        // Cast to unsigned char before masking so a status byte held as a negative char does not
        // sign-extend. For example, 0xC3 masks to 0xC0.
        int status = static_cast<unsigned char>(midi->midiData[0]) & 0xF0;
        int data1 = midi->midiData[1] & 0x7F;
        int data2 = midi->midiData[2] & 0x7F;
        hooks->setMidiLed(true);
        if (status == kProgramChange)
            hooks->selectPatch(data1, true);
        else if (status == kControlChange && data1 == kBankSelect)
            hooks->selectBank(data2);
    }
    return result;
}
