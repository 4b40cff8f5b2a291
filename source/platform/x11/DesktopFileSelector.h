#pragma once
// The toolkit's open and save panels, shown by the desktop's dialog
// program. Stateless: one instance serves every editor of the process.
#include "platform/gui/CNewFileSelector.h"

class DesktopFileSelector : public VSTGUI::CNewFileSelector::Backend {
public:
    bool run(const VSTGUI::CNewFileSelector::Request& request, std::vector<std::string>& files) override;
    // Installs the shared instance as the toolkit's panel backend.
    static void install();
};
