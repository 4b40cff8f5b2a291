// The patch info, preferences and advanced random dialogs: their handlers
// are made anew at every open, once the front panel stands, and released
// before the frame so that each can take its view out of it.
#include "tarvon2/Dialogs/PatchInfoHandler.h"
#include "tarvon2/Dialogs/PreferencesHandler.h"
#include "tarvon2/Dialogs/RandomHandler.h"
#include "tarvon2/editor/TarvonGui.h"

void TarvonGui::makeDialogs() {
    releaseDialogs();
    patchInfoHandler = new PatchInfoHandler(engine, frame);
    preferencesHandler = new PreferencesHandler(engine, settings, frame);
    randomHandler = new RandomHandler(engine, frame);
}

void TarvonGui::releaseDialogs() {
    if (patchInfoHandler) patchInfoHandler->forget();
    patchInfoHandler = nullptr;
    delete preferencesHandler;
    preferencesHandler = nullptr;
    if (randomHandler) randomHandler->forget();
    randomHandler = nullptr;
}
