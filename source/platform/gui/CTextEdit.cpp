/*
 * Keyboard editing for the text label. takeFocus saves the current text, starts an edit and makes
 * this view the frame's focus view. looseFocus undoes both, clearing the focus only if it still
 * points here. onKeyDown acts only while editing, returning 1 for keys it consumes and -1 for keys
 * it leaves to others.
 */
#include "platform/gui/CTextEdit.h"

#include "platform/gui/CFrame.h"

namespace VSTGUI {

CTextEdit::CTextEdit(const CRect& r, CControlListener* l, int t, const char* txt, CBitmap* bg, int st)
    : CTextLabel(r, txt, bg, st) {
    // The label constructor takes no listener or tag, so they are set here. Mouse input is enabled
    // so clicks reach onMouseDown.
    listener = l;
    tag = t;
    setMouseEnabled(true);
}

CTextEdit::CTextEdit(const CTextEdit& o) : CTextLabel(o), immediateTextChange(o.immediateTextChange) {}

void CTextEdit::takeFocus() {
    // Repeated calls are ignored, so `before` keeps the text from the first focus.
    if (editingText) return;
    editingText = true;
    before = text;
    beginEdit();
    if (CFrame* f = getFrame()) f->setFocusView(this);
    setDirty();
}

void CTextEdit::looseFocus() {
    if (!editingText) return;
    editingText = false;
    if (CFrame* f = getFrame())
        if (f->getFocusView() == this) f->setFocusView(nullptr);
    endEdit();
    setDirty();
}

CMouseEventResult CTextEdit::onMouseDown(CPoint&, const CButtonState& buttons) {
    if (!buttons.isLeftButton()) return kMouseEventNotHandled;
    takeFocus();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

int CTextEdit::onKeyDown(VstKeyCode& key) {
    if (!editingText) return -1;
    switch (key.virt) {
        case kVKeyReturn:
        case kVKeyEnter:
            // Return reports before the focus is dropped, so the listener hears the final text
            // while the edit is still open.
            valueChanged();
            looseFocus();
            return 1;
        case kVKeyEscape:
            // Escape puts back the saved text without calling valueChanged.
            text = before;
            looseFocus();
            return 1;
        case kVKeyBack:
            if (!text.empty()) {
                text.pop_back();
                if (immediateTextChange) valueChanged();
            }
            setDirty();
            return 1;
        default:
            break;
    }
    // Only printable ASCII is appended, up to kMaxLength characters; other keys return -1 as
    // unhandled.
    if (key.character >= 32 && key.character < 127 && text.size() < kMaxLength) {
        text.push_back(static_cast<char>(key.character));
        if (immediateTextChange) valueChanged();
        setDirty();
        return 1;
    }
    return -1;
}

}  // namespace VSTGUI
