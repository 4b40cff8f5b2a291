// The registries and the host-facing parameter operations.
#include "mycommon/text/TextHelpers.h"
#include "platform/vst/AEffEditor.h"
#include "tarvon2/engine/Tarvon.h"
#include "tarvon2/patch/TarvonPatch.h"

// Each registry is reset before it is filled from its definition table, so the order of the tables
// is the order of registration.
void Tarvon::registerTables() {
    parameters.reset();
    for (const tarvon::ParameterDefinition& p : tarvon::kParameterDefinitions)
        addParameter(p.controlId, p.name, 0.0f);
    sockets.reset();
    for (int s = 0; s < tarvon::kNumSockets; ++s)
        addSocket(buffers.socketTarget(s), tarvon::kSocketDefinitions[s].name,
                  tarvon::kSocketDefinitions[s].kind);
    states.reset();
    // States are registered with no target and a default of 0.
    for (const char* name : tarvon::kStateNames) addState(nullptr, name, 0, 0);
}

bool Tarvon::addParameter(int controlId, const char* name, float defaultValue) {
    return parameters.addParameter(controlId, name, defaultValue);
}

bool Tarvon::addSocket(float** target, const char* name, int kind) {
    return sockets.addSocket(target, name, kind);
}

bool Tarvon::addState(int* target, const char* name, int defaultValue, int unused) {
    return states.addState(target, name, defaultValue, unused);
}

// ---- values ------------------------------------------------------------------

void Tarvon::setParameter(VstInt32 index, float value) {
    // The value is written into whichever patch is current when withPatch runs.
    withPatch([&](TarvonPatch& patch) { patch.setParameter(index, value); });
    // Maps 0..1 onto 25..250 bpm: 0 gives 25, 1 gives 250, and 0.4222222 gives 0.4222222 × 225 +
    // 25 ≈ 120.
    if (index == tarvon::kTempo) setTempo(static_cast<double>(value) * 225.0 + 25.0);
    // An open editor is told of every change, including the change of tempo.
    if (editor) editor->setParameter(index, value);
}

float Tarvon::getParameter(VstInt32 index) {
    return withPatch([&](TarvonPatch& patch) { return patch.getParameter(index); });
}

// ---- texts -----------------------------------------------------------------------

void Tarvon::getParameterLabel(VstInt32 index, char* label) {
    // Every parameter gets the same single-space label, whatever its index.
    copy_text(label, kParameterTextSize, " ");
}

void Tarvon::getParameterDisplay(VstInt32 index, char* text) {
    // Formats the current patch's value through the same path as an arbitrary value.
    getParameterDisplayForValue(index, text, getParameter(index));
}

void Tarvon::getParameterName(VstInt32 index, char* text) {
    parameters.getParameterName(index, text);
}

void Tarvon::getParameterDisplayForValue(int index, char* text, float value) {
    tarvon::formatParameterDisplay(index, value, getDisplayContext(), text);
}

// Each sync field is read from the current patch through its own getParameter call, while the
// tempo, the rate and the note length come from the engine.
tarvon::DisplayContext Tarvon::getDisplayContext() {
    tarvon::DisplayContext context;
    context.tempo = getTempo();
    context.sampleRate = getEngineSampleRate();
    context.noteLength = GetNoteLength();
    context.delaySync = getDelaySync();
    context.mgBpmSync = getParameter(tarvon::kMgBpmSync);
    context.delayBpmSync = getParameter(tarvon::kDelayBpmSync);
    return context;
}

const char* Tarvon::getFilterModeText(int mode) { return tarvon::getFilterModeText(mode); }

// ---- lookups ---------------------------------------------------------------------

void Tarvon::getSocketName(int index, char* text) const { sockets.getSocketName(index, text); }

void Tarvon::getStateName(int index, char* text) const { states.getStateName(index, text); }

// These lookups and the data-pointer calls below go straight to the registries, and return
// whatever the registries return.
int Tarvon::getParameterIndexFromControlID(int controlId) const {
    return parameters.getParameterIndexFromControlID(controlId);
}

int Tarvon::getParameterIndex(const char* name) const { return parameters.getParameterIndex(name); }

float Tarvon::getParameterByName(const char* name) const {
    return parameters.getParameterByName(name);
}

void Tarvon::setParameterData(int index, void* data) { parameters.setParameterData(index, data); }

void* Tarvon::getParameterDataPtr(int index) const { return parameters.getParameterDataPtr(index); }

socket_row_t* Tarvon::getSocketPtr(int s) { return sockets.getSocketPtr(s); }
