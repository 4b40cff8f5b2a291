#include "tarvon2/editor/events/MidiLight.h"

#include "mycommon/controls/CMyMovieBitmap.h"

void MidiLight::attach(CMyMovieBitmap* light) {
    led = light;
    if (!led) return;
    led->setMin(0.0f);
    led->setMax(1.0f);
}

void MidiLight::show(bool on, unsigned long now) {
    if (!led) return;
    if (on) litAt = now;
    led->setValue(on ? 1.0f : 0.0f);
}

void MidiLight::putOutWhenDue(unsigned long now) {
    // The tick count may wrap; a time stamp ahead of now counts as not due.
    if (static_cast<long>(now - litAt) <= static_cast<long>(kLitTicks)) return;
    if (led && led->getValue() == 1.0f) led->setValue(0.0f);
    litAt = now;
}

void MidiLight::showActivity(int flag) {
    if (led) led->setValue(static_cast<float>(flag));
}
