/*
 * Oscilloscope view on a dark screen. It draws a loaded grey reference trace and one white channel
 * of a live buffer, then the channel name, then its own panel of knobs and buttons, all in view
 * coordinates. The press picks a panel row and vertical drags turn knobs. Buttons light while held
 * and act at the release: Load Ref opens a file panel that onIdle polls and loads from. Channel
 * buttons step through the channels with wraparound. onIdle marks the view dirty every time, so it
 * redraws continually.
 */
#include "mycommon/variants/CMyScope.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "mycommon/variants/KickGesture.h"
#include "platform/gui/CBitmap.h"
#include "platform/gui/CDrawContext.h"
#include "platform/gui/CNewFileSelector.h"

using namespace VSTGUI;

namespace {

constexpr CColor kGrey(127, 127, 127, 255);
constexpr CColor kWhite(255, 255, 255, 255);
constexpr CColor kScreen(32, 32, 32, 255);

// One panel entry: caption, one of CMyScope's row kinds, starting value, colour and left edge of
// its square.
struct PanelRow {
    const char* name;
    int type;
    float value;
    CColor colour;
    int left;
};

// The panel: 32 x 32 squares on one line at y 200.
const PanelRow kPanel[] = {
    {"Ref H.Pos", CMyScope::kKnob, 0.0f, kGrey, 8},      {"Ref H.Scale", CMyScope::kKnob, 0.5f, kGrey, 72},
    {"Ref V.Pos", CMyScope::kKnob, 0.5f, kGrey, 136},    {"Ref V.Scale", CMyScope::kKnob, 0.5f, kGrey, 200},
    {"H.Pos", CMyScope::kKnob, 0.0f, kWhite, 328},       {"H.Scale", CMyScope::kKnob, 0.5f, kWhite, 392},
    {"V.Pos", CMyScope::kKnob, 0.5f, kWhite, 456},       {"V.Scale", CMyScope::kKnob, 0.5f, kWhite, 520},
    {"Load Ref", CMyScope::kLoadButton, 0.0f, kGrey, 648}, {"<", CMyScope::kPreviousChannel, 0.0f, kGrey, 712},
    {">", CMyScope::kNextChannel, 0.0f, kGrey, 744},
};

// Keeps a knob value within 0..1; NaN also becomes 0.
float clampUnit(double v) { return static_cast<float>(v > 0 ? (v < 1 ? v : 1) : 0); }

}  // namespace

CMyScope::CMyScope(const CRect& r, CControlListener* l, int t, CBitmap* bg) : CControl(r, l, t, bg) {
    setWantsIdle(true);
    // The table's order fixes the row indices that the drawing code reads its knobs by.
    for (const PanelRow& row : kPanel)
        addKnob(CRect(row.left, 200, row.left + 32, 232), row.colour, row.name, row.type, row.value);
}

void CMyScope::setValues(const float* values, int count) {
    if (!values || count <= 0) return;
    // Copies at most kStoreLength values; a null pointer or a non-positive count changes nothing.
    std::memcpy(samples, values, sizeof(float) * static_cast<std::size_t>(count < kStoreLength ? count : kStoreLength));
}

bool CMyScope::addKnob(const CRect& rect, const CColor& colour, const char* name, int type, float value) {
    // Full panel: the row is refused and nothing is written.
    if (knobCount >= kMaxKnobs) return false;
    Knob& k = knobs[knobCount++];
    k.type = type;
    k.rect = rect;
    k.colour = colour;
    k.value = value;
    // The name is cut to kNameSize - 1 characters; a null name becomes empty.
    std::snprintf(k.name, sizeof k.name, "%.*s", kNameSize - 1, name ? name : "");
    return true;
}

bool CMyScope::loadReference(const char* path) {
    std::FILE* f = path ? std::fopen(path, "rb") : nullptr;
    if (!f) {
        std::printf("Could not open input file:%s\n", path ? path : "");
        return false;
    }
    // Read no more than a reference holds, whatever the file's size.
    std::vector<unsigned char> bytes(static_cast<std::size_t>(kReferenceHeader) + 2 * kReferenceLength);
    const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    // Frames are byte pairs after the header, and an odd last byte is dropped. A file no longer
    // than the header loads nothing and keeps the old reference.
    const std::size_t frames = got > static_cast<std::size_t>(kReferenceHeader) ? (got - kReferenceHeader) / 2 : 0;
    if (frames == 0) return false;
    // A short file is a short reference: what it does not reach is silent,
    // not left over from the reference before.
    for (std::size_t i = 0; i < static_cast<std::size_t>(kReferenceLength); ++i) {
        const bool in = i < frames;
        // Each pair gives one value to each reference, scaled to 0..1: byte 51 becomes 0.2.
        reference1[i] = in ? bytes[kReferenceHeader + 2 * i] / 255.0f : 0.0f;
        reference2[i] = in ? bytes[kReferenceHeader + 2 * i + 1] / 255.0f : 0.0f;
    }
    referenceLoaded = true;
    setDirty(true);
    return true;
}

void CMyScope::onIdle() {
    setDirty(true);
    CNewFileSelector* selector = referencePanel.selector;
    // The panel is handled only once its selector reports being finished.
    if (!selector || !selector->poll()) return;
    // Whether or not a file was chosen, a finished panel is closed.
    if (selector->getNumSelectedFiles() > 0) loadReference(selector->getSelectedFile(0));
    referencePanel.close();
}

bool CMyScope::onWheel(const CPoint&, const CMouseWheelAxis&, const float& distance, const CButtonState& buttons) {
    // Shift makes the wheel ten times finer.
    const double f = (buttons & kShift) ? 0.1 : 1.0;
    Knob& k = knobs[kLiveSpan];
    // One wheel unit changes the knob by -0.005, or -0.0005 with Shift, clamped to 0..1.
    k.value = clampUnit(k.value + distance * -0.005 * f);
    return true;
}

CMouseEventResult CMyScope::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!buttons.isLeftButton()) return kMouseEventNotHandled;
    beginEdit();
    // The last row hit wins (x 744 is on both channel buttons: ">" wins).
    for (int i = 0; i < knobCount; ++i) {
        CRect r = knobs[i].rect;
        // Rows are stored in view coordinates, so they are moved to the frame's for the hit test.
        r.offset(size.left, size.top);
        if (isInsideWithEdges(where, r)) {
            selectedKnob = i;
            dragStart = where;
        }
    }
    invalid();
    valueChanged();
    // Running the press as a move lights a button at once; a knob moves by 0, since dragStart is
    // where.
    return onMouseMoved(where, buttons);
}

CMouseEventResult CMyScope::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    const double f = (buttons & kShift) ? 0.1 : 1.0;
    if (buttons.isLeftButton()) {
        invalid();
        valueChanged();
        // A press that hit no row selects nothing, and the move only redraws.
        if (validRow(selectedKnob)) {
            Knob& k = knobs[selectedKnob];
            if (k.type == kKnob) {
                // Upward drags increase the knob: 20 pixels up adds 0.1, or 0.01 with Shift.
                // dragStart follows the pointer, so each move adds only its own step.
                k.value = clampUnit(k.value + (where.y - dragStart.y) * -0.005 * f);
                dragStart = where;
            } else {
                // Buttons show lit while held.
                k.value = 1;
            }
        }
        if (isDirty()) invalid();
    }
    return kMouseEventHandled;
}

CMouseEventResult CMyScope::onMouseUp(CPoint&, const CButtonState&) {
    endKickGesture(this);
    if (validRow(selectedKnob)) {
        Knob& k = knobs[selectedKnob];
        switch (k.type) {
            case kLoadButton:
                k.value = 0;
                // The load button clears at release and opens the file panel.
                chooseReference();
                break;
            case kPreviousChannel:
                // Stepping down from 0 wraps to the last channel, and up from the last wraps to 0.
                channel = channel > 0 ? channel - 1 : kChannels - 1;
                k.value = 0;
                break;
            case kNextChannel:
                channel = channel < kChannels - 1 ? channel + 1 : 0;
                k.value = 0;
                break;
            default:
                break;
        }
    }
    // Clears the selection, so later moves without a new press touch no row.
    selectedKnob = -1;
    return kMouseEventHandled;
}

void CMyScope::chooseReference() {
    // Only one file panel at a time is opened.
    if (referencePanel.selector) return;   // its panel is still open
    CNewFileSelector* selector = CNewFileSelector::create(getFrame(), CNewFileSelector::kSelectFile);
    selector->addFileExtension(CFileExtension("sav", "sav"));
    // A panel that starts is kept until onIdle sees it finish. One that fails to start is released
    // at once.
    if (selector->run())
        referencePanel.selector = selector;
    else
        selector->forget();
}

void CMyScope::drawReference(CDrawContext* context, int w, int h) {
    // Samples per pixel: knob 0 gives 100, 0.5 gives about 0.2, and 1 gives about 0.1.
    const float step = 1.0f / (knobs[kRefStep].value * 10.0f + 0.01f);
    // Knob 0.5 gives no offset and no extra scale. Scale runs from -9 (inverted) at 0 to 11 at 1.
    const float o = (knobs[kRefOffset].value - 0.5f) * 200.0f;
    const float s = (knobs[kRefScale].value - 0.5f) * 20.0f + 1.0f;
    const long start = static_cast<long>(knobs[kRefPosition].value * kReferenceLength);
    const int mid = h / 2;
    context->setDrawMode(kAntiAliasing);
    context->setLineWidth(1);
    context->setFillColor(kGrey);
    context->setFrameColor(kGrey);
    context->drawLine(CPoint(0, mid), CPoint(w, mid));
    float p = 0;
    for (int x = 0; x < w; ++x) {
        // Reading wraps past the reference's end back to its start; only the first reference is
        // drawn.
        const long index = (static_cast<long>(p) + start) % kReferenceLength;
        const CPoint point(x, mid - (reference1[index] * h / 2 + o) * s);
        if (x == 0) context->moveTo(point);
        else context->lineTo(point);
        p += step;
    }
}

void CMyScope::drawLive(CDrawContext* context, int w, int h) {
    const float* live = liveBuffer + static_cast<std::size_t>(channel) * kChannelLength;
    // n is samples per pixel. A span knob of 0 spreads the whole channel across the width, and 0.5
    // spreads half of it.
    const float n = (1.0f - knobs[kLiveSpan].value) * kChannelLength / static_cast<float>(w);
    const float o = (knobs[kLiveOffset].value - 0.5f) * 200.0f;
    const float s = (knobs[kLiveScale].value - 0.5f) * 20.0f + 1.0f;
    const long start = static_cast<long>(knobs[kLivePosition].value * kChannelLength);
    // Below one sample per pixel, count is 0 and the trace lies flat on the midline.
    const int count = static_cast<int>(n);
    const int mid = h / 2;
    context->setDrawMode(kAntiAliasing);
    context->setLineWidth(1);
    context->setFillColor(kWhite);
    context->setFrameColor(kWhite);
    context->drawLine(CPoint(0, mid), CPoint(w, mid));
    float p = 0;
    for (int x = 0; x < w; ++x) {
        // Each pixel shows the middle of the samples it covers.
        float lowest = 100, highest = -100, m = 0;
        for (int k = 0; k < count; ++k) {
            const float v = live[(static_cast<long>(p) + start + k) % kChannelLength];
            if (v < lowest) lowest = v;
            if (v > highest) highest = v;
        }
        // Samples ranging from -0.2 to 0.6 plot as 0.2.
        if (count > 0) m = (highest + lowest) / 2;
        // Unlike the reference, the offset is added after scaling, so a positive offset moves this
        // trace down.
        const CPoint point(x, mid - s * m * h / 2 + o);
        if (x == 0) context->moveTo(point);
        else context->lineTo(point);
        p += n;
    }
}

void CMyScope::drawPanel(CDrawContext* context) {
    context->setDrawMode(kAntiAliasing);
    context->setLineWidth(1);
    for (int i = 0; i < knobCount; ++i) {
        const Knob& k = knobs[i];
        context->setFillColor(k.colour);
        context->setFrameColor(k.colour);
        const CPoint c = k.rect.getCenter();
        if (k.type == kKnob) {
            context->drawEllipse(k.rect, kDrawStroked);
            const double r = k.rect.width() / 2;
            // Knob value 0 points lower left (225°), 0.5 straight up, and 1 lower right (-45°).
            // The sine is subtracted because screen y grows downward.
            const double a = 5 * M_PI / 4 - 1.5 * M_PI * k.value;
            context->drawLine(c, CPoint(c.x + r * std::cos(a), c.y - r * std::sin(a)));
        } else {
            context->drawRect(k.rect, kDrawStroked);
            if (k.value > 0) {
                CRect lit = k.rect;
                lit.inset(5, 5);
                // A button with a value above 0 is drawn lit as a filled inner square.
                context->drawRect(lit, kDrawFilled);
            }
        }
        context->setFontColor(k.colour);
        char number[32];
        std::snprintf(number, sizeof number, "%.2f", static_cast<double>(k.value));
        context->drawString(k.name, CPoint(c.x - context->getStringWidth(k.name) / 2, k.rect.top - 8), true);
        // The caption is centred 8 pixels above the square, and the value, to two decimals, 16
        // below it.
        context->drawString(number, CPoint(c.x - context->getStringWidth(number) / 2, k.rect.bottom + 16), true);
    }
}

void CMyScope::draw(CDrawContext* context) {
    const int w = static_cast<int>(size.width()), h = static_cast<int>(size.height());
    // An empty view draws nothing but is still marked clean.
    if (w <= 0 || h <= 0) {
        setDirty(false);
        return;
    }
    bounceValue();
    if (background) background->draw(context, size, CPoint(0, 0), 1.0f);
    context->setDrawMode(kAliasing);
    context->setFillColor(kScreen);
    context->setFrameColor(kScreen);
    context->setLineWidth(3);
    // The screen colour covers the whole view, background image included.
    context->drawRect(size, kDrawFilled);
    context->saveGlobalState();
    // The saved state is restored at the end, so the origin shift does not reach later drawing.
    context->offsetOrigin(size.left, size.top);   // from here on, view coordinates
    if (referenceLoaded) drawReference(context, w, h);
    if (liveBuffer) drawLive(context, w, h);
    if (channelNames) {
        char name[kChannelNameSize];
        const char* source = channelNames + static_cast<std::size_t>(channel) * kChannelNameSize;
        // Names sit in fixed slots of kChannelNameSize per channel. Copying with a precision keeps
        // an unterminated slot within its own bytes.
        std::snprintf(name, sizeof name, "%.*s", kChannelNameSize - 1, source);
        context->drawString(name, CPoint(8, 16), true);
    }
    // The panel is drawn last, over both traces.
    drawPanel(context);
    context->restoreGlobalState();
    setDirty(false);
}
