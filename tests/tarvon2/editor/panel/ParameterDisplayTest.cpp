// Parameters between the engine, the panel and the host: a value stored in
// the engine moves its control (at once on the editor's thread, at the next
// idle from any other), and a control's gesture reaches the host as
// automation between begin and end of edit.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "EditorRig.h"
#include "ScriptedProcessRunner.h"
#include "platform/gui/CFrame.h"
#include "tarvon2/editor/EditorClock.h"

namespace {

using editortest::EditorRig;
using editortest::HostLog;
using VSTGUI::CControl;
using VSTGUI::CPoint;
using VSTGUI::CRect;

CPoint centreOf(CControl* c) {
    const CRect& r = c->getViewSize();
    return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

struct OpenRig : EditorRig {
    testsupport::ScriptedProcessRunner runner;
    OpenRig() {
        EXPECT_TRUE(open());
        HostLog::get().take();
    }
    ~OpenRig() {
        if (editor && editor->isOpened()) editor->close();
    }
    CControl* element(int id) const { return editor->getElement(id); }
};

TEST(ParameterDisplay, AKnobMovesAtTheIdleAfterAnotherThreadSetItsParameter) {
    OpenRig rig;
    CControl* knob = rig.element(element::CUTOFFKNOB);
    rig.engine->setParameter(1, 0.0f);   // the editor's own thread: at once
    EXPECT_FLOAT_EQ(knob->getValue(), 0.0f);
    rig.editor->idle();
    const CPoint at = centreOf(knob);
    EXPECT_EQ(guitest::Snapshot(rig.frame()).rgb(static_cast<int>(at.x), static_cast<int>(at.y)),
              editortest::knobColour(0));

    std::thread host([&] { rig.engine->setParameter(1, 1.0f); });
    host.join();
    EXPECT_FLOAT_EQ(knob->getValue(), 0.0f);   // nothing touched the control from that thread
    EXPECT_FLOAT_EQ(rig.engine->getParameter(1), 1.0f);
    rig.editor->idle();
    EXPECT_FLOAT_EQ(knob->getValue(), 1.0f);
    EXPECT_EQ(guitest::Snapshot(rig.frame()).rgb(static_cast<int>(at.x), static_cast<int>(at.y)),
              editortest::knobColour(editortest::kKnobFrames - 1));
}

TEST(ParameterDisplay, AParameterWithoutAControlRefreshesThePanel) {
    OpenRig rig;
    rig.engine->setParameter(16, 1.0f);   // VCO-1 range has lights, no control of its own
    EXPECT_FLOAT_EQ(rig.element(element::VCO1LED16)->getValue(), 1.0f);
    EXPECT_FLOAT_EQ(rig.element(element::VCO1LED4)->getValue(), 0.0f);
    std::thread host([&] { rig.engine->setParameter(16, 0.0f); });
    host.join();
    EXPECT_FLOAT_EQ(rig.element(element::VCO1LED16)->getValue(), 1.0f);
    rig.editor->idle();
    EXPECT_FLOAT_EQ(rig.element(element::VCO1LED16)->getValue(), 0.0f);
    EXPECT_FLOAT_EQ(rig.element(element::VCO1LED4)->getValue(), 1.0f);
}

TEST(ParameterDisplay, TurningAKnobAutomatesBetweenBeginAndEndOfEdit) {
    OpenRig rig;
    rig.engine->setParameter(1, 0.5f);
    HostLog::get().take();
    CControl* knob = rig.element(element::CUTOFFKNOB);
    CPoint p = centreOf(knob);
    rig.frame()->onMouseDown(p, VSTGUI::CButtonState(VSTGUI::kLButton));
    EXPECT_EQ(rig.editor->getEditedTag(), element::CUTOFFKNOB);
    for (int i = 0; i < 10; ++i) {
        p.y -= 4;
        rig.frame()->onMouseMoved(p, VSTGUI::CButtonState(VSTGUI::kLButton));
    }
    rig.frame()->onMouseUp(p, VSTGUI::CButtonState(VSTGUI::kLButton));
    EXPECT_EQ(rig.editor->getEditedTag(), -1);

    const auto log = HostLog::get().take();
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log.front(), "begin 1");
    EXPECT_EQ(log.back(), "end 1");
    for (size_t i = 1; i + 1 < log.size(); ++i) EXPECT_EQ(log[i].rfind("automate 1 ", 0), 0u) << log[i];
    EXPECT_GT(rig.engine->getParameter(1), 0.5f);
    EXPECT_FLOAT_EQ(rig.engine->getParameter(1), knob->getValue());
}

TEST(ParameterDisplay, ControlsWithoutAParameterTellTheHostNothing) {
    OpenRig rig;
    for (int id : {element::DISTORTIONSWITCH, element::B_RUNSTOP}) {
        CControl* c = rig.element(id);
        CPoint p = centreOf(c);
        rig.frame()->onMouseDown(p, VSTGUI::CButtonState(VSTGUI::kLButton));
        rig.frame()->onMouseUp(p, VSTGUI::CButtonState(VSTGUI::kLButton));
        EXPECT_EQ(rig.editor->getEditedTag(), -1);
        for (const std::string& line : HostLog::get().take())
            EXPECT_TRUE(line.rfind("begin", 0) != 0 && line.rfind("end", 0) != 0) << id << ": " << line;
    }
}

// The rules by which a control's report sets its parameter.
TEST(ParameterDisplay, ControlReportsSetTheirParametersByTheirRules) {
    struct Case {
        int tag;
        int parameter;
        float before;
        float report;
        float after;
    };
    const Case cases[] = {
        {element::CUTOFFKNOB, 1, 0.0f, 0.3f, 0.3f},
        {element::TUNINGKNOB, 0, 0.0f, 0.5003f, 0.5f},          // steps of 1/2400
        {element::VCO1RANGE, 16, 0.0f, 1.0f, 0.5f},             // a press steps the range
        {element::VCO1RANGE, 16, 0.7f, 1.0f, 1.0f},
        {element::VCO1RANGE, 16, 1.0f, 1.0f, 0.0f},
        {element::VCO1RANGE, 16, 0.5f, 0.0f, 0.5f},             // a release does nothing
        {element::TRIGGERBUTTON, 68, 0.3f, 1.0f, 1.0f},
        {element::TRIGGERBUTTON, 68, 1.0f, 1.0f, 0.0f},
        {element::MGVCFDEST, 35, 0.0f, 1.0f, 1.0f},
        {element::MGBPMSYNC, 66, 0.25f, 1.0f, 0.75f},           // a flip, not truncated
        {element::ACCMANUAL, 43, 0.0f, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        OpenRig rig;
        rig.engine->setParameter(c.parameter, c.before);
        CControl* control = rig.element(c.tag);
        control->setValue(c.report);
        rig.editor->valueChanged(control);
        EXPECT_NEAR(rig.engine->getParameter(c.parameter), c.after, 1e-6f) << c.tag << " from " << c.before;
        if (c.parameter == 16 && c.report > 0) {
            EXPECT_EQ(rig.engine->getTouchedParameter(), 16);
        }
    }
}

TEST(ParameterDisplay, TheDelayLightFollowsTheAmount) {
    OpenRig rig;
    CControl* amount = rig.element(element::DELAYAMOUNT);
    for (float v : {0.0f, 0.4f, 0.0f}) {
        amount->setValue(v);
        rig.editor->valueChanged(amount);
        EXPECT_FLOAT_EQ(rig.element(element::DELAYLED)->getValue(), v > 0 ? 1.0f : 0.0f);
    }
}

// MIDI lights the light at the next idle, and 75 ms later it goes out. The
// editor's own clock is stepped by hand, so a slow machine (or a sanitizer
// build) cannot let the activity lights' refresh overtake the check.
TEST(ParameterDisplay, TheMidiLightFromTheProcessingThread) {
    struct StoppedClock : EditorClock {
        unsigned long now = 50000;
        unsigned long ticks() const override { return now; }
        bool windowPosition(long&, long&) const override { return false; }
    } clock;
    EditorRig rig;
    rig.editor->setClock(&clock);
    ASSERT_TRUE(rig.open());
    CControl* led = rig.editor->getElement(element::MIDILED);
    ASSERT_NE(led, nullptr);
    std::thread audio([&] { rig.sendMidi(0x90, 60, 100); });
    audio.join();
    EXPECT_FLOAT_EQ(led->getValue(), 0.0f);
    rig.editor->idle();
    EXPECT_FLOAT_EQ(led->getValue(), 1.0f);
    clock.now += 74;
    rig.editor->idle();
    EXPECT_FLOAT_EQ(led->getValue(), 1.0f);
    clock.now += 26;
    rig.editor->idle();
    EXPECT_FLOAT_EQ(led->getValue(), 0.0f);
    rig.editor->close();
    rig.editor->setClock(nullptr);
}

TEST(ParameterDisplay, AProgramChangeOnTheHostsThreadRefreshesAtIdle) {
    OpenRig rig;
    std::thread host([&] {
        rig.engine->setMidiMode(1);
        rig.engine->setProgram(0);
    });
    host.join();
    EXPECT_FLOAT_EQ(rig.element(element::MODESWITCH)->getValue(), 0.0f);
    rig.editor->idle();
    EXPECT_FLOAT_EQ(rig.element(element::MODESWITCH)->getValue(), 1.0f);
}

TEST(ParameterDisplay, NothingReachesAClosedPanel) {
    OpenRig rig;
    rig.editor->close();
    rig.engine->setParameter(1, 0.9f);
    rig.sendMidi(0xC0, 3, 0);
    rig.editor->idle();
    EXPECT_FALSE(rig.editor->selectPatch(1, true));
    EXPECT_FALSE(rig.editor->selectBank(1));
    ASSERT_TRUE(rig.open());
    EXPECT_FLOAT_EQ(rig.element(element::CUTOFFKNOB)->getValue(), 0.9f);   // shown by the next open
}

// The host's processing thread keeps notifying while the panel opens and
// closes: it never touches a control, and nothing it posts outlives a close.
TEST(ParameterDisplay, CloseAndOpenWhileTheHostRenders) {
    OpenRig rig;
    std::atomic<bool> stop{false};
    std::thread audio([&] {
        int i = 0;
        while (!stop.load()) {
            rig.engine->setParameter(i % 73, static_cast<float>(i % 100) / 100.0f);
            rig.sendMidi(0x90, 40 + i % 20, 100);
            rig.sendMidi(0xB0, 0, i % 3);
            rig.sendMidi(0xC0, i % 5, 0);
            rig.engine->setProgram(0);
            rig.render();
            ++i;
        }
    });
    for (int round = 0; round < 15; ++round) {
        for (int k = 0; k < 5; ++k) rig.editor->idle();
        rig.editor->close();
        ASSERT_TRUE(rig.open());
    }
    stop.store(true);
    audio.join();
    rig.editor->idle();
}

}  // namespace
