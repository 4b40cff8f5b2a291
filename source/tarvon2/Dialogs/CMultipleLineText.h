#pragma once
// A view that shows a text word-wrapped in lines of at most 41 characters,
// 20 pixels apart, in the toolkit's very big font. Line breaks of the text
// itself are dropped: the text flows as one paragraph.
#include "platform/gui/CControl.h"

class CMultipleLineText : public VSTGUI::CControl {
public:
    static constexpr int kTextSize = 1024;      // including the terminator
    static constexpr int kLineCharacters = 41;  // the most one line holds
    static constexpr int kLineHeight = 20;
    static constexpr VSTGUI::CColor kTextColour{225, 225, 225, 255};

    CMultipleLineText(const VSTGUI::CRect& size, VSTGUI::CControlListener* listener, int tag);
    CMultipleLineText(const CMultipleLineText& other);
    CLASS_METHODS(CMultipleLineText, VSTGUI::CControl)

    // Copies the text without its carriage returns and line feeds, at most
    // kTextSize - 1 characters of it; null shows nothing.
    void setText(const char* text);
    const char* getText() const { return text; }

    void draw(VSTGUI::CDrawContext* context) override;

    // Where the lines of `text` end: the length of each line in turn (at
    // most `capacity` of them); returns the number of lines. A line ends
    // after the last blank, comma or period within its first 41
    // characters; a run of 41 without one is cut there.
    static int wrap(const char* text, int* lineLengths, int capacity);

private:
    char text[kTextSize] = {};
};
