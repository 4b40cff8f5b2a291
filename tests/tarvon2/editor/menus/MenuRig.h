#pragma once
// The editor open off-screen over a fresh data folder, with a scripted
// menu presenter in its frame (a choice is a path of entry numbers through
// the sub-menus), scripted file panels and alerts, and helpers that write
// patch files told apart by their cutoff value.
#include <filesystem>
#include <string>
#include <vector>

#include "ScriptedProcessRunner.h"
#include "mycommon/menus/CMyOptionMenu.h"
#include "platform/gui/CFrame.h"
#include "platform/gui/GuiTestSupport.h"
#include "tarvon2/editor/panel/EditorRig.h"
#include "tarvon2/editor/settings/GuiConfigFile.h"
#include "tarvon2/engine/Tarvon.h"

namespace menutest {

constexpr int kCutoff = 1;

class MenuRig : public editortest::EditorRig {
public:
    MenuRig() { std::filesystem::create_directories(patchFolder()); }

    // Writes Gui.ini with these settings (and the current key map) before open.
    void writeSettings(const GuiSettings& settings) { WriteGuiConfig(folder.c_str(), settings); }

    bool openPanel() {
        if (!open()) return false;
        frame()->setMenuPresenter(&presenter);
        return true;
    }

    std::string patchFolder() const { return folder + "Tarvon Patches/"; }

    // A patch file (relative to the patch folder) whose cutoff is the value.
    std::string writePatch(const std::string& relative, float cutoff) {
        const std::string path = patchFolder() + relative;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        char before[1024];
        engine->getCurrentPatchFilename(before);
        const float kept = engine->getParameter(kCutoff);
        engine->setParameter(kCutoff, cutoff);
        engine->savePatch(path.c_str());
        engine->setParameter(kCutoff, kept);
        engine->setCurrentPatchFilename(before);
        return path;
    }

    std::string currentFile() const {
        char path[1024];
        engine->getCurrentPatchFilename(path);
        return path;
    }
    float cutoff() const { return engine->getParameter(kCutoff); }

    // Pops the menu up and chooses the entry at the end of the path.
    bool choose(CMyOptionMenu* menu, std::vector<int> path) {
        presenter.script.push_back(std::move(path));
        return menu->popup();
    }

    // Entry titles of a menu, separators as "-".
    static std::vector<std::string> titles(VSTGUI::COptionMenu* menu) {
        std::vector<std::string> out;
        for (int i = 0; menu && i < menu->getNbEntries(); ++i) {
            VSTGUI::CMenuItem* item = menu->getEntry(i);
            out.push_back(item->isSeparator() ? "-" : item->getTitle());
        }
        return out;
    }
    // The entry number of a title, -1 when the menu has none.
    static int entryOf(VSTGUI::COptionMenu* menu, const std::string& title) {
        const std::vector<std::string> t = titles(menu);
        for (size_t i = 0; i < t.size(); ++i)
            if (t[i] == title) return static_cast<int>(i);
        return -1;
    }

    // The argument that starts with the prefix in a recorded call, empty when none.
    static std::string argument(const std::vector<std::string>& call, const std::string& prefix) {
        for (const std::string& a : call)
            if (a.compare(0, prefix.size(), prefix) == 0) return a.substr(prefix.size());
        return "";
    }

    guitest::ScriptedMenuPresenter presenter;
    testsupport::ScriptedProcessRunner runner;
};

}  // namespace menutest
