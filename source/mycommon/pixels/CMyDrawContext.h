#pragma once
// A draw context of its own size over an off-screen image, whose line
// lists draw nothing: the base for a context that supplies its own lines.
// Everything else draws as the toolkit's context does, in the coordinates
// of the rectangle it was made for.
#include "platform/gui/CDrawContext.h"

class CMyDrawContext : public VSTGUI::CDrawContext {
public:
    explicit CMyDrawContext(const VSTGUI::CRect& rect);

    void drawLines(const VSTGUI::CPoint* points, int count) override;
    void drawCappedLines(const VSTGUI::CPoint* points, int count);
};
