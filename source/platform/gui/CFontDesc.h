#pragma once
// A font by family name, size and style. Families come from fontconfig
// through cairo; a family this machine lacks falls back to kFallbackFamily.
#include <string>


namespace VSTGUI {

enum CTxtFace { kNormalFace = 0, kBoldFace = 1 << 1, kItalicFace = 1 << 2, kUnderlineFace = 1 << 3 };

// A plain value: views keep their own copy, so the kit's reference
// counting is a formality here.
class CFontDesc {
public:
    static constexpr const char* kFallbackFamily = "DejaVu Sans";

    CFontDesc(const char* name = kFallbackFamily, double size = 12.0, int style = kNormalFace);

    const std::string& getName() const { return name; }
    double getSize() const { return size; }
    int getStyle() const { return style; }
    void setName(const char* n) { name = n ? n : kFallbackFamily; }
    void setSize(double s) { size = s > 0 ? s : 1.0; }
    void setStyle(int s) { style = s; }

    // The family actually used for drawing: the name when fontconfig knows
    // it, otherwise the fallback.
    std::string resolvedFamily() const;

    void remember() {}
    void forget() {}

private:
    std::string name;
    double size;
    int style;
};

// Stock fonts. They live for the whole process, like the kit's own.
extern CFontDesc* const kSystemFont;
extern CFontDesc* const kNormalFontVeryBig;
extern CFontDesc* const kNormalFontBig;
extern CFontDesc* const kNormalFont;
extern CFontDesc* const kNormalFontSmall;
extern CFontDesc* const kNormalFontSmaller;
extern CFontDesc* const kNormalFontVerySmall;
extern CFontDesc* const kSymbolFont;

}  // namespace VSTGUI
