/*
 * Builds a dialog from a table of rows. Each row's kind picks a control, which is placed at the
 * row's rectangle with the row's text and tag, styled in the shared dark look and added to the
 * container. Controls are also recorded in the caller's array at their tag when the tag fits. The
 * shared images are loaded once per call and released when buildDialog returns, while each close
 * box loads its own. Separators and slider labels are shown but never recorded.
 */
#include "mycommon/dialogbuilder/DialogBuilder.h"

#include <cstring>
#include <string>

#include "mycommon/dialogbuilder/CMySpinBox.h"
#include "mycommon/dialogbuilder/CMyTextButton.h"
#include "mycommon/dialogbuilder/MyTextButton.h"
#include "platform/gui/CAnimKnob.h"
#include "platform/gui/CBitmap.h"
#include "platform/gui/CFontDesc.h"
#include "platform/gui/CKickButton.h"
#include "platform/gui/CParamDisplay.h"
#include "platform/gui/CSlider.h"
#include "platform/gui/CTextButton.h"
#include "platform/gui/CTextEdit.h"

using namespace VSTGUI;

namespace {

// The dialogs' shared look.
constexpr CColor kClear(40, 40, 40, 0);          // label background that shows nothing
constexpr CColor kClearFrame(60, 60, 60, 0);
constexpr CColor kBoxBack(40, 40, 40, 255);
constexpr CColor kBoxFrame(60, 60, 60, 255);
constexpr CColor kFieldBack(32, 32, 32, 255);
constexpr CColor kTitleText(240, 240, 240, 255);
constexpr CColor kSmallText(230, 230, 230, 255);
constexpr CColor kCheckText(220, 220, 220, 255);
constexpr CColor kCheckBox(60, 60, 60, 255);
constexpr CColor kCheckMark(130, 130, 130, 255);
constexpr CColor kButtonText(200, 200, 200, 255);
constexpr CColor kButtonFrame(76, 76, 76, 200);
// This is darker than the normal frame, so a pressed shaded button's outline dims.
constexpr CColor kButtonFrameHighlighted(56, 56, 56, 200);
constexpr CCoord kSliderGap = 100;   // a slider sits this far right of its label

// The images every dialog may use, made once per build.
struct DialogImages {
    // Each image starts with the single reference made by new, and the destructor gives all six
    // back.
    CBitmap* sliderHandle = new CBitmap(CResourceDescription("sliderknob.png"));
    CBitmap* hTrack = new CBitmap(CResourceDescription("hsliderback.png"));
    CBitmap* vTrack = new CBitmap(CResourceDescription("vsliderback.png"));
    CBitmap* trimKnob = new CBitmap(CResourceDescription("trimknob.png"));
    CBitmap* line = new CBitmap(CResourceDescription("horizontalline.png"));
    CBitmap* spinBox = new CBitmap(CResourceDescription("spinbox.png"));

    DialogImages() = default;
    // Copying is deleted so that those six references are forgotten exactly once.
    DialogImages(const DialogImages&) = delete;
    DialogImages& operator=(const DialogImages&) = delete;
    // The controls keep their own references.
    ~DialogImages() {
        for (CBitmap* b : {sliderHandle, hTrack, vTrack, trimKnob, line, spinBox}) b->forget();
    }
};

// A label in the toolkit's own alignment and font colour.
CTextLabel* makeLabel(const CRect& r, const std::string& text, const CColor& back, const CColor& frame,
                      CFontDesc* font) {
    auto* label = new CTextLabel(r, text.c_str());
    label->setBackColor(back);
    label->setFrameColor(frame);
    if (font) label->setFont(font);
    return label;
}

// A label whose background and frame show nothing: only its text.
CTextLabel* makeText(const CRect& r, const std::string& text, const CColor& colour, CFontDesc* font) {
    CTextLabel* label = makeLabel(r, text, kClear, kClearFrame, font);
    label->setFontColor(colour);
    return label;
}

// Returns the label so that alignment can wrap a makeLabel or makeText call in one expression.
CTextLabel* aligned(CTextLabel* label, CHoriTxtAlign align) {
    label->setHoriAlign(align);
    return label;
}

}  // namespace

// Rows are taken in order. If out is given it needs outCount entries; only entries at used tags
// are written, and the rest keep what the caller put there.
void buildDialog(CViewContainer* container, CControlListener* listener, CControl** out, std::size_t outCount,
                 const dialog_option_t* rows, int count) {
    // A null container or table, or a count of 0 or less, builds nothing and leaves out untouched.
    if (!container || !rows || count <= 0) return;
    DialogImages images;
    CFontDesc verdana("Verdana", 12, kNormalFace);

    for (int i = 0; i < count; ++i) {
        const dialog_option_t& row = rows[i];
        // Example: x 10, y 20, w 100, h 16 give the rectangle from (10, 20) to (110, 36).
        const CRect r(row.x, row.y, row.x + row.w, row.y + row.h);
        // At most kDialogTextMax characters are read, so text without a terminator within that
        // length is cut there; a null text becomes empty.
        const std::string text = row.text ? std::string(row.text, strnlen(row.text, kDialogTextMax)) : std::string();
        // Example: with outCount 8, tags 0 to 7 are recorded, while tags 8 or -1 are still shown
        // but not recorded.
        const bool storable = out && row.tag >= 0 && static_cast<std::size_t>(row.tag) < outCount;
        CControl* stored = nullptr;   // what out[tag] records
        CView* shown = nullptr;       // what the container receives

        switch (row.kind) {
            case kDialogCheckBox: {
                // A check box without text is skipped, so nothing is shown or recorded for the
                // row.
                if (text.empty()) break;
                auto* box = new CCheckBox(r, listener, row.tag, text.c_str(), CCheckBox::kDrawCrossBox);
                box->setBoxFillColor(kCheckBox);
                box->setBoxFrameColor(kCheckBox);
                box->setCheckMarkColor(kCheckMark);
                box->setFontColor(kCheckText);
                box->setFont(&verdana);
                shown = stored = box;
                break;
            }
            case kDialogHSlider:
            case kDialogVSlider: {
                const bool horizontal = row.kind == kDialogHSlider;
                // The label fills the row's own rectangle and is added at once, ahead of its
                // slider, without being recorded. It is right-aligned beside a horizontal slider
                // and centred for a vertical one.
                container->addView(aligned(makeLabel(r, text, kClear, CColor(0, 0, 0, 0), &verdana),
                                           horizontal ? kRightText : kCenterText));
                CRect sliderRect = r;
                // Example: the row rectangle (10, 20)-(110, 36) puts the slider at (110, 20)-(210,
                // 36).
                sliderRect.offset(kSliderGap, 0);
                CSlider* slider;
                if (horizontal) {
                    // The horizontal slider gets the row's width and the vertical one its height,
                    // each with a zero offset.
                    slider = new CHorizontalSlider(sliderRect, listener, row.tag, CPoint(0, 0), row.w,
                                                   images.sliderHandle, images.hTrack);
                    slider->setStyle(CSlider::kHorizontal | CSlider::kLeft);
                } else {
                    slider = new CVerticalSlider(sliderRect, listener, row.tag, CPoint(0, 0), row.h,
                                                 images.sliderHandle, images.vTrack);
                    slider->setStyle(CSlider::kVertical | CSlider::kTop);
                }
                shown = stored = slider;
                break;
            }
            case kDialogTextButton: {
                // This button reports both the press and the release to the listener.
                auto* button = new CMyTextButton(r, listener, row.tag, text.c_str());
                button->setAlphaValue(0.9f);
                shown = stored = button;
                break;
            }
            case kDialogShadedButton: {
                auto* button = new MyTextButton(r, listener, row.tag, text.c_str());
                button->setGradientStartColor(MyTextButton::kGradientStart);
                button->setGradientEndColor(MyTextButton::kGradientEnd);
                // The highlighted gradient runs the other way, so a pressed button shows the shade
                // reversed.
                button->setGradientStartColorHighlighted(MyTextButton::kGradientEnd);
                button->setGradientEndColorHighlighted(MyTextButton::kGradientStart);
                button->setFrameColor(kButtonFrame);
                button->setFrameColorHighlighted(kButtonFrameHighlighted);
                button->setFrameWidth(2);
                button->setFont(&verdana);
                button->setTextColor(kButtonText);
                button->setTextColorHighlighted(kButtonText);
                button->setRoundRadius(2);
                button->setAlphaValue(1.0f);
                shown = stored = button;
                break;
            }
            case kDialogBoxLabel:
                // Unlike the other labels, this one draws an opaque box and frame behind its text.
                shown = stored = makeLabel(r, text, kBoxBack, kBoxFrame, &verdana);
                break;
            case kDialogSmallLabel:
                shown = stored = aligned(makeText(r, text, kSmallText, kNormalFontSmall), kLeftText);
                break;
            case kDialogCloseBox: {
                // The image holds the normal and the pressed frame, one above the other.
                auto* image = new CBitmap(CResourceDescription("closebutton.png"));
                // The box ignores the row's width and height: a 20 by 40 image gives a 20 by 20
                // button at the row's top-left corner.
                const CRect box(r.left, r.top, r.left + image->getWidth(), r.top + image->getHeight() / 2);
                shown = stored = new CKickButton(box, listener, row.tag, image);
                // Gives back the reference made by new; the button keeps whatever reference it
                // took itself.
                image->forget();
                break;
            }
            case kDialogTextField: {
                auto* field = new CTextEdit(r, listener, row.tag, text.c_str());
                field->setHoriAlign(kLeftText);
                field->setBackColor(kFieldBack);
                field->setFont(kNormalFontBig);
                field->setImmediateTextChange(true);
                shown = stored = field;
                break;
            }
            case kDialogTitle:
                shown = stored = aligned(makeText(r, text, kTitleText, kNormalFontVeryBig), kLeftText);
                break;
            case kDialogSubtitle:
                shown = stored = aligned(makeText(r, text, kTitleText, kNormalFontBig), kLeftText);
                break;
            case kDialogValueLabel:
                // No font is set, so the label keeps the toolkit's default one.
                shown = stored = aligned(makeText(r, text, kTitleText, nullptr), kRightText);
                break;
            case kDialogTrimKnob: {
                // A zero or negative height counts as 1, which keeps the division below from
                // dividing by zero.
                const int frameHeight = row.h > 0 ? row.h : 1;
                // Example: a 1300-pixel strip with rows 20 high gives 65 frames; any leftover
                // pixels are ignored.
                const int frames = static_cast<int>(images.trimKnob->getHeight()) / frameHeight;
                shown = stored = new CAnimKnob(r, listener, row.tag, frames, frameHeight, images.trimKnob);
                break;
            }
            case kDialogCaption:
                shown = stored = makeText(r, text, kSmallText, kNormalFontSmall);
                break;
            case kDialogSpinBox:
                shown = stored = new CMySpinBox(r, listener, row.tag, images.spinBox);
                break;
            case kDialogSeparator: {
                auto* line = new CView(r);
                line->setBackground(images.line);
                // A separator is only shown and is never recorded in out.
                shown = line;
                break;
            }
            default:
                // An unknown kind adds nothing to the container.
                break;
        }
        if (!shown) continue;
        container->addView(shown);
        // A later row with the same tag replaces the earlier entry.
        if (stored && storable) out[row.tag] = stored;
    }
}
