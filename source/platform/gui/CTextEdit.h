#pragma once
// An editable one-line text: a click gives it the keyboard focus, typed
// characters are appended, Backspace deletes, Return commits (the listener
// hears valueChanged) and Escape restores the text from before the edit.
// With immediate text change the listener also hears every keystroke that
// changes the text.
#include "platform/gui/CParamDisplay.h"

namespace VSTGUI {

class CTextEdit : public CTextLabel {
public:
    static constexpr size_t kMaxLength = 255;

    CTextEdit(const CRect& size, CControlListener* listener, int tag, const char* text = nullptr,
              CBitmap* background = nullptr, int style = 0);
    // A copy shows the same text but is not being edited.
    CTextEdit(const CTextEdit& other);
    CLASS_METHODS(CTextEdit, CTextLabel)

    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    int onKeyDown(VstKeyCode& key) override;
    bool isEditingText() const { return editingText; }
    void takeFocus();
    void looseFocus();
    void setImmediateTextChange(bool state) { immediateTextChange = state; }
    bool getImmediateTextChange() const { return immediateTextChange; }

    // Virtual key codes the field understands.
    enum { kVKeyBack = 1, kVKeyReturn = 3, kVKeyEscape = 6, kVKeyEnter = 19 };

protected:
    std::string before;
    bool editingText = false;
    bool immediateTextChange = false;
};

}  // namespace VSTGUI
