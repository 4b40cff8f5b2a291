/*
 * Maps the toolkit's file selector request onto a desktop dialog request and returns a panel that
 * the toolkit polls. The dialog starts as the panel is made, and each panel owns one dialog.
 */
#include "platform/x11/DesktopFileSelector.h"

#include "platform/os/DesktopDialogs.h"

using VSTGUI::CNewFileSelector;

namespace {

class DesktopPanel : public CNewFileSelector::Panel {
public:
    explicit DesktopPanel(const FilePanelRequest& request) { dialog.showFilePanel(request); }
    bool poll(std::vector<std::string>& files) override {
        if (!dialog.poll()) return false;
        // Until the dialog ends poll answers false and leaves files alone; a dialog that was not
        // confirmed yields an empty list.
        files = dialog.outcome() == DialogOutcome::kConfirmed ? dialog.files() : std::vector<std::string>{};
        return true;
    }

private:
    DesktopDialog dialog;
};

}  // namespace

std::unique_ptr<CNewFileSelector::Panel> DesktopFileSelector::start(const CNewFileSelector::Request& request) {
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
    // Empty extensions are left out rather than sent as a type.
    for (const VSTGUI::CFileExtension& e : request.extensions)
        if (!e.getExtension().empty()) panel.types.push_back(e.getExtension());
    return std::make_unique<DesktopPanel>(panel);
}

void DesktopFileSelector::install() {
    // One instance for the process, so installing again sets the same backend.
    static DesktopFileSelector shared;
    CNewFileSelector::setBackend(&shared);
}
