// Skin selection: the chosen skin file or, failing that, the default skin
// of the data folder; the cord style and the window size come with it.
#include <string>

#include "mycommon/skin/Skin.h"
#include "tarvon2/editor/TarvonGui.h"

using namespace VSTGUI;

namespace {

// A usable skin parses and places the panel's BACKGROUND.
bool parseUsable(Skin& skin, const char* path) {
    return path && path[0] && skin.Parse(path) && skin.findSkinIndex(element::BACKGROUND) >= 0;
}

}  // namespace

bool TarvonGui::SelectSkin(const char* path) {
    cableType = 0;
    chosenSkinInUse = false;
    if (!skin) {
        skinValid = false;
        return true;
    }
    if (parseUsable(*skin, path)) {
        skinValid = true;
        chosenSkinInUse = true;
        cableType = skin->getCableType();
    } else if (parseUsable(*skin, (std::string(dataFolder) + "Tarvon.skn").c_str())) {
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
