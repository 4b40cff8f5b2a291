#pragma once
// A mix-in the knob and the lit button list after their toolkit base. It
// holds nothing and does nothing; it marks the controls that follow the
// panel's modifier keys (Shift fine, Alt swaps the knob mode).
class CControlModifier {
public:
    CControlModifier() {}
};
