#include "platform/gui/CNewFileSelector.h"

namespace VSTGUI {

namespace {
CNewFileSelector::Backend* gBackend = nullptr;   // set once by the window layer
}

void CNewFileSelector::setBackend(Backend* backend) { gBackend = backend; }

CNewFileSelector::CNewFileSelector(Style style) : request{style, "", "", "", {}, false} {}

CNewFileSelector* CNewFileSelector::create(CFrame*, Style style) { return new CNewFileSelector(style); }

bool CNewFileSelector::runModal() {
    selected.clear();
    if (!gBackend) return false;
    std::vector<std::string> files;
    if (!gBackend->run(request, files) || files.empty()) return false;
    if (!request.allowMultiFileSelection) files.resize(1);
    selected = std::move(files);
    return true;
}

const char* CNewFileSelector::getSelectedFile(int index) const {
    return (index >= 0 && index < getNumSelectedFiles()) ? selected[static_cast<size_t>(index)].c_str() : nullptr;
}

}  // namespace VSTGUI
