// Stand-ins for the menu commands until their own files land: the patch
// menu's tree and the pattern and option menu commands replace these
// definitions (and this file). The patch load and save already do what
// the panel needs of them.
#include "tarvon2/Dialogs/PatchInfoHandler.h"
#include "tarvon2/editor/TarvonGui.h"
#include "tarvon2/engine/Tarvon.h"

bool TarvonGui::loadPatch(const char* path) {
    if (!engine || !engine->loadPatch(path)) return false;
    startKnobAnimation();
    UpdatePatternSection();
    refreshPanel();
    RedrawAll();
    if (patchInfoHandler) patchInfoHandler->update();
    rebuildCables(true);
    return true;
}

bool TarvonGui::savePatch(const char* path) {
    if (!engine || !engine->savePatch(path)) return false;
    RedrawAll();
    return true;
}

bool TarvonGui::refreshPatchMenu(CMyOptionMenu*, const char*, int) {
    lastControl = nullptr;
    return true;
}

bool TarvonGui::handlePatchMenu(CMyOptionMenu*) { return false; }

void TarvonGui::setPatchDisplay(const char*) {}

void TarvonGui::patternDispatch(int) {}

void TarvonGui::optionDispatch(int) {}
