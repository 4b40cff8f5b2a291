#pragma once
// Base of a plug-in's editor: the window the host opens on request and the
// slot through which the effect shows a stored parameter value.

#include "platform/vst/VstAbi.h"

class AudioEffect;

// A key the host forwards to the editor.
struct VstKeyCode {
    VstInt32 character;
    unsigned char virt;
    unsigned char modifier;
};
static_assert(sizeof(VstKeyCode) == 8, "VstKeyCode size");

class AEffEditor {
public:
    explicit AEffEditor(AudioEffect* effect = nullptr) : effect(effect), systemWindow(nullptr) {}
    virtual ~AEffEditor() = default;
    AEffEditor(const AEffEditor&) = delete;
    AEffEditor& operator=(const AEffEditor&) = delete;

    virtual AudioEffect* getEffect() { return effect; }
    // The window size; false and a null rectangle when the editor has none.
    virtual bool getRect(ERect** rect) {
        if (rect) *rect = nullptr;
        return false;
    }
    virtual bool open(void* parentWindow) {
        systemWindow = parentWindow;
        return false;
    }
    virtual void close() { systemWindow = nullptr; }
    virtual bool isOpen() { return systemWindow != nullptr; }
    virtual void idle() {}
    virtual bool onKeyDown(VstKeyCode& key) { return false; }
    virtual bool onKeyUp(VstKeyCode& key) { return false; }
    virtual bool setKnobMode(VstInt32 mode) { return false; }
    // The effect passes every stored parameter value here for display.
    virtual void setParameter(VstInt32 index, float value) {}

protected:
    AudioEffect* effect;
    void* systemWindow;
};
