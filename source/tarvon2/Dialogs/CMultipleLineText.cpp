#include "tarvon2/Dialogs/CMultipleLineText.h"

#include <cstring>

#include "platform/gui/CDrawContext.h"
#include "platform/gui/CFontDesc.h"

using namespace VSTGUI;

namespace {
bool endsLine(char c) { return c == ' ' || c == ',' || c == '.' || c == 0; }
}  // namespace

CMultipleLineText::CMultipleLineText(const CRect& r, CControlListener* l, int t) : CControl(r, l, t, nullptr) {}

CMultipleLineText::CMultipleLineText(const CMultipleLineText& o) : CControl(o) {
    std::memcpy(text, o.text, sizeof text);
}

void CMultipleLineText::setText(const char* source) {
    int n = 0;
    for (const char* p = source; p && *p && n < kTextSize - 1; ++p)
        if (*p != '\r' && *p != '\n') text[n++] = *p;
    text[n] = 0;
    setDirty();
}

int CMultipleLineText::wrap(const char* s, int* lineLengths, int capacity) {
    int lines = 0;
    int remaining = static_cast<int>(std::strlen(s));
    const char* p = s;
    while (remaining > 0 && lines < capacity) {
        // The break character ends the line and belongs to it; at the end
        // of the text the terminator is the break.
        int n = remaining < kLineCharacters - 1 ? remaining : kLineCharacters - 1;
        while (n > 0 && !endsLine(p[n])) --n;
        int length = n + 1;
        // A word longer than a line is cut at the line's end rather than
        // shown one character per line.
        if (n == 0 && !endsLine(p[0])) length = kLineCharacters;
        if (length > remaining) length = remaining;
        lineLengths[lines++] = length;
        remaining -= length;
        p += length;
    }
    return lines;
}

void CMultipleLineText::draw(CDrawContext* context) {
    const int x = static_cast<int>(size.left);
    int y = static_cast<int>(size.top);
    const CCoord width = size.width();
    int lengths[kTextSize];
    const int lines = wrap(text, lengths, kTextSize);

    context->setFont(kNormalFontVeryBig);
    context->setFontColor(kTextColour);
    const char* p = text;
    char line[kLineCharacters + 1];
    for (int i = 0; i < lines; ++i) {
        std::memcpy(line, p, static_cast<size_t>(lengths[i]));
        line[lengths[i]] = 0;
        context->drawString(line, CRect(x, y, x + width, y + kLineHeight), kLeftText, true);
        p += lengths[i];
        y += kLineHeight;
    }
    setDirty(false);
}
