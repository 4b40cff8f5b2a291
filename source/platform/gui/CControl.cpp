/*
 * Keeps a control's value within vmin..vmax and tells the listener and the host editor about
 * changes. Gestures wrap their changes in beginEdit and endEdit. These nest through a counter, so
 * only the outermost pair reaches the listener and the editor. valueChanged passes each change to
 * the listener.
 */
#include "platform/gui/CControl.h"

#include <cmath>

#include "platform/gui/CFrame.h"

namespace VSTGUI {

CControl::CControl(const CRect& r, CControlListener* l, int t, CBitmap* bg) : CView(r), listener(l), tag(t) {
    if (bg) setBackground(bg);
}

CControl::CControl(const CControl& o)
    : CView(o), listener(o.listener), tag(o.tag), value(o.value), oldValue(o.oldValue), vmin(o.vmin), vmax(o.vmax),
      defaultValue(o.defaultValue), wheelInc(o.wheelInc) {}

void CControl::setValue(float v) { value = v; }

void CControl::setValueNormalized(float v) {
    // A non-finite input becomes 0 and is then clamped, so NaN maps to vmin. With vmin 20 and a
    // range of 100, 0.25 sets 45.
    if (!std::isfinite(v)) v = 0;
    v = v < 0 ? 0 : (v > 1 ? 1 : v);
    setValue(vmin + v * getRange());
}

float CControl::getValueNormalized() const {
    const float r = getRange();
    // A zero range gives 0 instead of a division by zero.
    return r != 0 ? (value - vmin) / r : 0.0f;
}

void CControl::bounceValue() {
    // The test is written as a negation so that NaN also becomes vmin.
    if (!(value >= vmin)) value = vmin;
    else if (value > vmax) value = vmax;
}

bool CControl::checkDefaultValue(CButtonState buttons) {
    if (!(buttons & kDefaultValueModifier) || !buttons.isLeftButton()) return false;
    beginEdit();
    setValue(defaultValue);
    valueChanged();
    endEdit();
    return true;
}

bool CControl::setValueFromGesture(float v) {
    const float before = value;
    value = v;
    bounceValue();
    if (value == before) return false;
    invalid();
    valueChanged();
    return true;
}

void CControl::toggleAsEdit() {
    beginEdit();
    value = (value == vmax) ? vmin : vmax;
    invalid();
    valueChanged();
    endEdit();
}

void CControl::valueChanged() {
    if (listener) listener->valueChanged(this);
}

void CControl::beginEdit() {
    if (editing++ > 0) return;
    if (listener) listener->controlBeginEdit(this);
    if (CFrame* frame = getFrame())
        if (frame->getEditor()) frame->getEditor()->beginEdit(tag);
}

void CControl::endEdit() {
    // An unmatched endEdit is ignored, so the counter never goes below zero.
    if (editing == 0) return;
    if (--editing > 0) return;
    if (CFrame* frame = getFrame())
        if (frame->getEditor()) frame->getEditor()->endEdit(tag);
    if (listener) listener->controlEndEdit(this);
}

bool CControl::isDirty() const { return dirty || oldValue != value; }

void CControl::setDirty(bool state) {
    CView::setDirty(state);
    if (state) oldValue = value + 1;   // differs from the value until drawn
    else oldValue = value;
}

bool CControl::onWheel(const CPoint&, const CMouseWheelAxis&, const float& distance, const CButtonState& buttons) {
    if (!getMouseEnabled()) return false;
    beginEdit();
    // Holding the zoom modifier makes each step a tenth as large: wheelInc 0.1 and distance 1 add
    // 0.01.
    value += distance * wheelInc * ((buttons & kZoomModifier) ? 0.1f : 1.0f);
    bounceValue();
    invalid();
    valueChanged();
    endEdit();
    return true;
}

}  // namespace VSTGUI
