#include "platform/x11/DesktopFileSelector.h"

#include "platform/os/DesktopDialogs.h"

using VSTGUI::CNewFileSelector;

bool DesktopFileSelector::run(const CNewFileSelector::Request& request, std::vector<std::string>& files) {
    FilePanelRequest panel;
    switch (request.style) {
        case CNewFileSelector::kSelectFile:
            panel.mode = request.allowMultiFileSelection ? FilePanelRequest::kOpenMultiple : FilePanelRequest::kOpen;
            break;
        case CNewFileSelector::kSelectSaveFile: panel.mode = FilePanelRequest::kSave; break;
        case CNewFileSelector::kSelectDirectory: panel.mode = FilePanelRequest::kChooseFolder; break;
    }
    panel.title = request.title;
    panel.startFolder = request.initialPath;
    panel.defaultName = request.defaultSaveName;
    for (const VSTGUI::CFileExtension& e : request.extensions)
        if (!e.getExtension().empty()) panel.types.push_back(e.getExtension());
    return showFilePanel(panel, files) == DialogOutcome::kConfirmed;
}

void DesktopFileSelector::install() {
    static DesktopFileSelector shared;
    CNewFileSelector::setBackend(&shared);
}
