// Skin selection: the chosen skin file or, failing that, the default skin
// of the data folder; the cord style and the window size come with it.
#include <string>

#include "mycommon/skin/Skin.h"
#include "tarvon2/editor/EditorAlerts.h"
#include "tarvon2/editor/TarvonGui.h"

using namespace VSTGUI;

namespace {

// A usable skin parses and places the panel's BACKGROUND.
bool parseUsable(Skin& skin, const char* path) {
    return path && path[0] && skin.Parse(path) && skin.findSkinIndex(element::BACKGROUND) >= 0;
}

// The window is 2 pixels narrower and 1 shorter than the BACKGROUND's
// edges; a skin whose window would pass the bound (a panel of gigabytes that
// freezes the host, or sizes the 16-bit rectangle wrongly) is not used.
bool windowFits(const Skin& skin) {
    const CRect background = skin.getRect(element::BACKGROUND);
    return background.right - 2 <= TarvonGui::kMaxWindowSide && background.bottom - 1 <= TarvonGui::kMaxWindowSide;
}

}  // namespace

bool TarvonGui::SelectSkin(const char* path) {
    cableType = 0;
    chosenSkinInUse = false;
    if (!skin) {
        skinValid = false;
        return true;
    }
    const bool chosenParsed = parseUsable(*skin, path);
    const bool chosenFits = chosenParsed && windowFits(*skin);
    if (chosenParsed && !chosenFits) {
        // Refused with the skin alert, for the default skin; the setting no
        // longer names it.
        alert(editoralerts::kSkinProblem, editoralerts::kErrorHeading);
        settings.skinPath[0] = 0;
    }
    if (chosenFits) {
        skinValid = true;
        chosenSkinInUse = true;
        cableType = skin->getCableType();
    } else if (parseUsable(*skin, (std::string(dataFolder) + "Tarvon.skn").c_str()) && windowFits(*skin)) {
        // The default skin draws its cords in the default style, whatever it says.
        skinValid = true;
    } else {
        skinValid = false;
        alertLocatingProblem();
    }
    if (!skinValid) return true;   // the window keeps its size

    // The window is 2 pixels narrower and 1 shorter than the BACKGROUND's edges.
    const CRect background = skin->getRect(element::BACKGROUND);
    rect.top = 0;
    rect.left = 0;
    rect.right = static_cast<VstInt16>(background.right - 2);
    rect.bottom = static_cast<VstInt16>(background.bottom - 1);
    panelWidth = rect.right - 2;
    panelHeight = rect.bottom - 1;
    return true;
}
