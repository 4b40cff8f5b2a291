// Step-programming and sequencer keys.
#include "tarvon2/engine/Tarvon.h"
#include "tarvon2/patch/TarvonPatch.h"
#include "tarvon2/pattern/TarvonPattern.h"
#include "tarvon2/sequencer/Sequencer.h"
#include "tarvon2/sequencer/StepKeys.h"

namespace {

// The note the stop message names: the one voice 0 holds while the
// sequencer plays through it.
constexpr int kSequencerVoiceNote = 36;

}  // namespace

void Tarvon::SwitchBoard(int code) {
    if (code == kStepKeyRunStop) {
        if (!getRunStop()) {
            setRunStop(1);
            ResetSequencer();
            if (sequencers[0]) {
                sequencers[0]->Reset();
                sequencers[0]->StartSequencer();
            }
            // The sequencer plays through voice 0 alone.
            if (getMidiMode() == 0) requestVoices({NoteRequestQueue::kSequencerVoiceOn, 0, 0});
        } else {
            if (getMidiMode() == 0) requestVoices({NoteRequestQueue::kSequencerVoiceOff, 0, 0});
            StopSequencer();
            if (getMidiOutput()) {
                const int status = 0x80 + (getMidiOutputChannel() & 0x0F);
                sendMidiMessage(0, static_cast<char>(status), static_cast<char>(kSequencerVoiceNote), 0);
            }
        }
        return;
    }
    StepEditCursor cursor{getEditNote(), getPitchMode()};
    const bool writeProtected = getPatternWriteProtect() != 0;
    const bool applied = withPatch([&](TarvonPatch& patch) {
        TarvonPattern* pattern = currentPatternOf(patch);
        return pattern && apply_step_key(code, *pattern, cursor, writeProtected, getClearNotes());
    });
    if (!applied) return;
    // Stored as the keys left it: shortening the pattern does not pull the
    // position back (setEditNote would).
    editNote.store(cursor.position, std::memory_order_relaxed);
    setPitchMode(cursor.advance);
}

void Tarvon::setEditNotePitch(int note) {
    withPatch([&](TarvonPatch& patch) {
        TarvonPattern* pattern = currentPatternOf(patch);
        if (pattern) pattern->FetchNote(getEditNote())->setNote(note);
    });
}
