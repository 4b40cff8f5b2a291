// The editor's settings file with its defaults and the built-in keyboard
// map, written by the editor's own writer.
#include <cstdio>

#include "SkinFiles.h"
#include "tarvon2/editor/settings/GuiConfigFile.h"

namespace skingen {

bool writeGuiIni(const std::string& folder) {
    resetKeymap();
    if (!WriteGuiConfig(folder.c_str(), GuiSettings())) {
        std::fprintf(stderr, "cannot write %sGui.ini\n", folder.c_str());
        return false;
    }
    return true;
}

}  // namespace skingen
