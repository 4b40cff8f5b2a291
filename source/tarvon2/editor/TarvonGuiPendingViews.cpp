// Placeholder for the views whose classes are not in the library yet: the
// sprites (easter egg, arrow), the about box and the intro ripple. Until
// they are, the panel is built without them. Replaced by
// TarvonGuiOverlays.cpp.
#include "tarvon2/editor/TarvonGui.h"

void TarvonGui::buildEasterEggSprite(VSTGUI::CFrame*) {}
void TarvonGui::buildOverlays(VSTGUI::CFrame*, PanelBuilder&) {}
void TarvonGui::releaseEasterEggSprite() {}
void TarvonGui::easterEggCheck() {}
