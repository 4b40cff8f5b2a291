/*
 * Checks buildDialog, which turns a table of dialog_option_t rows (kind, tag, text, x, y, width,
 * height) into views inside a container and stores each tagged control in an array indexed by tag.
 * It also checks the spin box and the two text buttons the builder makes. registerDialogImages
 * registers small solid-colour images under the names the builder loads, so a colour read from a
 * snapshot tells which image or frame was drawn. DialogRig centres a 240x200 container in a
 * 400x300 frame, and at() turns container coordinates into frame coordinates for mouse events and
 * pixel reads.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>

#include "mycommon/dialogbuilder/CMySpinBox.h"
#include "mycommon/dialogbuilder/CMyTextButton.h"
#include "mycommon/dialogbuilder/DialogBuilder.h"
#include "mycommon/dialogbuilder/MyTextButton.h"
#include "platform/gui/CAnimKnob.h"
#include "platform/gui/CKickButton.h"
#include "platform/gui/CParamDisplay.h"
#include "platform/gui/CSlider.h"
#include "platform/gui/CTextButton.h"
#include "platform/gui/CTextEdit.h"
#include "platform/gui/GuiTestSupport.h"

using namespace VSTGUI;
using namespace guitest;

namespace {

// The dialogs' built-in images, small and in plain colours.
void registerDialogImages() {
    registerStripResource("sliderknob.png", {0xFFFFFF}, 10, 10);
    registerStripResource("hsliderback.png", {0x202020}, 100, 10);
    registerStripResource("vsliderback.png", {0x202020}, 10, 100);
    // Five 20x20 frames, so a knob's last frame can be told apart by its colour.
    registerStripResource("trimknob.png", {0x100000, 0x200000, 0x300000, 0x400000, 0x500000}, 20, 20);
    registerStripResource("horizontalline.png", {0x808080}, 200, 2);
    registerStripResource("spinbox.png", {0x303030}, 60, 20);
    // Two 16x12 frames, released above pressed, 16x24 in all.
    registerStripResource("closebutton.png", {0xAA0000, 0x00AA00}, 16, 12);
}

// A dialog container centred on a 400 x 300 frame, as the dialogs place theirs.
struct DialogRig : MouseRig {
    CViewContainer* dialog;
    // Indexed by tag: tags 40 and -1 below fall outside these 16 slots and are not stored.
    CControl* out[16] = {};

    DialogRig() : MouseRig(CRect(0, 0, 400, 300)) {
        registerDialogImages();
        const CCoord w = 240, h = 200;
        // Centred: the container spans 80..320 by 50..250.
        dialog = add(new CViewContainer(CRect(200 - w / 2, 150 - h / 2, 200 + w / 2, 150 + h / 2)));
        dialog->setBackgroundColor(CColor(40, 40, 40));
    }
    void build(const dialog_option_t* rows, int count) { buildDialog(dialog, &listener, out, rows, count); }
    // Container coordinates to frame coordinates.
    CPoint at(double x, double y) const { return CPoint(x + dialog->getViewSize().left, y + dialog->getViewSize().top); }
};

template <typename T>
T* as(CView* v) {
    // A view of another type gives null, which the checks rely on.
    return dynamic_cast<T*>(v);
}

}  // namespace

TEST(DialogBuilder, RowsBecomeControlsInTableOrder) {
    DialogRig rig;
    const dialog_option_t rows[] = {
        {kDialogTitle, 0, "Preferences", 10, 5, 200, 24},
        {kDialogCheckBox, 1, "Confirm clear", 10, 30, 150, 16},
        {kDialogCheckBox, 2, "", 10, 50, 150, 16},   // no title: nothing
        {kDialogShadedButton, 3, "Save", 10, 70, 60, 20},
        {kDialogSeparator, 4, "", 0, 95, 240, 2},
        {kDialogBoxLabel, 0, "Box", 80, 70, 60, 20},
        {kDialogTextField, 5, "edit me", 10, 100, 100, 20},
        {99, 6, "unknown kind", 0, 0, 10, 10},
        {kDialogTrimKnob, 7, "", 150, 100, 20, 20},
        {kDialogSmallLabel, 40, "tag beyond the array", 10, 130, 100, 14},
        {kDialogTextField, -1, "negative tag", 10, 150, 100, 20},
        {kDialogSpinBox, 8, "", 150, 130, 60, 20},
        {kDialogValueLabel, 0, "last label", 10, 180, 100, 14},
    };
    rig.build(rows, static_cast<int>(std::size(rows)));

    // Every row that builds something gives exactly one view, in order.
    ASSERT_EQ(rig.dialog->getNbViews(), 11);
    EXPECT_STREQ(as<CTextLabel>(rig.dialog->getView(0))->getText(), "Preferences");
    EXPECT_EQ(as<CCheckBox>(rig.dialog->getView(1))->getTitle(), "Confirm clear");
    EXPECT_NE(as<MyTextButton>(rig.dialog->getView(2)), nullptr);
    EXPECT_EQ(as<CControl>(rig.dialog->getView(3)), nullptr) << "the separator is a plain view";
    EXPECT_EQ(rig.dialog->getView(3)->getViewSize(), CRect(0, 95, 240, 97));
    EXPECT_EQ(as<CTextEdit>(rig.dialog->getView(8))->getText(), std::string("negative tag"));

    // out[tag] holds what each tag's last row built.
    EXPECT_EQ(rig.out[0], rig.dialog->getView(10)) << "all the labels share tag 0: the last one wins";
    EXPECT_EQ(rig.out[1], rig.dialog->getView(1));
    EXPECT_EQ(rig.out[2], nullptr) << "the skipped check box stores nothing";
    EXPECT_EQ(rig.out[3], rig.dialog->getView(2));
    EXPECT_EQ(rig.out[4], nullptr) << "the separator is never stored";
    EXPECT_EQ(rig.out[5], rig.dialog->getView(5));
    // Kind 99 built nothing, so its slot stays empty.
    EXPECT_EQ(rig.out[6], nullptr);
    EXPECT_NE(as<CAnimKnob>(rig.out[7]), nullptr);
    EXPECT_NE(as<CMySpinBox>(rig.out[8]), nullptr);
    EXPECT_EQ(rig.dialog->getView(4)->getViewSize(), CRect(80, 70, 140, 90));
    // A tag beyond the array still builds its view; only the storing is skipped.
    EXPECT_STREQ(as<CTextLabel>(rig.dialog->getView(7))->getText(), "tag beyond the array");

    // Controls carry their row's tag and report to the dialog's listener.
    auto* check = as<CControl>(rig.out[1]);
    EXPECT_EQ(check->getTag(), 1);
    // (15,38) lies inside the check box row at 10..160 by 30..46.
    const CPoint p = rig.at(15, 38);
    rig.down(p.x, p.y);
    EXPECT_EQ(check->getValue(), 1.0f);
    EXPECT_EQ(rig.listener.count("value 1=1.000"), 1);
}

TEST(DialogBuilder, NothingIsBuiltWithoutContainerOrRows) {
    DialogRig rig;
    const dialog_option_t row{kDialogBoxLabel, 0, "x", 0, 0, 10, 10};
    // Each of these three calls lacks the container, the rows or a row count, so none of them
    // builds anything.
    buildDialog(nullptr, &rig.listener, rig.out, &row, 1);
    buildDialog(rig.dialog, &rig.listener, rig.out, nullptr, 3);
    buildDialog(rig.dialog, &rig.listener, rig.out, &row, 0);
    EXPECT_EQ(rig.dialog->getNbViews(), 0);
    EXPECT_EQ(rig.out[0], nullptr);
    // A null text shows as empty, and a text without end is read no further than the limit.
    char unterminated[kDialogTextMax + 50];
    std::memset(unterminated, 'a', sizeof unterminated);
    const dialog_option_t texts[] = {{kDialogBoxLabel, 0, nullptr, 0, 0, 10, 10},
                                     {kDialogSmallLabel, 1, unterminated, 0, 0, 10, 10}};
    rig.build(texts, 2);
    EXPECT_STREQ(as<CTextLabel>(rig.out[0])->getText(), "");
    // The label stops at kDialogTextMax characters, not at the end of the 'a' bytes.
    EXPECT_EQ(std::string(as<CTextLabel>(rig.out[1])->getText()), std::string(kDialogTextMax, 'a'));
}

TEST(DialogBuilder, CloseBoxIsAsWideAsItsImageAndHalfAsHigh) {
    DialogRig rig;
    // The row's 99x77 size is ignored; the box is sized from its image.
    const dialog_option_t rows[] = {{kDialogCloseBox, 9, "", 200, 10, 99, 77}};
    rig.build(rows, 1);
    auto* box = as<CKickButton>(rig.out[9]);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getViewSize(), CRect(200, 10, 216, 22)) << "16 x 24 image of two frames";
    const CPoint p = rig.at(205, 12);
    {
        Snapshot shot(&rig.frame);
        // Released, the upper frame shows.
        EXPECT_EQ(shot.rgb(static_cast<int>(p.x), static_cast<int>(p.y)), 0xAA0000u);
    }
    rig.down(p.x, p.y);
    {
        Snapshot shot(&rig.frame);
        EXPECT_EQ(shot.rgb(static_cast<int>(p.x), static_cast<int>(p.y)), 0x00AA00u) << "pressed: the lower frame";
    }
    rig.up(p.x, p.y);
    // A press and release over the box reports 1 and then 0 within one edit.
    EXPECT_EQ(rig.listener.log,
              (std::vector<std::string>{"begin 9", "value 9=1.000", "value 9=0.000", "end 9"}));
    // A count of 1 means only the button still holds the bitmap.
    EXPECT_EQ(box->getBackground()->getNbReference(), 1) << "the builder gave up its reference";
}

TEST(DialogBuilder, SliderRowsPutTheSliderBesideTheLabelAndFollowDrags) {
    DialogRig rig;
    const dialog_option_t rows[] = {
        {kDialogHSlider, 2, "Polyphony", 0, 20, 100, 10},
        {kDialogVSlider, 3, "Level", 0, 50, 10, 100},
    };
    rig.build(rows, 2);
    // Each slider row builds two views: a label and its slider.
    ASSERT_EQ(rig.dialog->getNbViews(), 4);
    auto* hLabel = as<CTextLabel>(rig.dialog->getView(0));
    auto* hSlider = as<CHorizontalSlider>(rig.out[2]);
    auto* vSlider = as<CVerticalSlider>(rig.out[3]);
    ASSERT_NE(hLabel, nullptr);
    ASSERT_NE(hSlider, nullptr);
    ASSERT_NE(vSlider, nullptr);
    EXPECT_STREQ(hLabel->getText(), "Polyphony");
    EXPECT_EQ(hLabel->getViewSize(), CRect(0, 20, 100, 30));
    EXPECT_EQ(hSlider->getViewSize(), CRect(100, 20, 200, 30));
    // Both sliders start at x 100; the vertical one keeps its row's 10x100 size.
    EXPECT_EQ(vSlider->getViewSize(), CRect(100, 50, 110, 150));
    EXPECT_EQ(hSlider->getBackground()->getNbReference(), 1);

    // Grab the handle at the left end and drag it half the travel (90 px) right.
    hSlider->setValue(0);
    CPoint p = rig.at(105, 25);
    rig.down(p.x, p.y);
    rig.move(p.x + 45, p.y);
    EXPECT_NEAR(hSlider->getValue(), 0.5f, 1e-6);
    // Dragging far past the end clamps the value at 1.
    rig.move(p.x + 500, p.y);
    rig.up(p.x + 500, p.y);
    EXPECT_EQ(hSlider->getValue(), 1.0f);
    EXPECT_EQ(rig.listener.log.front(), "begin 2");
    EXPECT_EQ(rig.listener.log.back(), "end 2");
    // Two value reports in all during the gesture, with begin first and end last.
    EXPECT_EQ(rig.listener.count("value 2"), 2);

    // The vertical slider has its minimum at the top.
    p = rig.at(105, 50);
    rig.down(p.x, p.y);
    rig.up(p.x, p.y);
    EXPECT_EQ(vSlider->getValue(), 0.0f);
    p = rig.at(105, 149);
    rig.down(p.x, p.y);
    rig.up(p.x, p.y);
    // y 149 is the slider's last pixel row, which gives the maximum.
    EXPECT_EQ(vSlider->getValue(), 1.0f);
}

TEST(DialogBuilder, TrimKnobFramesComeFromTheRowHeight) {
    DialogRig rig;
    const dialog_option_t rows[] = {{kDialogTrimKnob, 1, "", 10, 10, 20, 20}};
    rig.build(rows, 1);
    auto* knob = as<CAnimKnob>(rig.out[1]);
    ASSERT_NE(knob, nullptr);
    // Five frames, each as high as the 20-pixel row.
    EXPECT_EQ(knob->getNumSubPixmaps(), 5);
    EXPECT_EQ(knob->getHeightOfOneImage(), 20);
    knob->setValue(1);
    Snapshot shot(&rig.frame);
    const CPoint p = rig.at(20, 20);
    // (20,20) is the knob's centre, and value 1 shows the fifth frame's colour.
    EXPECT_EQ(shot.rgb(static_cast<int>(p.x), static_cast<int>(p.y)), 0x500000u);
}

TEST(DialogBuilder, SharedLookOfBoxesFieldsAndCheckBoxes) {
    DialogRig rig;
    const dialog_option_t rows[] = {
        {kDialogBoxLabel, 0, "", 0, 0, 40, 20},
        {kDialogTextField, 1, "", 50, 0, 40, 20},
        {kDialogCheckBox, 2, " ", 100, 0, 60, 14},
        {kDialogCaption, 3, "", 170, 0, 40, 20},
        {kDialogSeparator, 0, "", 0, 30, 240, 2},
    };
    rig.build(rows, static_cast<int>(std::size(rows)));
    Snapshot shot(&rig.frame);
    const auto px = [&](double x, double y) {
        const CPoint p = rig.at(x, y);
        return shot.rgb(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    EXPECT_EQ(px(20, 10), 0x282828u) << "box label background";
    EXPECT_EQ(px(0, 10), 0x3C3C3Cu) << "box label frame";
    EXPECT_EQ(px(70, 10), 0x202020u) << "text field background";
    EXPECT_EQ(px(104, 7), 0x3C3C3Cu) << "check box fill";
    EXPECT_EQ(px(190, 10), 0x282828u) << "a caption shows only its text: the dialog's grey shows through";
    EXPECT_EQ(px(120, 31), 0x808080u) << "separator line";
    auto* field = as<CTextEdit>(rig.out[1]);
    // Edits are passed on as they are typed.
    EXPECT_TRUE(field->getImmediateTextChange());
}

TEST(DialogBuilder, SpinBoxStepsAndShowsItsText) {
    DialogRig rig;
    rig.editor.knobMode = CKnob::kLinearMode;
    const dialog_option_t rows[] = {{kDialogSpinBox, 4, "", 20, 20, 60, 20}};
    rig.build(rows, 1);
    auto* spin = as<CMySpinBox>(rig.out[4]);
    ASSERT_NE(spin, nullptr);
    // The initial value shows as a percentage.
    EXPECT_STREQ(spin->getText(), "50 %");
    const CPoint p = rig.at(50, 30);
    // The snapshot draws the frame before the text is read, so the text read is the one as drawn.
    const auto shown = [&] {
        Snapshot shot(&rig.frame);
        return std::string(spin->getText());
    };

    struct Step {
        float wheel;
        const char* text;
    };
    spin->setValue(0.5f);
    // Each wheel step adds 10 %; a step of 100 stops at 100 %.
    for (const Step& s : {Step{1, "60 %"}, Step{1, "70 %"}, Step{-3, "40 %"}, Step{100, "100 %"}}) {
        EXPECT_TRUE(rig.wheel(p.x, p.y, s.wheel));
        EXPECT_EQ(shown(), s.text) << s.wheel;
    }
    // Dragged up 100 px, half the knob's 200 px range: from 0 to 50 %.
    spin->setValue(0.0f);
    // In linear mode, 100 px up is half of the 200 px range.
    rig.down(p.x, p.y);
    rig.move(p.x, p.y - 100);
    rig.up(p.x, p.y - 100);
    EXPECT_EQ(shown(), "50 %");
    spin->setValue(0.999f);
    EXPECT_EQ(shown(), "99 %") << "cut toward zero";

    // A fixed text stays whatever the value; moving still changes the value.
    spin->setText("Mono");
    rig.down(p.x, p.y);
    rig.move(p.x, p.y + 60);
    rig.up(p.x, p.y + 60);
    // 60 px down is 0.3 of the range, so the value falls from 0.999 to about 0.699 while "Mono"
    // stays shown.
    EXPECT_NEAR(spin->getValue(), 0.999f - 0.3f, 1e-5);
    EXPECT_EQ(shown(), "Mono");
    const std::string longText(400, 'x');
    spin->setText(longText.c_str());
    // Long text is cut to kTextSize - 1 characters.
    EXPECT_EQ(std::string(spin->getText()), std::string(CMySpinBox::kTextSize - 1, 'x'));
    spin->setText(nullptr);
    EXPECT_EQ(shown(), "");
}

TEST(DialogBuilder, SpinBoxDrawsItsTextOnItsImage) {
    DialogRig rig;
    const dialog_option_t rows[] = {{kDialogSpinBox, 4, "", 20, 20, 60, 20}};
    rig.build(rows, 1);
    const auto textPixels = [&] {
        Snapshot shot(&rig.frame);
        int n = 0;
        for (int x = 20; x < 80; ++x)
            for (int y = 20; y < 40; ++y) {
                const CPoint p = rig.at(x, y);
                // Counts the pixels that differ from the spin box image's colour.
                n += shot.rgb(static_cast<int>(p.x), static_cast<int>(p.y)) != 0x303030u;
            }
        return n;
    };
    EXPECT_GT(textPixels(), 10) << "\"50 %\" over the image";
    as<CMySpinBox>(rig.out[4])->setText("");
    EXPECT_EQ(textPixels(), 0) << "an empty text leaves the image alone";
}

TEST(DialogButtons, TextButtonReportsPressAndReleaseWherever) {
    DialogRig rig;
    const dialog_option_t rows[] = {{kDialogTextButton, 6, "OK", 10, 10, 60, 20}};
    rig.build(rows, 1);
    auto* button = as<CMyTextButton>(rig.out[6]);
    ASSERT_NE(button, nullptr);
    // The builder gives this button 90 % opacity.
    EXPECT_FLOAT_EQ(button->getAlphaValue(), 0.9f);
    const CPoint p = rig.at(20, 20);
    rig.down(p.x, p.y);
    EXPECT_EQ(button->getValue(), 1.0f);
    rig.move(p.x + 300, p.y);   // dragged off
    // Released 300 px away, it still reports 0 and ends the edit.
    rig.up(p.x + 300, p.y);
    EXPECT_EQ(button->getValue(), 0.0f);
    EXPECT_EQ(rig.listener.log, (std::vector<std::string>{"begin 6", "value 6=1.000", "value 6=0.000", "end 6"}));
    EXPECT_EQ(rig.down(p.x, p.y, kRButton), kMouseEventNotHandled);
}

TEST(DialogButtons, ShadedButtonLightensUnderThePointer) {
    DialogRig rig;
    const dialog_option_t rows[] = {{kDialogShadedButton, 7, "Reset", 10, 10, 60, 20}};
    rig.build(rows, 1);
    auto* button = as<MyTextButton>(rig.out[7]);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getGradientStartColor(), MyTextButton::kGradientStart);
    EXPECT_EQ(button->getFrameWidth(), 2);
    EXPECT_EQ(button->getRoundRadius(), 2);
    const CPoint p = rig.at(20, 20);
    // A move with no buttons is a hover.
    rig.move(p.x, p.y, 0);
    EXPECT_EQ(button->getGradientStartColor(), MyTextButton::kHoverGradientStart);
    EXPECT_EQ(button->getGradientEndColor(), MyTextButton::kHoverGradientEnd);
    // Leaving the button restores the normal gradient.
    rig.move(p.x + 300, p.y, 0);
    EXPECT_EQ(button->getGradientStartColor(), MyTextButton::kGradientStart);
    EXPECT_EQ(button->getGradientEndColor(), MyTextButton::kGradientEnd);
    // A click counts as the toolkit's text button counts it: released over the button.
    rig.down(p.x, p.y);
    rig.up(p.x, p.y);
    rig.down(p.x, p.y);
    rig.move(p.x + 300, p.y);
    rig.up(p.x + 300, p.y);
    // Only the click released over the button reports 1; the one dragged off reports no 1, yet
    // both end their edits.
    EXPECT_EQ(rig.listener.count("value 7=1.000"), 1);
    EXPECT_EQ(rig.listener.count("end 7"), 2);
}

TEST(DialogButtons, ControlsNameTheirClassAndCopyThemselves) {
    CMySpinBox spin(CRect(0, 0, 60, 20), nullptr, 1, nullptr);
    spin.setText("Fixed");
    spin.setValue(0.25f);
    EXPECT_TRUE(spin.isTypeOf("CMySpinBox"));
    EXPECT_TRUE(spin.isTypeOf("CKnob"));
    // The copy keeps both the fixed text and the value.
    CMySpinBox* copy = spin.newCopy();
    EXPECT_STREQ(copy->getText(), "Fixed");
    EXPECT_EQ(copy->getValue(), 0.25f);
    copy->forget();
    MyTextButton shaded(CRect(0, 0, 60, 20), nullptr, 2, "A");
    CMyTextButton plain(CRect(0, 0, 60, 20), nullptr, 3, "B");
    EXPECT_TRUE(shaded.isTypeOf("CTextButton"));
    // The shaded button is a CTextButton but not a CMyTextButton.
    EXPECT_FALSE(shaded.isTypeOf("CMyTextButton"));
    EXPECT_STREQ(plain.getClassName(), "CMyTextButton");
}
