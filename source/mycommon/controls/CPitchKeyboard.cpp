/*
 * Maps pointer positions to the notes of a three-octave keyboard and draws each key from a
 * four-row film strip. A press begins an edit and is followed as moves; each move over a key
 * presses it, unpresses the key held before, and reports the note plus one as the value. The
 * release sets the value to 0, reports it while the view is dirty, and ends the edit. keyPressed
 * holds each key's state and keyDirty marks the keys that draw repaints.
 */
#include "mycommon/controls/CPitchKeyboard.h"

#include "platform/gui/FilmStrip.h"

using namespace VSTGUI;

namespace {

// Seven white keys of 19 pixels make the 133-pixel octave.
constexpr int kOctaveWidth = 133;
constexpr int kWhiteWidth = 19;
constexpr int kBlackWidth = 12;
constexpr int kBlackHitRows = 69;   // rows 0..68 from the top reach the black keys
constexpr int kWhiteNotes[7] = {0, 2, 4, 5, 7, 9, 11};

// Where a black key is drawn and where it takes a click, in pixels within
// the octave (the click zones inclusive and a little wider).
struct BlackKey {
    int drawnAt;
    int hitFrom, hitTo;
    int note;
};
// The hit zones may reach past the drawn key: the third key is drawn from 69 but takes clicks from
// 68.
constexpr BlackKey kBlackKeys[5] = {{12, 12, 24, 1}, {31, 31, 43, 3}, {69, 68, 81, 6}, {88, 88, 100, 8}, {107, 107, 119, 10}};

// The row of the strip to draw, one per key colour and state.
enum Row { kWhiteReleased = 0, kWhitePressed, kBlackReleased, kBlackPressed };

}  // namespace

CPitchKeyboard::CPitchKeyboard(const CRect& size, CControlListener* listener, int tag, int rowHeight,
                               CBitmap* background, const CPoint& offset)
    : CControl(size, listener, tag, background), bitmapOffset(offset), imageHeight(rowHeight) {
    // Every key starts marked, so the first draw paints the whole keyboard.
    for (bool& d : keyDirty) d = true;
}

int CPitchKeyboard::noteAt(const CPoint& p) const {
    // The right edge is outside the keys but the bottom edge is inside.
    if (!(p.x >= size.left && p.x < size.right && p.y >= size.top && p.y <= size.bottom)) return -1;
    int px = static_cast<int>(p.x - size.left);
    const int py = static_cast<int>(p.y - size.top);
    // Example: x = 150 and y = 30 from the corner give octave 1 (note 12); 17 pixels in is white
    // key 0, but row 30 is above 69 and 17 lies in 12..24, so the black key 1 wins: note 13. At y
    // = 80 the same x gives 12.
    int note = (px / kOctaveWidth) * 12;
    px %= kOctaveWidth;
    int inOctave = kWhiteNotes[px / kWhiteWidth];
    if (py < kBlackHitRows)
        for (const BlackKey& k : kBlackKeys)
            if (px >= k.hitFrom && px <= k.hitTo) inOctave = k.note;
    note += inOctave;
    // A view wider than the keyboard has no keys beyond the last drawn one.
    return note < kKeys ? note : -1;
}

void CPitchKeyboard::pressKey(int note) {
    // lastKey is -1 at the start of a gesture, and then no key is unpressed.
    if (lastKey >= 0 && lastKey < 128) {
        keyPressed[lastKey] = false;
        keyDirty[lastKey] = true;
    }
    keyPressed[note] = true;
    keyDirty[note] = true;
    lastKey = note;
    setDirty(true);
    // The value is the note plus one, so 0 means no key.
    value = static_cast<float>(note + 1);
    valueChanged();   // also when the key did not change
}

void CPitchKeyboard::releaseKey() {
    if (lastKey >= 0 && lastKey < 128) {
        keyPressed[lastKey] = false;
        keyDirty[lastKey] = true;
    }
    setDirty(true);
    // releaseKey reports nothing; its callers decide whether to call valueChanged.
    value = 0;
}

CMouseEventResult CPitchKeyboard::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!buttons.isLeftButton()) return kMouseEventNotHandled;
    // Forgets the key of any earlier gesture, so the first key pressed unpresses nothing.
    lastKey = -1;
    beginEdit();
    return onMouseMoved(where, buttons);
}

CMouseEventResult CPitchKeyboard::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    if (!buttons.isLeftButton() || !isEditing()) return kMouseEventNotHandled;
    // Outside the keys the key held stays pressed.
    const int note = noteAt(where);
    if (note >= 0) pressKey(note);
    return kMouseEventHandled;
}

CMouseEventResult CPitchKeyboard::onMouseUp(CPoint&, const CButtonState&) {
    releaseKey();
    invalid();
    if (isDirty()) valueChanged();
    endEdit();
    return kMouseEventHandled;
}

void CPitchKeyboard::mouse(CDrawContext*, CPoint& where, int buttons) {
    if (!(buttons & kLButton)) return;
    lastKey = -1;
    // Only a left click with no other flag presses a key; any left click then ends released and
    // may report the 0.
    if (buttons == kLButton) {
        beginEdit();
        const int note = noteAt(where);
        if (note >= 0) pressKey(note);
        endEdit();
    }
    releaseKey();
    if (isDirty()) valueChanged();
}

void CPitchKeyboard::draw(CDrawContext* context) {
    bounceValue();
    const CCoord left = size.left;
    // White keys side by side, notes 0, 2, 4, 5, 7, 9, 11, 12, ...
    for (int i = 0; i < 21; ++i) {
        // Example: i = 8 is octave 1, white key 1, note 14.
        const int note = (i / 7) * 12 + kWhiteNotes[i % 7];
        if (!keyDirty[note]) continue;
        const CRect dest(left + kWhiteWidth * i, size.top, left + kWhiteWidth * i + kWhiteWidth, size.bottom);
        drawFilmStripFrame(background, context, dest, keyPressed[note] ? kWhitePressed : kWhiteReleased, imageHeight,
                           CPoint(bitmapOffset.x + kWhiteWidth * i, bitmapOffset.y));
    }
    // Black keys over them, the full height from the black rows.
    for (int i = 0; i < 15; ++i) {
        const BlackKey& k = kBlackKeys[i % 5];
        const int note = (i / 5) * 12 + k.note;
        // Example: i = 7 is octave 1, black key 2: note 15, drawn 133 + 31 = 164 pixels in.
        const int x = (i / 5) * kOctaveWidth + k.drawnAt;
        if (!keyDirty[note]) continue;
        const CRect dest(left + x, size.top, left + x + kBlackWidth, size.bottom);
        drawFilmStripFrame(background, context, dest, keyPressed[note] ? kBlackPressed : kBlackReleased, imageHeight,
                           CPoint(bitmapOffset.x + x, bitmapOffset.y));
    }
    setDirty(false);
}
