#pragma once
// Told when something is dropped on a control that accepts drops.
#include "platform/gui/CControl.h"
#include "platform/gui/CDragContainer.h"

class CDropListener {
public:
    virtual ~CDropListener() = default;
    // True when the listener took the drop.
    virtual bool onControlDrop(VSTGUI::CControl* control, VSTGUI::CDragContainer* drag, const VSTGUI::CPoint& where) = 0;
};
