// The whole panel: header, two tiers of synthesis sections, the sequencer
// tier, and the patch bay down the right-hand side. Sections of a tier
// share the tier's width; what is left over is given out evenly.
#include <vector>

#include "Designer.h"
#include "Strips.h"

namespace skingen {

namespace {

struct Slot {
    void (*design)(Designer&, double, double, double);
    double width;   // natural width
};

void tier(Designer& d, double y, std::vector<Slot> slots) {
    double used = grid::kGap * (slots.size() - 1.0);
    for (const Slot& s : slots) used += s.width;
    const double extra = (grid::kLeftWidth - used) / slots.size();
    double x = grid::kMargin;
    for (const Slot& s : slots) {
        const double w = static_cast<int>(s.width + extra);
        s.design(d, x, y, w);
        x += w + grid::kGap;
    }
}

}  // namespace

PanelLayout buildPanelLayout() {
    using namespace grid;
    PanelLayout layout;
    layout.width = kWidth;
    layout.height = kHeight;
    layout.rectangle("BACKGROUND", 0, 0, kWidth + kHiddenColumns, kHeight + kHiddenRows,
                     std::string(kSkinFolder) + "panel.png");
    Designer d(layout);
    designHeader(d);
    tier(d, kTier1, {{designVco1, 202}, {designVco2, 284}, {designMixer, 206}, {designNoise, 84}, {designModulation, 300}});
    tier(d, kTier2, {{designFilter, 292}, {designEnvelopes, 312}, {designAccent, 156}, {designVoice, 150}, {designDelay, 206}});
    const double seqW = 736, masterW = 130;
    const double clockW = kLeftWidth - seqW - masterW - 2 * kGap;
    designSequencer(d, kMargin, kTier3, seqW, kTier3Height);
    designClock(d, kMargin + seqW + kGap, kTier3, clockW, kTier3Height);
    designMaster(d, kMargin + seqW + clockW + 2 * kGap, kTier3, masterW, kTier3Height);
    designPatchBay(d, kBayX, kTier1, kBayWidth, kTier3 + kTier3Height - kTier1);
    return layout;
}

}  // namespace skingen
