// Which frame of its strip each control draws for a value, read back from
// the pixels of strips painted one solid colour per frame.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "mycommon/controls/CIlluButton.h"
#include "mycommon/controls/CMyKnob.h"
#include "mycommon/controls/CMyMovieBitmap.h"
#include "mycommon/controls/CPitchKeyboard.h"
#include "mycommon/controls/CScrollDigits.h"
#include "mycommon/controls/CScrollMultipleDigits.h"
#include "platform/gui/GuiTestSupport.h"

using namespace VSTGUI;
using namespace guitest;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr int kSide = 6;   // every strip frame is kSide x kSide pixels

enum Kind { kKnob, kLed, kButton };

const char* name(Kind k) { return k == kKnob ? "CMyKnob" : (k == kLed ? "CMyMovieBitmap" : "CIlluButton"); }

CControl* make(Kind kind, CBitmap* strip, int frames, int frameHeight) {
    const CRect r(2, 2, 2 + kSide, 2 + kSide);
    switch (kind) {
        case kKnob: return new CMyKnob(r, nullptr, 1, frames, frameHeight, strip, CPoint(0, 0));
        case kLed: return new CMyMovieBitmap(r, nullptr, 1, frames, frameHeight, strip, CPoint(0, 0));
        case kButton: return new CIlluButton(r, nullptr, 1, frameHeight, strip, CPoint(0, 0));
    }
    return nullptr;
}

// The colour at the control's centre, 0 when nothing was drawn there.
std::uint32_t drawn(CControl* control) {
    CFrame frame(CRect(0, 0, 2 * kSide, 2 * kSide));
    frame.addView(control);
    Snapshot shot(&frame);
    return shot.pixel(2 + kSide / 2, 2 + kSide / 2);
}

}  // namespace

TEST(FilmStripFrame, ValueSelectsFrameAcrossTheControls) {
    struct Case {
        Kind kind;
        int frames;
        float value;
        int frame;
    };
    // The knob lowers to the start of a frame (the last only at 1); the LED
    // rounds to the nearest frame; the button shows its pressed frame for
    // any value but 0 after clamping to its range.
    const Case cases[] = {
        {kKnob, 1, 0.0f, 0},    {kKnob, 1, 0.5f, 0},    {kKnob, 1, 0.999f, 0},   {kKnob, 1, 1.0f, 0},
        {kKnob, 1, -0.1f, 0},   {kKnob, 1, 1.2f, 0},    {kKnob, 1, kNaN, 0},
        {kKnob, 3, 0.0f, 0},    {kKnob, 3, 0.5f, 1},    {kKnob, 3, 0.999f, 1},   {kKnob, 3, 1.0f, 2},
        {kKnob, 3, -0.1f, 0},   {kKnob, 3, 1.2f, 2},    {kKnob, 3, kNaN, 0},
        {kKnob, 26, 0.0f, 0},   {kKnob, 26, 0.5f, 12},  {kKnob, 26, 0.999f, 24}, {kKnob, 26, 1.0f, 25},
        {kKnob, 26, -0.1f, 0},  {kKnob, 26, 1.2f, 25},  {kKnob, 26, kNaN, 0},
        {kLed, 1, 0.0f, 0},     {kLed, 1, 0.5f, 0},     {kLed, 1, 0.999f, 0},    {kLed, 1, 1.0f, 0},
        {kLed, 1, -0.1f, 0},    {kLed, 1, 1.2f, 0},     {kLed, 1, kNaN, 0},
        {kLed, 3, 0.0f, 0},     {kLed, 3, 0.5f, 1},     {kLed, 3, 0.999f, 2},    {kLed, 3, 1.0f, 2},
        {kLed, 3, -0.1f, 0},    {kLed, 3, 1.2f, 2},     {kLed, 3, kNaN, 0},
        {kLed, 26, 0.0f, 0},    {kLed, 26, 0.5f, 13},   {kLed, 26, 0.999f, 25},  {kLed, 26, 1.0f, 25},
        {kLed, 26, -0.1f, 0},   {kLed, 26, 1.2f, 25},   {kLed, 26, kNaN, 0},
        {kButton, 4, 0.0f, 0},  {kButton, 4, 0.5f, 1},  {kButton, 4, 0.999f, 1}, {kButton, 4, 1.0f, 1},
        {kButton, 4, -0.1f, 0}, {kButton, 4, 1.2f, 1},  {kButton, 4, kNaN, 0},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint32_t> colours = distinctColours(c.frames);
        CBitmap* strip = solidStrip(colours, kSide, kSide);
        CControl* control = make(c.kind, strip, c.frames, kSide);
        strip->forget();
        control->setValue(c.value);
        EXPECT_EQ(drawn(control), 0xFF000000u | colours[c.frame])
            << name(c.kind) << " with " << c.frames << " frames at " << c.value;
    }
}

TEST(FilmStripFrame, KnobStripLongerThanItsBitmapShowsTheBitmapsLastFrame) {
    const std::vector<std::uint32_t> colours = distinctColours(3);
    CBitmap* strip = solidStrip(colours, kSide, kSide);
    CControl* knob = make(kKnob, strip, 10, kSide);   // the skin claims 10 frames, the bitmap has 3
    strip->forget();
    knob->setValue(1.0f);
    EXPECT_EQ(drawn(knob), 0xFF000000u | colours[2]);
}

TEST(FilmStripFrame, MissingFlatOrShortStripsDrawNothing) {
    int xs[3] = {2, 4, 6}, ys[3] = {2, 2, 2}, ws[3] = {2, 2, 2};
    struct Maker {
        const char* what;
        std::function<CControl*(CBitmap*, int)> make;   // bitmap, frame height
    };
    const Maker makers[] = {
        {"CMyKnob", [](CBitmap* b, int h) { return make(kKnob, b, 3, h); }},
        {"CMyMovieBitmap", [](CBitmap* b, int h) { return make(kLed, b, 3, h); }},
        {"CIlluButton", [](CBitmap* b, int h) { return make(kButton, b, 4, h); }},
        {"CScrollDigits", [&](CBitmap* b, int h) {
             return new CScrollDigits(CRect(2, 2, 8, 8), nullptr, 1, 407, 3, xs, ys, 2, h, b);
         }},
        {"CScrollMultipleDigits", [&](CBitmap* b, int h) {
             int hs[3] = {h, h, h};
             CBitmap* bs[3] = {b, b, b};
             return new CScrollMultipleDigits(CRect(2, 2, 8, 8), nullptr, 1, 407, 3, xs, ys, ws, hs, bs);
         }},
        {"CPitchKeyboard", [](CBitmap* b, int h) {
             return new CPitchKeyboard(CRect(2, 2, 8, 8), nullptr, 1, h, b, CPoint(0, 0));
         }},
    };
    struct Strip {
        const char* what;
        int frames;      // 0: no bitmap
        int bitmapRow;   // height of one painted row
        int frameHeight;
    };
    const Strip strips[] = {
        {"no bitmap", 0, kSide, kSide},
        {"zero frame height", 10, kSide, 0},
        {"bitmap shorter than one frame", 1, kSide, 2 * kSide},
    };
    for (const Maker& m : makers) {
        for (const Strip& s : strips) {
            CBitmap* bitmap = s.frames ? solidStrip(distinctColours(s.frames), kSide, s.bitmapRow) : nullptr;
            CControl* control = m.make(bitmap, s.frameHeight);
            if (bitmap) bitmap->forget();
            control->setValue(kNaN);
            // (Without a bitmap the button draws its outline, which stays off its centre.)
            EXPECT_EQ(drawn(control), 0u) << m.what << ", " << s.what;
        }
    }
}
