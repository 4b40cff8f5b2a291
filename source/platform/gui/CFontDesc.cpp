#include "platform/gui/CFontDesc.h"

#include <fontconfig/fontconfig.h>

#include <strings.h>

#include <mutex>

namespace VSTGUI {

CFontDesc::CFontDesc(const char* n, double s, int st) : name(n ? n : kFallbackFamily), size(s > 0 ? s : 1.0), style(st) {}

std::string CFontDesc::resolvedFamily() const {
    // Ask fontconfig which family it would pick; if it is not the one asked
    // for, this machine lacks it and the fallback is used instead, so the
    // look does not depend on fontconfig's arbitrary substitute.
    static std::once_flag once;
    std::call_once(once, [] { FcInit(); });
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str()));
    if (!pattern) return kFallbackFamily;
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string family = kFallbackFamily;
    if (match) {
        FcChar8* found = nullptr;
        if (FcPatternGetString(match, FC_FAMILY, 0, &found) == FcResultMatch && found &&
            strcasecmp(reinterpret_cast<const char*>(found), name.c_str()) == 0)
            family = name;
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return family;
}

namespace {
CFontDesc gSystemFont("DejaVu Sans", 12);
CFontDesc gVeryBig("DejaVu Sans", 18);
CFontDesc gBig("DejaVu Sans", 14);
CFontDesc gNormal("DejaVu Sans", 12);
CFontDesc gSmall("DejaVu Sans", 11);
CFontDesc gSmaller("DejaVu Sans", 10);
CFontDesc gVerySmall("DejaVu Sans", 9);
CFontDesc gSymbol("DejaVu Sans", 12);
}  // namespace

CFontDesc* const kSystemFont = &gSystemFont;
CFontDesc* const kNormalFontVeryBig = &gVeryBig;
CFontDesc* const kNormalFontBig = &gBig;
CFontDesc* const kNormalFont = &gNormal;
CFontDesc* const kNormalFontSmall = &gSmall;
CFontDesc* const kNormalFontSmaller = &gSmaller;
CFontDesc* const kNormalFontVerySmall = &gVerySmall;
CFontDesc* const kSymbolFont = &gSymbol;

}  // namespace VSTGUI
