#pragma once
// The plug-in's editor: the bitmap front panel that the host opens in its
// window. The engine makes one per instance (createEditor); every open
// builds the skin, the frame and every control anew, every close releases
// them and writes Gui.ini.
//
// The class is spread over topic files, in sections that mirror the
// editor's tests:
//   TarvonGui.cpp              construction, the editor factory, open, close
// panel/: the panel built from the skin, and what it shows
//   TarvonGuiSkin.cpp          skin selection and the window size
//   TarvonGuiFrontPanel.cpp    the front panel built from the skin
//   TarvonGuiPatchBay.cpp      sockets, the patch bay's knobs, the cord views
//                              and the floating display
//   TarvonGuiOverlays.cpp      the sprites, the about box and the intro ripple
//   TarvonGuiSkinBuilder.cpp   controls named by the skin itself (buildGUI)
//   TarvonGuiRefresh.cpp       the panel shows the engine's state; cords
//   TarvonGuiPatternSection.cpp the step being programmed
//   TarvonGuiFloatingDisplay.cpp the floating display's texts and time-out
//   TarvonGuiParameters.cpp    parameter display, automation, begin/end edit
//   PanelBuilder               a control from a skin element
// events/: what a control's report, the engine and the idle call do
//   TarvonGuiControlEvents.cpp valueChanged: what a control's report does
//   TarvonGuiPanelKeys.cpp     valueChanged: sequencer keys, digits,
//                              switches, option buttons, pitch keyboard
//   TarvonGuiMenuEvents.cpp    valueChanged: menus, menu and patch buttons
//   TarvonGuiSocketEvents.cpp  valueChanged: cords dragged between sockets,
//                              the socket menu
//   TarvonGuiEngineHooks.cpp   what the engine calls from any thread: handed
//                              to the editor's thread, applied at idle
//   TarvonGuiIdle.cpp          the host's idle call
//   MidiLight                  the MIDI activity light, lit by the engine
//                              and put out at idle
// menus/: the menus, the computer keyboard and the dialogs
//   TarvonGuiMenus.cpp         the pop-up menus built, the filter menu's choice
//   TarvonGuiPatchMenu.cpp     the patch menu, patch files, program change
//                              and bank select, the keyboard's patch commands
//   TarvonGuiPatternMenu.cpp   the pattern menu's commands
//   TarvonGuiOptionMenu.cpp    the option menu's commands
//   TarvonGuiKeyboard.cpp      the computer keyboard
//   TarvonGuiDialogs.cpp       the three dialogs' handlers, made at every open
//   TarvonGuiDialogAnswers.cpp the commands whose desktop dialog was
//                              answered, finished at idle
//   PendingDialog              the one desktop dialog and the command
//                              waiting for it
//   MenuCommands               the pattern and option menus' commands
// and beside them EditorClock, EditorAlerts (the alerts' texts) and the
// folders elements/ (the panel table,
// PanelTable.def: every element a skin may name, with its identifier, its
// use, and the parameter or key its control stands for; ElementIds,
// ElementTable and ParameterTags read it), settings/ (Gui.ini, key map),
// handover/ (the lock-free inbox between the engine's threads and the
// editor's) and bundle/ (the pictures the plug-ins carry).
//
// Threads: the host calls open, close, idle and the keys on its user-
// interface thread, and the controls report on it. The engine calls the
// notification operations (setParameter, setMidiLed, selectPatch,
// selectBank, startKnobAnimation, UpdateGUI, UpdateCables) from whatever
// thread it is on: from the editor's own thread they act at once, from any
// other they are posted to the inbox and the next idle applies them, so
// the processing thread never touches a control and never waits. Nor does
// the user-interface thread wait for a dialog: alerts, questions and file
// panels are shown without waiting, and the idle after the answer finishes
// their command (PendingDialog).
#include <atomic>
#include <cstdint>

#include "platform/gui/CBaseObject.h"
#include "platform/gui/CControl.h"
#include "platform/x11/AEffGUIEditor.h"
#include "tarvon2/editor/EditorClock.h"
#include "tarvon2/editor/menus/MenuCommands.h"
#include "tarvon2/editor/events/MidiLight.h"
#include "tarvon2/editor/menus/PendingDialog.h"
#include "tarvon2/editor/elements/ElementIds.h"
#include "tarvon2/editor/handover/EditorInbox.h"
#include "tarvon2/editor/settings/GuiSettings.h"
#include "tarvon2/engine/TarvonEditorHooks.h"

class AudioEffectX;
class CAnimSprite;
class CDirtyRect;
class CFloatingDisplay;
class CMyFX;
class CMyKnob;
class CMyMovieBitmap;
class CMyOptionMenu;
class CMySplashScreen;
class CPatchCord;
class CPatchSocket;
class CTextDisplay;
class PanelBuilder;
class PatchInfoHandler;
class PreferencesHandler;
class RandomHandler;
class Skin;
class Tarvon;
class dirList;

namespace VSTGUI {
class CBitmap;
class CFrame;
class CKickButton;
}  // namespace VSTGUI

// Installs the editor's factory with the engine: instances made afterwards
// get a TarvonGui. The plug-in entry calls it before it makes an instance.
void installTarvonEditor();

class TarvonGui : public AEffGUIEditor,
                  public VSTGUI::CControlListener,
                  public VSTGUI::CBaseObject,
                  public TarvonEditorHooks {
public:
    static constexpr int kDefaultWidth = 722;
    static constexpr int kDefaultHeight = 525;
    // No real panel needs a larger window; a skin asking for one is refused.
    static constexpr int kMaxWindowSide = 4096;
    static constexpr int kNoteLeds = 36;
    static constexpr int kMaxSockets = 64;
    static constexpr int kSocketCount = 42;
    static constexpr int kCordViews = 64;
    static constexpr int kVcKnobs = 6;
    static constexpr int kDirtyRects = 256;
    static constexpr int kMaxSkinControls = 1024;
    static constexpr unsigned long kKnobAnimationTicks = 500;

    explicit TarvonGui(void* effect);
    ~TarvonGui() override;

    // ---- the host's editor calls (user-interface thread) -------------------
    bool open(void* parentWindow) override;
    void close() override;
    void idle() override;

    // ---- parameters, both ways ---------------------------------------------------
    // The engine shows a stored value: the parameter's control takes it, or
    // the whole panel is refreshed when it has none.
    void setParameter(VstInt32 index, float value) override;
    // A control's change goes to the engine, which stores it and tells the host.
    virtual void setParameterAutomated(int index, float value);
    // A control's gesture begins or ends (the frame calls these with its tag).
    void beginEdit(int tag) override;
    void endEdit(int tag) override;

    // ---- controls report here ---------------------------------------------------
    void valueChanged(VSTGUI::CControl* control) override;
    // A menu of the patch tree tells its dependants of changes; a choice is
    // taken from valueChanged alone, so a patch loads once.
    VSTGUI::CMessageResult notify(VSTGUI::CBaseObject* sender, VSTGUI::IdStringPtr message) override;

    // ---- the computer keyboard (TarvonGuiKeyboard.cpp) -----------------------------
    // Ctrl (the Command key's place on Linux) + L, O, S, Shift+S; with
    // UseKeyboard on, the key map's sequencer keys. True when used.
    bool onKeyDown(VstKeyCode& key) override;
    bool onKeyUp(VstKeyCode& key) override;

    // ---- menus and patch files (user-interface thread) ---------------------------
    // Fills one menu of the patch tree (the patch menu itself at level 0, a
    // folder's sub-menu below it) from the folder list's walk.
    bool buildPatchMenu(CMyOptionMenu* menu, int level);
    // The keyboard's patch commands (no menu entries); the patch menu's
    // Open Patch and Save Patch As run the same.
    void openPatchCommand();
    void savePatchCommand();
    void savePatchAsCommand();

    // ---- what the engine calls (TarvonEditorHooks) ----------------------------
    void setMidiLed(bool on) override;
    bool selectPatch(int number, bool fromMidi) override;
    bool selectBank(int bank) override;
    void startKnobAnimation() override;
    void UpdateGUI() override;
    void UpdateCables(bool jitter) override;

    // ---- the panel ------------------------------------------------------------------
    // Parses the skin file (or, empty or failing, the default skin of the
    // data folder), takes the cord style and the window size from it.
    bool SelectSkin(const char* path);
    // Builds the whole front panel into the frame; false when a mandatory
    // element has no image (the skin is then abandoned).
    bool buildFrame(VSTGUI::CFrame* frame);
    // One control for every skin entry that names its own control class.
    bool buildGUI(VSTGUI::CFrame* frame);
    void stopKnobAnimation();
    // Forces a redraw of a rectangle through the ring of invisible views.
    void addDirtyRect(const VSTGUI::CRect& rect);
    void RedrawAll();
    // Marks for redraw every cord view whose bounding box meets the rectangle.
    void addCableDirtyRect(const VSTGUI::CRect& rect);
    // Marks every cord view for redraw, or those over the last reported control.
    void RedrawCables(bool onlyOverlapping);
    // A skin takes effect at the next open; nothing changes now.
    bool changeSkin(Skin*) { return false; }

    // ---- the sequencer section --------------------------------------------------
    // Note LEDs, step flags, step, pattern, length and prescale of the step
    // being programmed.
    void UpdatePatternSection();
    void setPatternDigits(int n);

    // ---- the floating display ------------------------------------------------------
    // Shown centred under r with a heading and a value line; the idle closes it.
    void setFloatingDisplayText(const VSTGUI::CRect& r, const char* name, const char* text);

    // ---- the menus' commands (the patch menu, the pattern and option menus) -------
    // The editor's patch load and save: the panel follows the new patch.
    bool loadPatch(const char* path);
    bool savePatch(const char* path);
    // Fills the patch menu again from the patch folder; path and n are not used.
    bool refreshPatchMenu(CMyOptionMenu* menu, const char* path = nullptr, int n = 0);
    // Loads the entry chosen in a menu of the patch tree.
    bool handlePatchMenu(CMyOptionMenu* menu);
    void setPatchDisplay(const char* path);
    // The command recorded at entry n of the pattern or option menu.
    void patternDispatch(int n);
    void optionDispatch(int n);

    // ---- time and place -------------------------------------------------------------
    // The clock the idle reads; null returns to the window base's.
    void setClock(const EditorClock* source) { clock = source; }

    // ---- settings (Gui.ini) --------------------------------------------------------
    bool ReadGuiConfig(const char* folder);
    bool WriteGuiConfig(const char* folder);
    void setDefaultGuiConfig() { settings.setDefaults(); }
    const GuiSettings& getSettings() const { return settings; }
    int getSoftShadows() const { return settings.softShadows; }
    int getAntiAliasing() const { return settings.antiAliasing; }
    bool getDisplayCables() const { return settings.displayCables != 0; }
    void setDisplayCables(bool on) { settings.displayCables = on ? 1 : 0; }
    // Whether the pattern clear key asks first (the preferences dialog edits it).
    bool getClearConfirm() const { return settings.clearConfirm != 0; }
    void setClearConfirm(int confirm) { settings.clearConfirm = confirm; }

    // ---- what tests and the other editor files read -----------------------------
    bool isOpened() const { return opened.load(std::memory_order_relaxed); }
    bool isPanelBuilt() const { return panelBuilt; }
    bool isSkinValid() const { return skinValid; }
    int getCableType() const { return cableType; }
    int getPanelWidth() const { return panelWidth; }
    int getPanelHeight() const { return panelHeight; }
    Skin* getSkin() const { return skin; }
    // The control built for an element, null when the skin gave it none.
    VSTGUI::CControl* getElement(int id) const;
    CPatchSocket* getSocket(int i) const { return i >= 0 && i < socketCount ? sockets[i] : nullptr; }
    CPatchCord* getCord(int i) const { return i >= 0 && i < cordCount ? cords[i] : nullptr; }
    int getEditedTag() const { return editedTag; }
    int getDraggedCord() const { return draggedCord; }
    CMyOptionMenu* getMenu(int tag) const;
    CFloatingDisplay* getFloatingDisplay() const { return floatingDisplay; }
    int getIdleCount() const { return idleCount; }
    int getSkinControlCount() const { return skinControlCount; }
    VSTGUI::CControl* getSkinControl(int i) const;
    // The dialogs of this open, none while the window is closed.
    PatchInfoHandler* getPatchInfoHandler() const { return patchInfoHandler; }
    PreferencesHandler* getPreferencesHandler() const { return preferencesHandler; }
    RandomHandler* getRandomHandler() const { return randomHandler; }
    CMyOptionMenu* getPatchMenu() const { return patchMenu; }
    CMyOptionMenu* getPatternMenu() const { return patternMenu; }
    CMyOptionMenu* getOptionMenu() const { return optionMenu; }
    CMyOptionMenu* getFilterMenu() const { return filterMenu; }
    CMyOptionMenu* getBankMenu() const { return bankMenu; }
    int getBankIndex() const { return bankIndex; }
    int getPatchIndex() const { return patchIndex; }
    int getPatternEntry(int command) const;
    int getOptionEntry(int command) const;
    CTextDisplay* getPatchNameDisplay() const { return patchNameDisplay; }
    // A desktop dialog of this editor is shown and not answered yet.
    bool isDialogOpen() const { return pendingDialog.isOpen(); }

protected:
    // ---- lifecycle -----------------------------------------------------------------
    Tarvon* engine;
    std::atomic<bool> opened{false};
    bool panelBuilt = false;
    bool guiConfigRead = false;
    // The data folder, taken at open: close writes Gui.ini there without
    // asking the engine, which may be gone when the editor is destroyed.
    char dataFolder[1024] = {};

    // ---- settings --------------------------------------------------------------------
    GuiSettings settings;

    // ---- skin ------------------------------------------------------------------------
    Skin* skin = nullptr;
    bool skinValid = false;
    int cableType = 0;
    bool chosenSkinInUse = false;   // the last SelectSkin parsed the file it was given
    bool locationAlertShown = false;   // the "problem locating" alert of this open

    // ---- images kept by open --------------------------------------------------------
    VSTGUI::CBitmap* backgroundBitmap = nullptr;
    VSTGUI::CBitmap* splashBitmap = nullptr;
    VSTGUI::CBitmap* scrollBitmap = nullptr;
    VSTGUI::CBitmap* easterEggBitmap = nullptr;
    VSTGUI::CBitmap* cordPlugBitmap = nullptr;
    VSTGUI::CBitmap* patchButtonBitmap = nullptr;   // the empty image of the patch click area

    // ---- panel geometry -------------------------------------------------------------
    int panelWidth = 755;
    int panelHeight = kDefaultHeight;
    int panelCentreX = 0;
    int panelCentreY = 0;

    // ---- controls: made by the panel build, owned by the frame ----------------------
    VSTGUI::CControl* elements[element::kLastElementId + 1] = {};
    CMyMovieBitmap* noteLeds[kNoteLeds] = {};
    MidiLight midiLight;   // MIDILED: the engine's hook and activity flag light it, the idle puts it out
    CMyKnob* vcKnobs[kVcKnobs] = {};
    CPatchSocket* sockets[kMaxSockets] = {};
    int socketCount = 0;
    CPatchCord* cords[kCordViews] = {};
    int cordCount = 0;
    CDirtyRect* dirtyRects[kDirtyRects] = {};
    int dirtyRectIndex = 0;
    CTextDisplay* patchNameDisplay = nullptr;
    VSTGUI::CKickButton* patchButton = nullptr;
    VSTGUI::CKickButton* nextPatchButton = nullptr;
    VSTGUI::CKickButton* prevPatchButton = nullptr;
    VSTGUI::CKickButton* patternMenuButton = nullptr;
    VSTGUI::CKickButton* optionMenuButton = nullptr;
    CMyOptionMenu* patchMenu = nullptr;
    CMyOptionMenu* socketMenu = nullptr;
    CMyOptionMenu* patternMenu = nullptr;
    CMyOptionMenu* optionMenu = nullptr;
    CMyOptionMenu* filterMenu = nullptr;
    CFloatingDisplay* floatingDisplay = nullptr;
    CAnimSprite* arrowSprite = nullptr;
    CAnimSprite* easterEggSprite = nullptr;
    bool easterEggInFrame = false;   // otherwise the editor releases the sprite
    CMySplashScreen* aboutBox = nullptr;
    CMyFX* introEffect = nullptr;
    VSTGUI::CControl* skinControls[kMaxSkinControls] = {};
    int skinControlCount = 0;

    // ---- menu entry numbers: where a command's entry was added, -1 for none ----------
    int openPatchEntry = -1;
    int savePatchEntry = -1;
    int savePatchAsEntry = -1;
    int autoRunEntry = -1;
    int patternEntries[menucommand::kPatternCommands] = {};   // by command (MenuCommands.h)
    int optionEntries[menucommand::kOptionCommands] = {};
    int optionSavePatchEntry = -1;   // the option menu of this panel has none

    // ---- patch navigation -----------------------------------------------------------
    // The current bank: a menu of the patch tree. Every rebuild of the tree
    // replaces its menus, so the bank is kept as its folder and bankMenu is
    // found again after each rebuild (none when the folder is gone).
    CMyOptionMenu* bankMenu = nullptr;
    char bankPath[256] = {};
    dirList* patchFolderList = nullptr;
    int bankIndex = 0;
    int patchIndex = 0;

    // ---- dialogs: made by every open, released before the frame ----------------
    // The option menu's "Show Patch Info", the patch info button and a load
    // of a patch with info open patchInfoHandler (every load through the
    // editor also calls its update); "Preferences..." opens
    // preferencesHandler, the pattern menu's "Advanced Random..." randomHandler.
    PatchInfoHandler* patchInfoHandler = nullptr;
    PreferencesHandler* preferencesHandler = nullptr;
    RandomHandler* randomHandler = nullptr;
    void makeDialogs();
    void releaseDialogs();

    // ---- interaction state -----------------------------------------------------------
    VSTGUI::CControl* lastControl = nullptr;
    int editedTag = -1;
    int shownParameter = -1;
    int previousShownParameter = -1;
    int draggedCord = -1;
    int dragSocket = -1;
    int menuSocket = -1;
    int dragPointX = 0;
    int dragPointY = 0;
    int previewKey = -1;
    int socketGesture = -1;   // the socket whose press has not been released yet

    // ---- idle state (ticks: the base's getTicks milliseconds) -----------------------
    unsigned long tempoRockerTick = 0;
    unsigned long stepsRockerTick = 0;
    unsigned long patternRockerTick = 0;
    unsigned long eggTick = 0;
    unsigned long blinkTick = 0;
    unsigned long ledTick = 0;
    unsigned long floatingDisplayTick = 0;
    unsigned long cordTick = 0;
    unsigned long knobAnimationTick = 0;
    bool knobAnimationOn = false;
    int eggCounter = 0;
    int idleCount = 0;
    float blinkPhase = 0;
    float blinkPhase2 = 0;
    std::int64_t lastWindowX = 0;
    std::int64_t lastWindowY = 0;
    int firstIdle = 1;
    int redrawAllRequested = 0;

    // ---- the hand-over from the engine's threads ------------------------------------
    EditorInbox inbox;
    // Marks the calling thread as the editor's (open and idle do).
    void claimEditorThread();
    bool onEditorThread() const;
    // Applies what the engine posted since the last idle.
    void applyInbox();

    // ---- what the topic files share ------------------------------------------------
    // The parameter's control, or none (user-interface thread).
    VSTGUI::CControl* parameterControl(int index) const;
    // The displayed value of a parameter (the parameter's control takes it).
    void showParameter(int index, float value);
    // The floating display's texts for a parameter.
    void setFloatingDisplayText(int parameter);
    // The common last steps of a control event: the easter egg, and the
    // floating display under the control for the parameter it changed.
    void easterEggCheck();
    void showFloatingDisplayFor(VSTGUI::CControl* control);
    // Idle: the floating display's time-out.
    void closeFloatingDisplayAfterTimeout(unsigned long nowTicks);
    // The easter-egg sprite when the frame does not own it.
    void releaseEasterEggSprite();
    // Parameter events of valueChanged; true when the tag stands for a parameter.
    bool parameterEvent(VSTGUI::CControl* control, int tag, float value);
    // Patch and bank selection on the editor's thread.
    bool selectPatchNow(int number, bool fromMidi);
    bool selectBankNow(int bank);
    void refreshPanel();
    void rebuildCables(bool jitter);
    // Handlers of valueChanged, in the order it runs them.
    void patchMenuEvent(VSTGUI::CControl* control, int tag, float value);
    // Open, Save, Save As and Auto Run of the patch menu, by entry number.
    void patchMenuCommand(int entry);
    bool patternClearEvent(VSTGUI::CControl* control, int tag, float value);
    void sequencerKeyEvent(int tag, float value);
    int functionButtonEvent(int tag, float value);
    void menuEvent(VSTGUI::CControl* control, int tag, float value);
    void optionButtonEvent(int tag, float value);
    void stateControlEvent(VSTGUI::CControl* control, int tag, float value);
    void pitchKeyboardEvent(VSTGUI::CControl* control, int tag, float value);
    void noteSwitchEvent(int tag);
    void socketMenuEvent(int tag);
    void socketEvent(int tag, float value);
    // Steps of the socket handler.
    void openSocketMenu(int socket);
    void disconnectSocket(int socket);
    void dragCord(int socket);
    void dropCord();
    // A menu's modal loop takes the mouse button's release: the control
    // that opened it ends its gesture afterwards.
    void endGestureAfterMenu(VSTGUI::CControl* opener);
    // Next or previous patch of the patch folder's listing.
    void stepPatch(int direction);
    // Steps of the idle call.
    void showSocketUnderMouse(unsigned long nowTicks);
    void stepCords(unsigned long nowTicks);
    void stepSprites(unsigned long nowTicks);
    void repeatRockers(unsigned long nowTicks);
    void blinkLights(unsigned long nowTicks);
    void showActivity(unsigned long nowTicks);
    bool windowPosition(long& x, long& y);
    // The value of an LED or other control, 0 when the skin has none.
    float elementValue(int id) const;
    // The patch tree: the bank's menu found again from its folder; a patch
    // file entry of a menu loaded.
    void findBankMenu();
    void setBankMenu(CMyOptionMenu* menu);
    bool loadPatchEntry(CMyOptionMenu* menu, int entry);
    // The filter menu's choice: a position that names a filter mode.
    void filterMenuEvent();
    // Pieces of buildFrame: the menus' views, each made at its place on the
    // panel (TarvonGuiMenus.cpp; the patch menu is then filled by
    // buildPatchMenu), the patch bay (TarvonGuiPatchBay.cpp), the sprites and
    // the views over the panel.
    void makePatchMenu(VSTGUI::CFrame* frame);
    void makeSocketMenu(VSTGUI::CFrame* frame);
    void makePatternMenu(VSTGUI::CFrame* frame);
    void makeFilterMenu(VSTGUI::CFrame* frame);
    void makeOptionMenu(VSTGUI::CFrame* frame);
    void buildEasterEggSprite(VSTGUI::CFrame* frame);
    bool buildPatchBay(VSTGUI::CFrame* frame, PanelBuilder& builder);
    void buildOverlays(VSTGUI::CFrame* frame, PanelBuilder& builder);   // TarvonGuiOverlays.cpp
    // Shows an alert once per open for the "problem locating files" case.
    void alertLocatingProblem();
    // An alert in the editor's dialog; while another dialog is open its
    // text goes to the standard error stream instead. While the editor
    // opens, the alert goes on on its own: an open that fails leaves no
    // editor to look in on a dialog, and the host may close it at once.
    void alert(const char* text, const char* heading);

    // ---- desktop dialogs: shown without waiting, finished at idle --------------------
    PendingDialog pendingDialog;
    bool opening = false;   // inside open: its alerts go on on their own
    // The idle's look: finishes the command whose dialog was answered.
    void finishAnsweredDialog();
    // What the commands do with their answers (path: the chosen file).
    void openPatchAnswered(const char* path);
    void savePatchAsAnswered(const char* path);
    void patternFileAnswered(PendingDialog::Command command, const char* path);
    void rebirthSongAnswered(const char* path);
    void optionFileAnswered(PendingDialog::Command command, const char* path);
    void clearPatternAnswered(bool confirmed);
    // open's steps, from the window to the panel showing the engine's state.
    bool openPanel(void* parentWindow);
    // Releases the panel and the skin; forgets the engine's control pointers.
    void releasePanel();
    unsigned long now() const { return clock ? clock->ticks() : getTicks(); }

private:
    const EditorClock* clock = nullptr;
    std::atomic<std::uintptr_t> editorThread{0};
    VSTGUI::CControl* parameterControls[128] = {};
};
