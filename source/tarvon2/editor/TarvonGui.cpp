// Construction, the editor factory, and the window's open and close.
#include "tarvon2/editor/TarvonGui.h"

#include <cstring>

#include "mycommon/files/dirList.h"
#include "mycommon/skin/Skin.h"
#include "mycommon/text/TextHelpers.h"
#include "platform/gui/CBitmap.h"
#include "platform/gui/CFrame.h"
#include "tarvon2/editor/EditorAlerts.h"
#include "tarvon2/editor/bundle/BundleImages.h"
#include "tarvon2/editor/elements/ElementTable.h"
#include "tarvon2/editor/elements/ParameterTags.h"
#include "tarvon2/editor/settings/GuiConfigFile.h"
#include "tarvon2/engine/EditorFactory.h"
#include "tarvon2/engine/Tarvon.h"

using namespace VSTGUI;

namespace {

AEffEditor* makeTarvonGui(AudioEffectX* effect) { return new TarvonGui(effect); }

// A bundle image, or null when the bundle lacks it.
CBitmap* bundleImage(const char* name) {
    auto* bitmap = new CBitmap(CResourceDescription(name));
    if (bitmap->isLoaded()) return bitmap;
    bitmap->forget();
    return nullptr;
}

void release(CBitmap*& bitmap) {
    if (bitmap) bitmap->forget();
    bitmap = nullptr;
}

}  // namespace

void installTarvonEditor() { setEditorFactory(&makeTarvonGui); }

TarvonGui::TarvonGui(void* effect)
    : AEffGUIEditor(effect), engine(dynamic_cast<Tarvon*>(static_cast<AudioEffect*>(effect))) {
    rect.top = 0;
    rect.left = 0;
    rect.bottom = kDefaultHeight;
    rect.right = kDefaultWidth;
}

TarvonGui::~TarvonGui() {
    // The engine is gone by now (it deletes its editor last): close without it.
    engine = nullptr;
    if (isOpen() || frame || skin || dataFolder[0]) close();
}

bool TarvonGui::open(void* parentWindow) {
    opening = true;
    const bool panelOpened = openPanel(parentWindow);
    opening = false;
    return panelOpened;
}

bool TarvonGui::openPanel(void* parentWindow) {
    // What a failed open left behind goes first.
    if (frame || skin) releasePanel();
    // 1. The window. A null parent builds the panel without one (off-screen).
    const ERect hostRect = rect;
    const bool windowMade = AEffGUIEditor::open(parentWindow);
    if (parentWindow && !windowMade) return false;
    idleCount = 0;
    claimEditorThread();
    inbox.clear();
    locationAlertShown = false;

    // 2. The skin, which learns the element names.
    skin = new Skin;
    skin->set_token_tab(token_tab, token_count);

    // 3. The defaults the file is read over.
    const int splash = settings.showSplashSequence;
    settings.setDefaults();
    settings.showSplashSequence = splash;
    bankMenu = nullptr;

    // 4. Gui.ini from the data folder.
    dataFolder[0] = 0;
    if (engine) copy_text(dataFolder, engine->getPlugDir());
    guiConfigRead = ReadGuiConfig(dataFolder);
    if (!guiConfigRead) {
        alert(editoralerts::kReinstall, editoralerts::kHeading);
        return false;
    }

    // 5. The skin file.
    SelectSkin(settings.skinPath);

    // 6.
    floatingDisplayTick = now();
    knobAnimationTick = 0;
    lastControl = nullptr;

    // 7. Its images.
    if (!skinValid) {
        settings.skinPath[0] = 0;
        alertLocatingProblem();
        return false;
    }
    skin->loadBitmaps(dataFolder);

    // 8. The panel's own image and the bundle's. Without a BACKGROUND image
    // there is no panel to build: the skin is abandoned as for any missing
    // mandatory image.
    backgroundBitmap = skin->getBitmap(element::BACKGROUND);
    if (backgroundBitmap) backgroundBitmap->remember();
    registerBundleImages();
    splashBitmap = bundleImage("splashscreen.png");
    scrollBitmap = bundleImage("upscroll.png");
    easterEggBitmap = bundleImage("bunnybug.png");
    cordPlugBitmap = bundleImage("cordplug.png");
    if (!backgroundBitmap) {
        skinValid = false;
        settings.skinPath[0] = 0;
        alert(editoralerts::kSkinProblem, editoralerts::kErrorHeading);
        return false;
    }

    // 9. The panel's size.
    const CRect background = skin->getRect(element::BACKGROUND);
    panelWidth = static_cast<int>(background.right);
    panelHeight = static_cast<int>(background.bottom);

    // 10.
    setKnobMode(engine ? engine->getGuiKnobMode() : 2);

    // 11. The frame.
    frame = new CFrame(background, this);
    frame->setBackground(backgroundBitmap);
    frame->setViewSize(CRect(0, 0, panelWidth, panelHeight), false);

    // 12. The controls.
    if (!buildFrame(frame)) {
        settings.skinPath[0] = 0;
        alert(editoralerts::kSkinProblem, editoralerts::kErrorHeading);
        return false;
    }

    // 13. The controls hold their images now.
    skin->forgetBitmaps();

    // 14. Idle and interaction state.
    const unsigned long t = now();
    midiLight.restartClock();
    eggTick = blinkTick = ledTick = cordTick = t;
    eggCounter = 0;
    draggedCord = editedTag = dragSocket = shownParameter = previousShownParameter = previewKey = -1;
    blinkPhase = blinkPhase2 = 0.0f;
    dirtyRectIndex = bankIndex = patchIndex = 0;

    // 15. The engine keeps the parameter controls for display.
    for (const parametertags::Registered& r : parametertags::kRegistered) {
        parameterControls[r.parameter] = getElement(r.tag);
        if (engine) engine->setParameterData(r.parameter, parameterControls[r.parameter]);
    }

    // 16. The dialogs.
    makeDialogs();

    // 17.
    opened.store(true, std::memory_order_relaxed);
    panelBuilt = true;

    // 18. Everything shows the engine's state.
    refreshPanel();
    rebuildCables(true);
    RedrawAll();

    // 19.
    lastWindowX = lastWindowY = 0;
    firstIdle = 1;

    // 21. Off whatever the file said; close writes them back so.
    settings.showSplashSequence = 0;
    settings.antiAliasing = 0;

    // The host sized its window before the skin was known: ask it for the
    // skin's size (hosts that ask again after opening need not).
    if (windowMade && engine && (rect.right != hostRect.right || rect.bottom != hostRect.bottom))
        engine->sizeWindow(rect.right - rect.left, rect.bottom - rect.top);
    return true;
}

void TarvonGui::close() {
    opened.store(false, std::memory_order_relaxed);
    // A dialog still open goes with the window, and its command with it.
    pendingDialog.cancel();
    if (dataFolder[0]) WriteGuiConfig(dataFolder);
    releasePanel();
    dataFolder[0] = 0;
    AEffGUIEditor::close();
}

void TarvonGui::releasePanel() {
    opened.store(false, std::memory_order_relaxed);
    // The engine keeps no pointer to a control that is about to go.
    for (int p = 0; p < 128; ++p) {
        if (parameterControls[p] && engine) engine->setParameterData(p, nullptr);
        parameterControls[p] = nullptr;
    }
    releaseEasterEggSprite();
    releaseDialogs();   // they take their views out of the frame
    if (frame) {
        frame->setPlatformFrame(nullptr);
        frame->setMenuPresenter(nullptr);
        frame->forget();
        frame = nullptr;
    }
    delete patchFolderList;
    patchFolderList = nullptr;
    delete skin;
    skin = nullptr;
    release(backgroundBitmap);
    release(splashBitmap);
    release(scrollBitmap);
    release(easterEggBitmap);
    release(cordPlugBitmap);
    release(patchButtonBitmap);

    // Nothing reached after close may use the released views.
    std::memset(elements, 0, sizeof elements);
    std::memset(noteLeds, 0, sizeof noteLeds);
    std::memset(vcKnobs, 0, sizeof vcKnobs);
    std::memset(sockets, 0, sizeof sockets);
    std::memset(cords, 0, sizeof cords);
    std::memset(dirtyRects, 0, sizeof dirtyRects);
    std::memset(skinControls, 0, sizeof skinControls);
    socketCount = cordCount = skinControlCount = 0;
    midiLight.forget();
    patchNameDisplay = nullptr;
    patchButton = nextPatchButton = prevPatchButton = patternMenuButton = optionMenuButton = nullptr;
    patchMenu = socketMenu = patternMenu = optionMenu = filterMenu = bankMenu = nullptr;
    floatingDisplay = nullptr;
    arrowSprite = easterEggSprite = nullptr;
    aboutBox = nullptr;
    introEffect = nullptr;
    lastControl = nullptr;
    draggedCord = editedTag = -1;
}

bool TarvonGui::ReadGuiConfig(const char* folder) { return ::ReadGuiConfig(folder, settings); }

bool TarvonGui::WriteGuiConfig(const char* folder) { return ::WriteGuiConfig(folder, settings); }

void TarvonGui::alertLocatingProblem() {
    if (locationAlertShown) return;
    locationAlertShown = true;
    alert(editoralerts::kLocatingFiles, editoralerts::kErrorHeading);
}

CControl* TarvonGui::getElement(int id) const {
    return id >= 0 && id <= element::kLastElementId ? elements[id] : nullptr;
}

CControl* TarvonGui::getSkinControl(int i) const {
    return i >= 0 && i < skinControlCount ? skinControls[i] : nullptr;
}

CControl* TarvonGui::parameterControl(int index) const {
    return index >= 0 && index < 128 ? parameterControls[index] : nullptr;
}

CMyOptionMenu* TarvonGui::getMenu(int tag) const {
    switch (tag) {
        case element::PATCH_MENU: return patchMenu;
        case element::SOCKET_MENU: return socketMenu;
        case element::PATTERN_MENU: return patternMenu;
        case element::OPTION_MENU: return optionMenu;
        case element::FILTER_MENU: return filterMenu;
        default: return nullptr;
    }
}
