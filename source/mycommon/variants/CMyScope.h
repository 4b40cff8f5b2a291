#pragma once
// An oscilloscope view: draws one channel of the owner's live sample
// buffer (16 channels of 44100 samples) and, over it, a reference trace
// loaded from a ".sav" file, with its own small panel of on-screen knobs
// (position and scale of each trace), a button that loads a reference and
// two buttons that step through the channels. It redraws at every idle,
// and the idle loads the reference once its file panel was answered (the
// panel never holds the user-interface thread).
#include <cstddef>

#include "platform/gui/CControl.h"
#include "platform/gui/CNewFileSelector.h"

class CMyScope : public VSTGUI::CControl {
public:
    static constexpr int kChannels = 16;
    static constexpr int kChannelLength = 44100;      // samples per live channel
    static constexpr int kReferenceLength = 16384;    // frames of a reference
    static constexpr int kStoreLength = 16384;
    static constexpr int kMaxKnobs = 64;
    static constexpr int kNameSize = 64;              // knob names, including the terminator
    static constexpr int kChannelNameSize = 256;      // the owner's channel names, each
    static constexpr long kReferenceHeader = 192;     // bytes before a reference's frames

    enum KnobType { kKnob = 0, kLoadButton = 1, kPreviousChannel = 2, kNextChannel = 3 };
    // The panel's knobs, in the order the constructor adds them.
    enum KnobRow {
        kRefPosition = 0, kRefStep, kRefOffset, kRefScale,
        kLivePosition, kLiveSpan, kLiveOffset, kLiveScale,
        kLoadRef, kChannelDown, kChannelUp,
    };

    CMyScope(const VSTGUI::CRect& size, VSTGUI::CControlListener* listener, int tag, VSTGUI::CBitmap* background);
    CLASS_METHODS(CMyScope, VSTGUI::CControl)

    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    using CControl::onWheel;
    // The wheel sets the live trace's samples per pixel.
    bool onWheel(const VSTGUI::CPoint& where, const VSTGUI::CMouseWheelAxis& axis, const float& distance,
                 const VSTGUI::CButtonState& buttons) override;
    // Redraws, and loads the reference once its file panel was answered.
    void onIdle() override;

    // Copies up to kStoreLength values into the sample store.
    void setValues(const float* values, int count);
    // Reads a reference file; false (the reference unchanged) when it
    // cannot be opened or holds no frame.
    bool loadReference(const char* path);
    // Adds a knob to the panel; false when all kMaxKnobs are used. The name
    // is cut to kNameSize - 1 characters.
    bool addKnob(const VSTGUI::CRect& rect, const VSTGUI::CColor& colour, const char* name, int type, float value);

    int getChannel() const { return channel; }
    int getKnobCount() const { return knobCount; }
    float getKnobValue(int row) const { return validRow(row) ? knobs[row].value : 0.0f; }
    bool isReferenceLoaded() const { return referenceLoaded; }
    float getReference(int frame) const { return frame >= 0 && frame < kReferenceLength ? reference1[frame] : 0.0f; }
    float getReference2(int frame) const { return frame >= 0 && frame < kReferenceLength ? reference2[frame] : 0.0f; }
    float getStoredValue(int i) const { return i >= 0 && i < kStoreLength ? samples[i] : 0.0f; }

    // The owner's buffers, assigned directly and never freed here: the
    // live samples (kChannels x kChannelLength) and the channel names
    // (kChannels x kChannelNameSize). Without live samples no live trace
    // is drawn.
    const float* liveBuffer = nullptr;
    const char* channelNames = nullptr;

private:
    struct Knob {
        int type = kKnob;
        VSTGUI::CRect rect;
        VSTGUI::CColor colour = VSTGUI::kWhiteCColor;
        float value = 0;
        char name[kNameSize] = {};
    };

    // The reference's file panel while it is open; it closes with the view,
    // and a copy of the view starts without one.
    struct OpenPanel {
        VSTGUI::CNewFileSelector* selector = nullptr;
        OpenPanel() = default;
        OpenPanel(const OpenPanel&) {}
        OpenPanel& operator=(const OpenPanel&) = delete;
        ~OpenPanel() { close(); }
        void close() {
            if (selector) selector->forget();
            selector = nullptr;
        }
    };

    bool validRow(int row) const { return row >= 0 && row < knobCount; }
    void drawReference(VSTGUI::CDrawContext* context, int w, int h);
    void drawLive(VSTGUI::CDrawContext* context, int w, int h);
    void drawPanel(VSTGUI::CDrawContext* context);
    void chooseReference();

    float samples[kStoreLength] = {};
    float reference1[kReferenceLength] = {};
    float reference2[kReferenceLength] = {};
    bool referenceLoaded = false;
    int selectedKnob = -1;
    VSTGUI::CPoint dragStart;
    int channel = 0;
    int knobCount = 0;
    Knob knobs[kMaxKnobs];
    OpenPanel referencePanel;
};
