// The patch menu: four commands (open, save, save as, Auto Run) and the
// patch folder as a tree of sub-menus, every folder a bank and every patch
// file an entry. The editor's own patch load and save, which every patch
// command uses, and the program change and bank select that choose patches
// by their place in the current bank.
//
// The tree is rebuilt from the disk at every refresh, which destroys the
// folder sub-menus; nothing keeps a pointer into them across a rebuild:
// the current bank is kept as its folder and found again afterwards.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "mycommon/files/dirList.h"
#include "mycommon/menus/CMyOptionMenu.h"
#include "mycommon/text/TextHelpers.h"
#include "platform/gui/CFrame.h"
#include "platform/os/NativeDialogs.h"
#include "mycommon/controls/CTextDisplay.h"
#include "tarvon2/editor/EditorAlerts.h"
#include "tarvon2/Dialogs/PatchInfoHandler.h"
#include "tarvon2/editor/TarvonGui.h"
#include "tarvon2/engine/Tarvon.h"
#include "tarvon2/patch/TarvonPatchInfo.h"

using namespace VSTGUI;

namespace {

constexpr const char* kExtension = ".tarv";
constexpr const char* kFileType = "tarv";
constexpr const char* kPatchFolder = "Tarvon Patches";
constexpr int kPathSize = 1024;
constexpr int kFolderMenuStyle = 512;
// The tag of a patch file's entry: only such an entry names a file.
constexpr int kPatchFileEntry = 1;

bool isPatchFileEntry(const CMenuItem* item) {
    return item && item->getTag() == kPatchFileEntry && !item->isSeparator() && !item->getSubmenu();
}

// A title that program changes skip when they count entries.
bool isSkippedByProgramChange(const CMenuItem* item) {
    return item && item->getTitle().find("-M") != std::string::npos;
}

}  // namespace

bool TarvonGui::refreshPatchMenu(CMyOptionMenu* menu, const char*, int) {
    lastControl = nullptr;
    const bool built = buildPatchMenu(menu, 0);
    if (menu == patchMenu) findBankMenu();
    return built;
}

bool TarvonGui::buildPatchMenu(CMyOptionMenu* menu, int level) {
    if (!menu || !patchFolderList || !engine) return false;
    if (menu == patchMenu) {
        menu->removeAllEntry();
        menu->setStyle(0);

        // The open entry names the current patch by its place in the patch
        // folder: subfolders, a slash and the file's name.
        char current[kPathSize], name[kPathSize], title[kPathSize + 32];
        engine->getCurrentPatchFilename(current);
        const char* patchDir = engine->getPatchDir();
        const size_t prefix = std::strlen(patchDir);
        name[0] = 0;
        if (prefix > 0 && std::strncmp(current, patchDir, prefix) == 0)
            strip_extension(name, current + prefix, kExtension);
        if (name[0])
            std::snprintf(title, sizeof title, "Open Patch (now %s)", name);
        else
            copy_text(title, "Open Patch");

        openPatchEntry = menu->getNbEntries();
        menu->addEntry(title);
        menu->addEntry("-");
        savePatchEntry = menu->getNbEntries();
        menu->addEntry("Save Patch");
        savePatchAsEntry = menu->getNbEntries();
        menu->addEntry("Save Patch As");
        menu->addEntry("-");
        autoRunEntry = menu->getNbEntries();
        menu->addEntry(engine->getAutoRun() ? "Auto Run/Stop: On" : "Auto Run/Stop: Off");
        menu->addEntry("-");
        menu->unselectEntry();

        patchFolderList->refresh();
        patchFolderList->getFirstEntry();
        char folder[kPathSize + 32];
        std::snprintf(folder, sizeof folder, "%s%s", dataFolder, kPatchFolder);
        check_path(folder);
        menu->setPath(folder);
    }

    const int firstSorted = menu == patchMenu ? autoRunEntry : 0;
    while (dirEntry* e = patchFolderList->getCurrentEntry()) {
        if (e->getSubLevel() != level) break;   // the rest belongs to an enclosing folder
        patchFolderList->nextEntry();
        if (e->isDirectory()) {
            auto* folderMenu =
                new CMyOptionMenu(CRect(0, 0, 0, 0), this, element::PATCH_MENU, nullptr, nullptr, kFolderMenuStyle);
            folderMenu->unselectEntry();
            folderMenu->setPath(e->getPath());
            // The entry holds the sub-menu; a full menu refuses it, and its
            // folder's entries are still walked past.
            menu->addEntry(folderMenu, e->getFilename());
            buildPatchMenu(folderMenu, level + 1);
            folderMenu->addDependent(this);
            folderMenu->sort(0);
            folderMenu->forget();
        } else {
            char title[dirEntry::kTextSize];
            if (!strip_extension(title, e->getFilename(), kExtension)) continue;
            if (menu->addEntry(title)) menu->getEntry(menu->getNbEntries() - 1)->setTag(kPatchFileEntry);
        }
    }
    menu->sort(firstSorted);
    return true;
}

void TarvonGui::findBankMenu() {
    bankMenu = nullptr;
    if (!bankPath[0] || !patchMenu) return;
    // Depth first through the tree; the folder paths are unique.
    CMyOptionMenu* stack[64];
    int depth = 0;
    stack[depth++] = patchMenu;
    while (depth > 0) {
        CMyOptionMenu* menu = stack[--depth];
        if (std::strcmp(menu->getPath(), bankPath) == 0) {
            bankMenu = menu;
            return;
        }
        for (int k = menu->getSubMenuCount() - 1; k >= 0 && depth < 64; --k)
            if (CMyOptionMenu* sub = menu->getSubMenu(k)) stack[depth++] = sub;
    }
}

void TarvonGui::setBankMenu(CMyOptionMenu* menu) {
    bankMenu = menu;
    copy_text(bankPath, menu ? menu->getPath() : "");
}

bool TarvonGui::loadPatchEntry(CMyOptionMenu* menu, int entry) {
    const CMenuItem* item = menu ? menu->getEntry(entry) : nullptr;
    if (!isPatchFileEntry(item)) return false;
    char path[kPathSize];
    const int n = std::snprintf(path, sizeof path, "%s/%s%s", menu->getPath(), item->getTitle().c_str(), kExtension);
    if (n < 0 || n >= static_cast<int>(sizeof path)) return false;
    check_path(path);
    return loadPatch(path);
}

bool TarvonGui::handlePatchMenu(CMyOptionMenu* menu) {
    if (!menu) return false;
    const int i = menu->getCurrentIndex();
    const bool loaded = loadPatchEntry(menu, i);
    if (loaded) {
        patchIndex = i;
        refreshPatchMenu(patchMenu);
        refreshPanel();
    }
    return loaded;
}

bool TarvonGui::selectPatchNow(int number, bool fromMidi) {
    if (!bankMenu) return false;
    const int count = bankMenu->getNbEntries();
    if (count <= 0) return false;   // an empty bank has nothing to load
    const int n = number < 0 ? 0 : (number >= count ? count - 1 : number);
    int k = n;
    if (fromMidi) {
        // Titles holding "-M" give up their program number to the entries after them.
        k = 0;
        for (int i = 0; i < n; ++i)
            if (!isSkippedByProgramChange(bankMenu->getEntry(i))) ++k;
    }
    bankMenu->setCurrent(k);
    const bool loaded = loadPatchEntry(bankMenu, k);
    if (loaded) {
        patchIndex = n;
        refreshPatchMenu(patchMenu);
    }
    return loaded;
}

bool TarvonGui::selectBankNow(int bank) {
    if (!bankMenu || !patchMenu) return false;
    CMyOptionMenu* folder = patchMenu->getSubMenu(bank < 0 ? 0 : bank);
    if (!folder) return false;
    setBankMenu(folder);
    bankIndex = bank < 0 ? 0 : bank;
    return true;
}

CMessageResult TarvonGui::notify(CBaseObject* sender, IdStringPtr message) {
    // The patch tree's choices are loaded from valueChanged; a change
    // message of the same choice must not load the patch a second time.
    return CBaseObject::notify(sender, message);
}

bool TarvonGui::loadPatch(const char* path) {
    if (!engine || !path || !engine->loadPatch(path)) return false;
    setPatchDisplay(path);
    startKnobAnimation();
    refreshPanel();
    RedrawAll();
    if (patchInfoHandler) patchInfoHandler->update();   // its text follows the patch, shown or not
    rebuildCables(true);
    return true;
}

bool TarvonGui::savePatch(const char* path) {
    if (!engine || !path) return false;
    const bool saved = engine->savePatch(path);
    if (saved) {
        setPatchDisplay(path);
        RedrawAll();
    } else {
        alert(editoralerts::kSaveFailed, editoralerts::kHeading);
    }
    return saved;
}

void TarvonGui::setPatchDisplay(const char* path) {
    if (!path) return;
    char cut[kPathSize];
    if (!strip_extension(cut, path, kExtension)) return;
    const char* slash = std::strrchr(cut, '/');
    if (!slash || !patchNameDisplay) return;
    // Every panel refresh shows the name: it is repainted only when it changed.
    if (std::strcmp(patchNameDisplay->getText(), slash + 1) == 0) return;
    patchNameDisplay->setText(slash + 1);
    patchNameDisplay->setDirty(true);
}

void TarvonGui::openPatchCommand() {
    if (!engine) return;
    pendingDialog.await(myOpenSingleFile(pendingDialog.dialog(), dataFolder, kFileType, "Open Tarvon Patch"),
                        PendingDialog::Command::kOpenPatch);
}

void TarvonGui::openPatchAnswered(const char* path) {
    loadPatch(path);
    refreshPatchMenu(patchMenu);
    const TarvonPatchInfo* info = engine->getPatchInfo();
    if (info && info->hasInfo && patchInfoHandler) patchInfoHandler->open();
}

void TarvonGui::savePatchCommand() {
    if (!engine) return;
    // Without a name, or with one a restored session lent, it asks for one.
    char current[kPathSize];
    if (engine->getCurrentPatchFilename(current)[0] && !engine->currentPatchFileNeedsAName())
        savePatch(current);
    else
        savePatchAsCommand();
}

void TarvonGui::savePatchAsCommand() {
    if (!engine) return;
    // The panel opens in the current patch's folder, else in the patch folder.
    char start[kPathSize];
    engine->getCurrentPatchFilename(start);
    if (char* slash = std::strrchr(start, '/'))
        *slash = 0;
    else
        engine->getPatchDir(start);
    pendingDialog.await(mySaveSingleFile(pendingDialog.dialog(), start, kFileType, "Save Tarvon Patch"),
                        PendingDialog::Command::kSavePatchAs);
}

void TarvonGui::savePatchAsAnswered(const char* path) {
    savePatch(path);
    refreshPatchMenu(patchMenu);
}
