#pragma once
// A view with a value from min to max, a tag and a listener that hears of
// every change, with begin/end of edit brackets that also reach the editor.
#include "platform/gui/CView.h"

namespace VSTGUI {

class CControl;

class CControlListener {
public:
    virtual ~CControlListener() = default;
    virtual void valueChanged(CControl* control) = 0;
    virtual void controlBeginEdit(CControl*) {}
    virtual void controlEndEdit(CControl*) {}
    // Return 1 when the click was used (the control then ignores it).
    virtual int controlModifierClicked(CControl*, CButtonState) { return 0; }
};

class CControl : public CView {
public:
    enum { kZoomModifier = kShift, kDefaultValueModifier = kControl };

    CControl(const CRect& size, CControlListener* listener = nullptr, int tag = 0, CBitmap* background = nullptr);
    // A copy reports to the same listener but is not in an edit.
    CControl(const CControl& other);
    CLASS_METHODS(CControl, CView)

    virtual void setValue(float v);
    virtual float getValue() const { return value; }
    virtual void setValueNormalized(float v);
    virtual float getValueNormalized() const;
    float getOldValue() const { return oldValue; }
    void setOldValue(float v) { oldValue = v; }
    virtual void setMin(float v) { vmin = v; }
    virtual void setMax(float v) { vmax = v; }
    float getMin() const { return vmin; }
    float getMax() const { return vmax; }
    float getRange() const { return vmax - vmin; }
    void setDefaultValue(float v) { defaultValue = v; }
    float getDefaultValue() const { return defaultValue; }
    void setWheelInc(float v) { wheelInc = v; }
    float getWheelInc() const { return wheelInc; }

    // Clamps the value to min..max (NaN becomes min).
    void bounceValue();
    // Sets the default value when the default-value modifier is held, and
    // reports whether it did (with begin/end edit and valueChanged).
    virtual bool checkDefaultValue(CButtonState buttons);

    virtual void valueChanged();
    // A value from a gesture: clamped, and when it differs from the current
    // one, redrawn and reported. Returns whether it changed.
    bool setValueFromGesture(float v);
    // Flips between minimum and maximum as one complete edit.
    void toggleAsEdit();
    virtual void beginEdit();
    virtual void endEdit();
    bool isEditing() const { return editing > 0; }

    void setListener(CControlListener* l) { listener = l; }
    CControlListener* getListener() const { return listener; }
    void setTag(int t) { tag = t; }
    int getTag() const { return tag; }

    bool isDirty() const override;
    void setDirty(bool state = true) override;

    using CView::onWheel;
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState& buttons) override;

protected:
    CControlListener* listener;
    int tag;
    float value = 0;
    float oldValue = 1;
    float vmin = 0;
    float vmax = 1;
    float defaultValue = 0.5f;
    float wheelInc = 0.1f;
    int editing = 0;
};

}  // namespace VSTGUI
