// The host's idle call: what the engine posted from other threads is
// applied, the timed lights and animations step on the editor's tick
// clock, and the window repaints what changed.
#include <cmath>

#include "mycommon/controls/CMyMovieBitmap.h"
#include "platform/gui/CFrame.h"
#include "tarvon2/editor/TarvonGui.h"
#include "tarvon2/engine/Tarvon.h"

using namespace VSTGUI;

void TarvonGui::idle() {
    if (!frame || !isOpened() || !panelBuilt || !engine) return;
    claimEditorThread();
    applyInbox();
    const unsigned long t = now();

    // The MIDI light goes out 75 ms after it was lit.
    if (t - midiLedTick > kMidiLedTicks) {
        if (midiLed && midiLed->getValue() == 1.0f) setMidiLed(false);
        midiLedTick = t;
    }

    // The tempo display follows the engine's tempo, which the host may set;
    // whole beats per minute, rounded (a stored 120 reads back as 119.99...).
    if (CControl* tempo = getElement(element::TEMPODIGITS))
        tempo->setValue(static_cast<float>(std::floor(engine->getTempo() + 0.5)));

    // Knobs glide for 500 ms after a program change.
    if (t - knobAnimationTick > kKnobAnimationTicks)
        stopKnobAnimation();
    else
        RedrawAll();

    closeFloatingDisplayAfterTimeout(t);

    ++idleCount;
    AEffGUIEditor::idle();
}
