#pragma once
// The editor's dialogs are not laid out in the skin: each describes its
// controls as a static table of rows, and buildDialog turns the table into
// toolkit controls inside the dialog's container, every one reporting to
// the dialog's listener and recorded under its tag so the dialog can read
// and set it later. All dialogs share one look (dark greys, light text,
// Verdana 12) and a few built-in images found by name.
#include <cstddef>
#include <cstdint>

#include "platform/gui/CControl.h"
#include "platform/gui/CViewContainer.h"

// What a row builds.
enum DialogRowKind : std::int32_t {
    kDialogCheckBox = 0,      // check box with its title
    kDialogHSlider = 1,       // right-aligned label, horizontal slider 100 px to its right
    kDialogVSlider = 2,       // centred label, vertical slider 100 px to its right
    kDialogTextButton = 3,    // push button that reports press and release
    kDialogShadedButton = 4,  // gradient button that lightens under the pointer
    kDialogBoxLabel = 5,      // label on a dark framed box
    kDialogSmallLabel = 6,    // small left-aligned text
    kDialogCloseBox = 7,      // close box, sized by its image
    kDialogTextField = 8,     // editable text, reported while typed
    kDialogTitle = 9,         // very big left-aligned title
    kDialogSubtitle = 10,     // big left-aligned title
    kDialogValueLabel = 11,   // right-aligned text
    kDialogTrimKnob = 12,     // film-strip knob
    kDialogCaption = 13,      // small centred text
    kDialogSpinBox = 14,      // value box showing a percentage or a fixed text
    kDialogSeparator = 15,    // horizontal line image, never stored
};

// One row of a dialog table. The rectangle is (x, y) to (x + w, y + h) in
// the container's coordinates; `text` is the caption, label or initial text
// (null counts as empty; at most kDialogTextMax characters are taken).
struct dialog_option_t {
    std::int32_t kind;
    std::int32_t tag;
    const char* text;
    std::int32_t x, y;
    std::int32_t w, h;
};

constexpr std::size_t kDialogTextMax = 255;

// Builds the rows in table order into `container` (which owns the controls
// once added). Each control's tag is its row's tag and out[tag] records it,
// for tags 0 .. outCount-1; a row whose tag lies outside still builds its
// control but records nothing. Rows of an unknown kind, and check boxes
// without a title, build nothing.
void buildDialog(VSTGUI::CViewContainer* container, VSTGUI::CControlListener* listener, VSTGUI::CControl** out,
                 std::size_t outCount, const dialog_option_t* rows, int count);

// The same for a dialog's fixed output array, whose size bounds the tags.
template <std::size_t N>
void buildDialog(VSTGUI::CViewContainer* container, VSTGUI::CControlListener* listener, VSTGUI::CControl* (&out)[N],
                 const dialog_option_t* rows, int count) {
    buildDialog(container, listener, out, N, rows, count);
}
