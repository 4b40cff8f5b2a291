// Panel controls reach their parameters by the rule of their row: the
// mouse works the control through the frame, and the engine's value, the
// touched parameter, the host's automation and the floating display show
// what the rule did.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "PanelRig.h"
#include "mycommon/patchbay/CFloatingDisplay.h"

namespace {

using paneltest::PanelRig;
using VSTGUI::CControl;
using VSTGUI::CPoint;

enum class Gesture {
    Click,        // press and release over the control
    Press,        // press only
    DragUp,       // press, move 40 pixels up, release
    DragUpShift,  // the same with Shift held
};

struct RuleCase {
    const char* name;
    int tag;
    Gesture gesture;
    int parameter;
    float before;    // the parameter's value before the gesture
    float expected;  // its value after; NaN: the knob's own value
    bool shown;      // the floating display names the parameter afterwards
};

// NaN marks the rows whose expected value is the control's own value after the gesture. Because
// NaN never compares equal, it is detected with std::isnan at the expectation step instead of ==.
constexpr float kKnob = NAN;

// The range rows step 0, 0.5 and 1, then wrap to 0, and 0.7 goes to 1. The flip rows give 1 minus
// the value, so 0.25 gives 0.75, and they expect no floating display.
const RuleCase kCases[] = {
    {"set follows the knob", element::CUTOFFKNOB, Gesture::DragUp, 1, 0.2f, kKnob, true},
    {"patch-bay knob sets its parameter", element::VCKNOB4, Gesture::DragUp, 63, 0.1f, kKnob, true},
    {"tuning is quantised to 1/2400", element::TUNINGKNOB, Gesture::DragUp, 0, 0.5003f, kKnob, true},
    {"Shift keeps the tuning fine", element::TUNINGKNOB, Gesture::DragUpShift, 0, 0.5003f, kKnob, true},
    {"range steps 0 to 0.5", element::VCO1RANGE, Gesture::Click, 16, 0.0f, 0.5f, true},
    {"range steps 0.5 to 1", element::VCO1RANGE, Gesture::Click, 16, 0.5f, 1.0f, true},
    {"range steps 1 back to 0", element::VCO2RANGE, Gesture::Click, 21, 1.0f, 0.0f, true},
    {"range steps 0.7 to 1", element::VCO1RANGE, Gesture::Click, 16, 0.7f, 1.0f, true},
    {"press toggle below 1 gives 1", element::TRIGGERBUTTON, Gesture::Click, 68, 0.3f, 1.0f, true},
    {"press toggle at 1 gives 0", element::TRIGGERBUTTON, Gesture::Click, 68, 1.0f, 0.0f, true},
    {"clamped press toggle", element::MGRETRIG, Gesture::Click, 58, 0.0f, 1.0f, true},
    {"clamped press toggle back", element::SYNC21, Gesture::Click, 39, 1.0f, 0.0f, true},
    {"flip is not truncated", element::MGBPMSYNC, Gesture::Click, 66, 0.25f, 0.75f, false},
    {"flip of the delay sync", element::DELAYBPMSYNC, Gesture::Click, 67, 0.0f, 1.0f, false},
    {"clamped set of the on/off switch", element::VCO2MODSWITCH, Gesture::Click, 10, 0.0f, 1.0f, true},
    {"distortion switch", element::DISTORTIONSWITCH, Gesture::Click, 11, 0.0f, 1.0f, true},
    {"manual accent is 1 while held", element::ACCMANUAL, Gesture::Press, 43, 0.0f, 1.0f, true},
    {"manual accent is 0 after release", element::ACCMANUAL, Gesture::Click, 43, 0.0f, 0.0f, true},
};

class ParameterRules : public testing::TestWithParam<RuleCase> {};

TEST_P(ParameterRules, TheGestureSetsTheParameterByItsRule) {
    const RuleCase& c = GetParam();
    PanelRig rig;
    rig.engine->setParameter(c.parameter, c.before);
    // Touching parameter -1 and taking the host log clear any marks the setup left, so the later
    // checks see only the gesture.
    rig.engine->touchParameter(-1);
    editortest::HostLog::get().take();

    const CPoint at = rig.centre(c.tag);
    const int shift = c.gesture == Gesture::DragUpShift ? VSTGUI::kShift : 0;
    switch (c.gesture) {
        case Gesture::Click: rig.click(at); break;
        case Gesture::Press: rig.down(at); break;
        case Gesture::DragUp:
        // Eight moves of 5 pixels each take the pointer 40 pixels up, with Shift or-ed into the
        // button state only for DragUpShift.
        case Gesture::DragUpShift: rig.drag(at, CPoint(at.x, at.y - 40), 8, VSTGUI::kLButton | shift); break;
    }

    const float knob = rig.element(c.tag)->getValue();
    const float expected = std::isnan(c.expected) ? knob : c.expected;
    EXPECT_FLOAT_EQ(rig.engine->getParameter(c.parameter), expected);
    EXPECT_EQ(rig.engine->getTouchedParameter(), c.parameter);
    // The start value 0.5003 is 1200.72 steps of 1/2400, which is off the grid. Without Shift the
    // knob must land within 1e-3 of a whole step, and with Shift it must stay further off than
    // that.
    if (c.tag == element::TUNINGKNOB) {
        const double steps = static_cast<double>(knob) * 2400.0;
        if (shift)
            EXPECT_GT(std::fabs(steps - std::round(steps)), 1e-3) << "Shift leaves the knob between steps";
        else
            EXPECT_NEAR(steps, std::round(steps), 1e-3);
        EXPECT_NE(knob, 0.5003f);   // the knob moved
    }
    // The host heard the last value as automation.
    const std::vector<std::string> log = editortest::HostLog::get().take();
    char last[64];
    // The expected line prints the value to four decimals, so parameter 16 at 0.5 becomes
    // "automate 16 0.5000". It only has to appear somewhere in the log.
    std::snprintf(last, sizeof last, "automate %d %.4f", c.parameter, static_cast<double>(expected));
    bool automated = false;
    for (const std::string& line : log) automated = automated || line == last;
    EXPECT_TRUE(automated) << last;

    CFloatingDisplay* display = rig.editor->getFloatingDisplay();
    // Whether the display is open must match the row exactly, so the flip rows fail if it opens.
    EXPECT_EQ(display->isWindowOpened(), c.shown);
    if (c.shown) {
        char name[64] = {};
        rig.engine->getParameterName(c.parameter, name);
        EXPECT_EQ(std::string(display->getLine(0)), std::string(name) + ":");
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, ParameterRules, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<RuleCase>& info) {
                             // Every non-alphanumeric character becomes an underscore, so "tuning
                             // is quantised to 1/2400" runs as tuning_is_quantised_to_1_2400.
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST(ParameterEvents, TheDelayAmountLightsTheDelayLed) {
    PanelRig rig;
    rig.engine->setParameter(52, 0.5f);
    const CPoint at = rig.centre(element::DELAYAMOUNT);
    // A 300-pixel drag down from the centre drives parameter 52 to 0 and switches the LED off. A
    // short drag up from the same point raises it above 0 and lights the LED.
    rig.drag(at, CPoint(at.x, at.y + 300));   // all the way down
    EXPECT_FLOAT_EQ(rig.engine->getParameter(52), 0.0f);
    EXPECT_FLOAT_EQ(rig.element(element::DELAYLED)->getValue(), 0.0f);
    rig.drag(at, CPoint(at.x, at.y - 10));
    EXPECT_GT(rig.engine->getParameter(52), 0.0f);
    EXPECT_FLOAT_EQ(rig.element(element::DELAYLED)->getValue(), 1.0f);
}

TEST(ParameterEvents, TheFloatingDisplayOpensCentredBelowTheKnob) {
    PanelRig rig;
    const VSTGUI::CRect knob = rig.element(element::CUTOFFKNOB)->getViewSize();
    rig.drag(paneltest::centreOf(knob), CPoint(knob.left + 15, knob.top - 10));
    const VSTGUI::CRect d = rig.editor->getFloatingDisplay()->getViewSize();
    EXPECT_EQ(d.top, knob.bottom);
    // The display's left edge is the knob's centre minus half the display width, minus 2,
    // truncated and clamped at 0. A knob at left 100 with width 40 and an 80-wide display gives
    // 100 + 20 - 40 - 2 = 78.
    const double expectedLeft = std::trunc(knob.left + knob.width() / 2 - d.width() / 2 - 2);
    EXPECT_EQ(d.left, std::max(0.0, expectedLeft));
}

}  // namespace
