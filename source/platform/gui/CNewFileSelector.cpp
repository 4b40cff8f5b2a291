/*
 * Starts a panel through the installed backend and collects its answer on a later poll.
 */
#include "platform/gui/CNewFileSelector.h"

namespace VSTGUI {

namespace {
CNewFileSelector::Backend* gBackend = nullptr;   // set once by the window layer
}

void CNewFileSelector::setBackend(Backend* backend) { gBackend = backend; }

CNewFileSelector::CNewFileSelector(Style style) : request{style, "", "", "", {}, false} {}

CNewFileSelector* CNewFileSelector::create(CFrame*, Style style) { return new CNewFileSelector(style); }

bool CNewFileSelector::run() {
    // Refuses a second run while this selector's panel is open, or when no backend was installed.
    if (panel || !gBackend) return false;
    selected.clear();
    panel = gBackend->start(request);
    return panel != nullptr;
}

bool CNewFileSelector::poll() {
    if (!panel) return false;
    std::vector<std::string> files;
    if (!panel->poll(files)) return false;
    // Dropping the ended panel makes isRunning false and lets run start again.
    panel.reset();
    // With multi-selection off, only the first path is kept.
    if (!request.allowMultiFileSelection && files.size() > 1) files.resize(1);
    selected = std::move(files);
    return true;
}

const char* CNewFileSelector::getSelectedFile(int index) const {
    return (index >= 0 && index < getNumSelectedFiles()) ? selected[static_cast<size_t>(index)].c_str() : nullptr;
}

}  // namespace VSTGUI
