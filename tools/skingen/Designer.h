#pragma once
// The panel grid and the few ways a control is set on it: each call places
// the element and adds what the background prints around it (scale,
// label, window), so a control and its lettering always agree.
#include <string>
#include <vector>

#include "PanelLayout.h"

namespace skingen {

// The panel's grid, in pixels.
namespace grid {
constexpr int kMargin = 12;
constexpr int kGap = 8;
constexpr int kHeaderY = 8;
constexpr int kHeaderHeight = 50;
constexpr int kTierHeight = 196;
constexpr int kTier1 = kHeaderY + kHeaderHeight + kGap;   // 66
constexpr int kTier2 = kTier1 + kTierHeight + kGap;       // 270
constexpr int kTier3 = kTier2 + kTierHeight + kGap;       // 474
constexpr int kTier3Height = 252;
constexpr int kLeftWidth = 1132;
constexpr int kBayX = kMargin + kLeftWidth + kGap;
constexpr int kBayWidth = 372;
constexpr int kWidth = kBayX + kBayWidth + kMargin;
constexpr int kHeight = kTier3 + kTier3Height + kMargin;
// The editor's window is the BACKGROUND less two columns and a row, so the
// panel's picture is that much larger than the designed panel.
constexpr int kHiddenColumns = 2;
constexpr int kHiddenRows = 1;
// Inside a synthesis section: the title band, then two rows of knobs.
constexpr int kTitle = 22;
constexpr int kRow1 = 60;    // knob centre below the section top
constexpr int kRow2 = 146;
constexpr int kPad = 10;
}  // namespace grid

enum class Side { Left, Right, Above, Below };

class Designer {
public:
    explicit Designer(PanelLayout& layout) : l(layout) {}

    void section(const std::string& title, double x, double y, double w, double h);
    void knob(const std::string& element, const std::string& key, double cx, double cy, const std::string& label,
              double labelWidth = 58);
    void led(const std::string& element, double cx, double cy, const std::string& label, Side side,
             const std::string& key = "led");
    void button(const std::string& element, const std::string& key, double cx, double cy, const std::string& label,
                double labelWidth = 44);
    // A lever with a word at each end.
    void lever(const std::string& element, const std::string& key, double cx, double cy, const std::string& top,
               const std::string& bottom);
    // A digit display of n digits with its top-left at (x, y), in a window, with a caption above.
    void digits(const std::string& element, int n, int x, int y, const std::string& caption);
    void caption(const std::string& text, double x, double y, int align = -1);
    // The centres of columns of the given widths from a left edge.
    static std::vector<double> columns(double left, const std::vector<double>& widths);

    PanelLayout& l;
};

// Section builders, each given its box.
void designVco1(Designer& d, double x, double y, double w);
void designVco2(Designer& d, double x, double y, double w);
void designMixer(Designer& d, double x, double y, double w);
void designNoise(Designer& d, double x, double y, double w);
void designModulation(Designer& d, double x, double y, double w);
void designFilter(Designer& d, double x, double y, double w);
void designEnvelopes(Designer& d, double x, double y, double w);
void designAccent(Designer& d, double x, double y, double w);
void designVoice(Designer& d, double x, double y, double w);
void designDelay(Designer& d, double x, double y, double w);
void designSequencer(Designer& d, double x, double y, double w, double h);
void designClock(Designer& d, double x, double y, double w, double h);
void designMaster(Designer& d, double x, double y, double w, double h);
void designHeader(Designer& d);
void designPatchBay(Designer& d, double x, double y, double w, double h);

}  // namespace skingen
