#pragma once
// The toolkit's open and save panels, shown by the desktop's dialog
// program without waiting for it. Stateless: one instance serves every
// editor of the process; each panel it starts keeps its own dialog.
#include "platform/gui/CNewFileSelector.h"

class DesktopFileSelector : public VSTGUI::CNewFileSelector::Backend {
public:
    std::unique_ptr<VSTGUI::CNewFileSelector::Panel> start(const VSTGUI::CNewFileSelector::Request& request) override;
    // Installs the shared instance as the toolkit's panel backend.
    static void install();
};
