/*
 * Binds the toolkit's frame to an X11 child of the host's window. open creates that window, routes
 * its keys to onKeyDown and onKeyUp, installs the desktop file panels and a stop check that reads
 * the effect's noted close. idle pumps the window, keeps the frame attached, runs the frame's idle
 * and repaints; close detaches and releases the frame, then destroys the window. Each step that
 * touches the window reads closeNoted first, and a broken X connection closes the editor from
 * idle.
 */
#include "platform/x11/AEffGUIEditor.h"

#include <cstdint>

#include "platform/vst/AudioEffectX.h"
#include "platform/x11/DesktopFileSelector.h"
#include "platform/x11/X11EditorWindow.h"

// Registers with the effect only when one is given; rect stays all zero until a derived editor
// sets a size.
AEffGUIEditor::AEffGUIEditor(void* effect) : AEffEditor(static_cast<AudioEffect*>(effect)), rect{0, 0, 0, 0} {
    if (this->effect) this->effect->setEditor(this);
}

AEffGUIEditor::~AEffGUIEditor() {
    // Qualified so that this class's close runs, since any derived part is already destroyed here.
    if (window || frame) AEffGUIEditor::close();
}

bool AEffGUIEditor::getRect(ERect** r) {
    if (!r) return false;
    *r = &rect;
    return true;
}

bool AEffGUIEditor::open(void* parentWindow) {
    AEffEditor::open(parentWindow);
    // A zero rectangle still gets a window: {0, 0, 0, 0} opens as 1 by 1.
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    window = X11EditorWindow::create(reinterpret_cast<std::uintptr_t>(parentWindow), width > 0 ? width : 1,
                                     height > 0 ? height : 1);
    if (!window) {
        systemWindow = nullptr;
        return false;
    }
    DesktopFileSelector::install();
    // Keys typed into the window reach the editor as the host's key calls
    // would: a derived editor sees them first.
    window->setKeyHandler([this](VSTGUI::VstKeyCode& k, bool down) {
        VstKeyCode key{k.character, k.virt, k.modifier};
        if (down)
            onKeyDown(key);
        else
            onKeyUp(key);
    });
    // Lets the window's own loops, such as an open menu, end once a close is noted.
    window->setStopCheck([this] { return closeNoted(); });
    bindFrame();
    return true;
}

void AEffGUIEditor::bindFrame() {
    // Attaches only a frame that changed since the last call, so a frame made after open appears
    // at the next idle.
    if (!window || closeNoted() || window->attachedFrame() == frame) return;
    window->attach(frame);
}

void AEffGUIEditor::close() {
    // The window lets go of the frame before the frame is released.
    if (window) window->attach(nullptr);
    if (frame) {
        frame->setPlatformFrame(nullptr);
        frame->setMenuPresenter(nullptr);
        frame->forget();
        frame = nullptr;
    }
    window.reset();
    AEffEditor::close();
}

bool AEffGUIEditor::closeNoted() const { return effect && effect->editorCloseNoted(); }

// A broken connection to the X server closes the editor (and only the editor:
// the host goes on); the host may open it again on a new connection.
bool AEffGUIEditor::closeIfDisconnected() {
    if (!window || !window->connectionLost()) return false;
    close();
    return true;
}

void AEffGUIEditor::idle() {
    if (!window || closeNoted()) return;
    bindFrame();
    window->pumpEvents();
    // An event may have made the host ask for a close, or swapped the frame.
    if (!window || closeNoted() || closeIfDisconnected()) return;
    bindFrame();
    if (frame) frame->idle();
    window->repaint();
    // The repaint may be what finds the connection broken.
    closeIfDisconnected();
}

void AEffGUIEditor::doIdleStuff() {
    if (!window || closeNoted()) return;
    bindFrame();
    window->pumpEvents();
    if (window && !closeNoted()) window->repaint();   // a broken connection is left for idle to close
}

void AEffGUIEditor::draw(ERect*) {
    if (!window || !frame || closeNoted()) return;
    bindFrame();
    frame->invalidFrameRect(frame->getViewSize());
    window->repaint();
}

namespace {

VSTGUI::VstKeyCode toolkitKey(const VstKeyCode& key) {
    VSTGUI::VstKeyCode k;
    k.character = key.character;
    k.virt = key.virt;
    k.modifier = key.modifier;
    return k;
}

}  // namespace

bool AEffGUIEditor::onKeyDown(VstKeyCode& key) {
    if (!frame) return false;
    VSTGUI::VstKeyCode k = toolkitKey(key);
    // The toolkit answers 1 for a key it handled; any other answer counts as not handled.
    return frame->onKeyDown(k) == 1;
}

bool AEffGUIEditor::onKeyUp(VstKeyCode& key) {
    if (!frame) return false;
    VSTGUI::VstKeyCode k = toolkitKey(key);
    return frame->onKeyUp(k) == 1;
}

bool AEffGUIEditor::onWheel(float distance) {
    if (!frame) return false;
    return frame->onWheel(frame->getCurrentMouseLocation(), VSTGUI::kMouseWheelAxisY, distance, VSTGUI::CButtonState());
}

bool AEffGUIEditor::setKnobMode(VstInt32 mode) {
    knobMode = mode;
    return true;
}

void AEffGUIEditor::beginEdit(int index) {
    // An effect that is not an AudioEffectX gets no begin or end of an edit.
    if (auto* fx = dynamic_cast<AudioEffectX*>(effect)) fx->beginEdit(index);
}

void AEffGUIEditor::endEdit(int index) {
    if (auto* fx = dynamic_cast<AudioEffectX*>(effect)) fx->endEdit(index);
}

unsigned long AEffGUIEditor::getTicks() const { return monotonicMilliseconds(); }

unsigned long AEffGUIEditor::getWindowId() const { return window ? window->windowId() : 0; }

bool AEffGUIEditor::getWindowScreenPosition(long& x, long& y) {
    return window && window->screenPosition(x, y);
}
