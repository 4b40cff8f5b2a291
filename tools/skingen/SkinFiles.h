#pragma once
// What the generator leaves in the data folder: the skin definition
// "Tarvon.skn", its pictures below "Tarvon Skin/", and a "Gui.ini" with
// the editor's default settings. Each returns false, with a message on
// stderr, when a file cannot be written.
#include <string>

#include "PanelLayout.h"

namespace skingen {

extern const char* const kSkinFile;

// folder ends with a slash.
bool writeSkin(const std::string& folder, const PanelLayout& layout);
bool writeGuiIni(const std::string& folder);
// The panel as the editor would show it, composed from the written skin
// (parsed and loaded as the editor does) with a few controls turned.
bool writePreview(const std::string& folder, const std::string& png);

}  // namespace skingen
