/*
 * Checks runtime type tests and newCopy across the GUI controls and containers. isTypeOf is
 * expected to answer true for a class's own name and for each base up to CBaseObject, and false
 * for sibling classes and for a null name. newCopy is expected to keep a control's look, value,
 * range, tag and listener and to take its own bitmap references. The copy starts unattached, not
 * editing and with one reference, and it joins IdleRegistry if the original wanted idle calls.
 * Containers and frames return no copy. Bitmaps come from solidStrip, and every object is released
 * with forget() unless a frame took it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "GuiTestSupport.h"
#include "platform/gui/CAnimKnob.h"
#include "platform/gui/CKickButton.h"
#include "platform/gui/CMovieBitmap.h"
#include "platform/gui/CSlider.h"
#include "platform/gui/CSpecialDigit.h"
#include "platform/gui/CTextEdit.h"
#include "platform/gui/IdleRegistry.h"

using namespace VSTGUI;
using namespace guitest;

namespace {

// Releases one reference when it leaves scope. Copying is deleted so that no two holders forget
// the same object.
struct Owned {
    CBaseObject* object;
    explicit Owned(CBaseObject* o) : object(o) {}
    Owned(const Owned&) = delete;
    ~Owned() {
        if (object) object->forget();
    }
};

}  // namespace

TEST(TypeAndCopy, TypeTestFollowsTheBaseChain) {
    CBitmap* strip = solidStrip({0xFF0000}, 4, 4);
    int xs[1] = {0}, ys[1] = {0};
    // Copying is deleted, yet the array still builds, because each element is initialised straight
    // from a prvalue and C++17 requires that copy to be elided.
    const Owned views[] = {
        Owned(new CAnimKnob(CRect(0, 0, 4, 4), nullptr, 1, 1, 4, strip)),
        Owned(new CKickButton(CRect(0, 0, 4, 4), nullptr, 1, strip)),
        Owned(new CSpecialDigit(CRect(0, 0, 4, 4), nullptr, 1, 0, 1, xs, ys, 4, 4, strip)),
        Owned(new CTextEdit(CRect(0, 0, 4, 4), nullptr, 1, "x")),
        Owned(new CFrame(CRect(0, 0, 4, 4))),
    };
    struct Case {
        int view;
        const char* name;
        bool is;
    };
    // Each case names a view by its index in views. The true rows walk up the base chain; the
    // false rows name a sibling class or null.
    const Case cases[] = {
        {0, "CAnimKnob", true},     {0, "CKnob", true},      {0, "CControl", true},   {0, "CView", true},
        {0, "CBaseObject", true},   {0, "CKickButton", false}, {0, nullptr, false},
        {1, "CKickButton", true},   {1, "CControl", true},   {1, "CKnob", false},
        {2, "CSpecialDigit", true}, {2, "CControl", true},   {2, "CMovieBitmap", false},
        {3, "CTextEdit", true},     {3, "CTextLabel", true}, {3, "CParamDisplay", true}, {3, "CControl", true},
        {4, "CFrame", true},        {4, "CViewContainer", true}, {4, "CView", true}, {4, "CControl", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(views[c.view].object->isTypeOf(c.name), c.is) << views[c.view].object->getClassName() << " / "
                                                                 << (c.name ? c.name : "(null)");
    EXPECT_STREQ(views[2].object->getClassName(), "CSpecialDigit");
    // The test's reference goes here, and the Owned array releases the views afterwards, at the
    // end of the scope.
    strip->forget();
}

TEST(TypeAndCopy, CopyKeepsLookAndValueButSitsNowhereAndEditsNothing) {
    RecordingListener listener;
    CFrame frame(CRect(0, 0, 40, 20));
    CBitmap* strip = solidStrip({0xFF0000, 0x00FF00}, 10, 10);
    CBitmap* handle = solidStrip({0x0000FF}, 2, 2);
    auto* knob = new CKnob(CRect(0, 0, 10, 10), &listener, 4, strip, handle);
    strip->forget();
    frame.addView(knob);
    knob->setValue(0.75f);
    knob->setMin(0.25f);
    knob->setWheelInc(0.2f);
    knob->setWantsIdle(true);
    // Idle and edit state are set before copying, so the checks below can see which of them carry
    // over.
    knob->beginEdit();
    // The counts are sampled before the copy is made, so the checks below measure only what
    // newCopy adds.
    const int stripRefs = strip->getNbReference();
    const int handleRefs = handle->getNbReference();

    CKnob* copy = knob->newCopy();
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->getClassName(), "CKnob");
    EXPECT_EQ(copy->getValue(), 0.75f);
    EXPECT_EQ(copy->getMin(), 0.25f);
    EXPECT_EQ(copy->getWheelInc(), 0.2f);
    EXPECT_EQ(copy->getTag(), 4);
    EXPECT_EQ(copy->getListener(), &listener);
    EXPECT_EQ(copy->getViewSize(), knob->getViewSize());
    EXPECT_FALSE(copy->isAttached());
    EXPECT_FALSE(copy->isEditing()) << "the original's edit bracket is not the copy's";
    EXPECT_EQ(copy->getNbReference(), 1);
    EXPECT_EQ(copy->getBackground(), strip);
    EXPECT_EQ(strip->getNbReference(), stripRefs + 1) << "the copy holds its own reference to the strip";
    EXPECT_EQ(handle->getNbReference(), handleRefs + 1) << "and to the handle";
    EXPECT_TRUE(IdleRegistry::contains(copy)) << "a copy of an idle view asks for idle calls too";

    // The copy lives on after the original and its frame are gone.
    knob->endEdit();
    // Once removed from the frame, the knob is expected to be released, which leaves the copy as
    // the strip's only holder (count 1 below).
    frame.removeView(knob);
    frame.addView(copy);
    copy->setValue(1.0f);
    Snapshot shot(&frame);
    EXPECT_EQ(shot.rgb(1, 1), 0xFF0000u) << "the copy draws its strip";
    EXPECT_EQ(strip->getNbReference(), 1);
    frame.removeView(copy);
    // Leaving the frame also takes the copy out of IdleRegistry. The handle's count falls back to
    // 1, the test's own reference, which is released next.
    EXPECT_FALSE(IdleRegistry::contains(copy));
    EXPECT_EQ(handle->getNbReference(), 1);
    handle->forget();
}

TEST(TypeAndCopy, CopiesOfFilmStripControlsDrawTheSameFrame) {
    CFrame frame(CRect(0, 0, 60, 10));
    CBitmap* strip = solidStrip({0xFF0000, 0x00FF00, 0x0000FF}, 10, 10);
    // The strip holds three 10-pixel frames. Value 0.5 puts both the movie and its copy on the
    // middle frame, the 0x00FF00 square checked at (5,5) and (15,5).
    auto* movie = new CMovieBitmap(CRect(0, 0, 10, 10), nullptr, 1, 3, 10, strip);
    auto* slider = new CHorizontalSlider(CRect(20, 0, 30, 10), nullptr, 2, 0, 10, nullptr, strip);
    auto* edit = new CTextEdit(CRect(40, 0, 60, 10), nullptr, 3, "abc");
    // Each control took its own strip reference at construction, so the test's reference can go
    // now.
    strip->forget();
    movie->setValue(0.5f);
    CMovieBitmap* movieCopy = movie->newCopy();
    CSlider* sliderCopy = slider->newCopy();
    CTextEdit* editCopy = edit->newCopy();
    EXPECT_TRUE(sliderCopy->isTypeOf("CHorizontalSlider"));
    EXPECT_STREQ(editCopy->getText(), "abc");
    EXPECT_FALSE(editCopy->isEditingText());
    // The copy is moved beside the original so that one snapshot shows both.
    movieCopy->setViewSize(CRect(10, 0, 20, 10));
    frame.addView(movie);
    frame.addView(movieCopy);
    Snapshot shot(&frame);
    EXPECT_EQ(shot.rgb(5, 5), 0x00FF00u);
    EXPECT_EQ(shot.rgb(15, 5), 0x00FF00u);
    // Only the movie and its copy went into the frame; the other four objects are released here.
    for (CBaseObject* o : {static_cast<CBaseObject*>(slider), static_cast<CBaseObject*>(sliderCopy),
                           static_cast<CBaseObject*>(edit), static_cast<CBaseObject*>(editCopy)})
        o->forget();
}

TEST(TypeAndCopy, ContainersAndMenusMakeNoCopies) {
    CViewContainer box(CRect(0, 0, 10, 10));
    box.addView(new CView(CRect(0, 0, 5, 5)));
    EXPECT_EQ(box.newCopy(), nullptr) << "a copy would share the children";
    CFrame frame(CRect(0, 0, 10, 10));
    // CFrame, itself a container, returns no copy either.
    EXPECT_EQ(frame.newCopy(), nullptr);
}
