#pragma once
// What the engine asks of its editor beyond the parameter slot of
// AEffEditor. The editor class implements both; the engine finds this side
// by a cross-cast, so the engine library needs no editor, toolkit or window
// code at all.

class TarvonEditorHooks {
public:
    virtual ~TarvonEditorHooks() = default;

    // MIDI activity light: true lights it (the editor's idle puts it out), false puts it out.
    virtual void setMidiLed(bool on) = 0;
    // Loads the patch of that number from the current bank of the patch menu;
    // false while the editor is closed or nothing was loaded.
    virtual bool selectPatch(int number, bool fromMidi) = 0;
    // Makes that bank of the patch menu current; false while closed or without such a bank.
    virtual bool selectBank(int bank) = 0;
    // Knobs glide to their new values for a while.
    virtual void startKnobAnimation() = 0;
    // Copies every value, state and setting of the engine into the open panel.
    virtual void UpdateGUI() = 0;
    // Rebuilds the cord views from the engine's cords; true: cords start from a jittered rest.
    virtual void UpdateCables(bool jitter) = 0;
};
