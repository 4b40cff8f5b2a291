// The synthesis sections of the two upper tiers: oscillators, mixer,
// noise, modulation generator, filter, envelopes, accent, glide and gate,
// delay. Each section is two rows of knobs under its title, with its
// buttons and lamps in a column beside them.
#include <numeric>

#include "Designer.h"
#include "RangeLamps.h"

namespace skingen {

namespace {

using grid::kRow1;
using grid::kRow2;
using grid::kTierHeight;

// Column centres for content of these widths centred in the box.
std::vector<double> centred(double x, double w, const std::vector<double>& widths) {
    // Centres the content's total width in the box and returns its column centres: x = 0, w = 300
    // and widths {62, 62, 58} total 182, so columns start at 59 and the centres are 90, 152 and
    // 212.
    const double total = std::accumulate(widths.begin(), widths.end(), 0.0);
    return Designer::columns(x + (w - total) / 2, widths);
}

// Three range lamps above a range button, each labelled with the footage it lights at.
void rangeColumn(Designer& d, double cx, double y, const std::string& prefix) {
    // Lamps run down 19 apart from 38 below the section top, 8 left of the column centre with
    // labels to the right; each element name is the prefix plus the lamp's suffix.
    for (int i = 0; i < 3; ++i)
        d.led(prefix + kRangeLamps[i].suffix, cx - 8, y + 38 + 19 * i, kRangeLamps[i].label, Side::Right);
    d.button(prefix + "RANGE", "button", cx, y + kRow2 - 6, "RANGE");
}

// A button with its lamp to the left, labelled underneath.
void lampButton(Designer& d, const std::string& button, const std::string& lamp, double cx, double cy,
                const std::string& label) {
    // The button sits 9 right of cx and the lamp 16 left, 25 apart.
    d.button(button, "button", cx + 9, cy, label);
    d.led(lamp, cx - 16, cy, "", Side::Left);
}

void oscillator(Designer& d, double x, double y, double w, const std::string& prefix, const std::string& title,
                bool withModulation) {
    d.section(title, x, y, w, kTierHeight);
    // The fourth column, 70 wide, exists only for VCO 2 and holds its modulation lever and the two
    // lamp buttons.
    const std::vector<double> widths = withModulation ? std::vector<double>{62, 62, 58, 70} : std::vector<double>{62, 62, 58};
    const auto c = centred(x, w, widths);
    d.knob(prefix + "WAVE", "knob", c[0], y + kRow1, "WAVE");
    d.knob(prefix + "PW", "knob", c[1], y + kRow1, "PW");
    // Without the fourth column the FM knob is labelled VCF FM.
    d.knob(prefix + "FM", "knob", c[0], y + kRow2, withModulation ? "FM" : "VCF FM");
    d.knob(prefix + "FINE", "knob-centre", c[1], y + kRow2, "FINE");
    rangeColumn(d, c[2], y, prefix);
    if (withModulation) {
        // The frequency modulation goes from VCO 1 to VCO 2 when up, to the filter when down.
        d.lever("VCO2MODSWITCH", "lever-onoff", c[3], y + kRow1 + 2, "FM 1→2", "FM →VCF");
        // The two lamp buttons stand 38 apart below the lever.
        lampButton(d, "SYNC12", "SYNC12LED", c[3], y + 122, "RING 1×2");
        lampButton(d, "SYNC21", "SYNC21LED", c[3], y + 160, "SYNC 2→1");
    }
}

}  // namespace

// Both oscillators share one builder; only VCO 2 gets the modulation column.
void designVco1(Designer& d, double x, double y, double w) { oscillator(d, x, y, w, "VCO1", "VCO 1", false); }
void designVco2(Designer& d, double x, double y, double w) { oscillator(d, x, y, w, "VCO2", "VCO 2", true); }

void designMixer(Designer& d, double x, double y, double w) {
    d.section("MIXER", x, y, w, kTierHeight);
    // Three columns of 62 and two knob rows: levels above; noise, aux and shaper below.
    const auto c = centred(x, w, {62, 62, 62});
    d.knob("VCO1LEVEL", "knob", c[0], y + kRow1, "VCO 1");
    d.knob("VCO2LEVEL", "knob", c[1], y + kRow1, "VCO 2");
    d.knob("BOOSTKNOB", "knob", c[2], y + kRow1, "BOOST");
    d.knob("NOISELEVEL", "knob", c[0], y + kRow2, "NOISE");
    d.knob("AUXLEVEL", "knob", c[1], y + kRow2, "AUX");
    d.knob("DISTORTKNOB", "knob", c[2], y + kRow2, "SHAPER");
}

void designNoise(Designer& d, double x, double y, double w) {
    d.section("NOISE", x, y, w, kTierHeight);
    // One column: the colour knob on the first row, the AUX IN lamp button on the second.
    const auto c = centred(x, w, {62});
    d.knob("NGCOLOR", "knob", c[0], y + kRow1, "COLOR");
    d.button("OPTIONAUX", "lamp", c[0], y + kRow2 - 6, "AUX IN");
}

void designModulation(Designer& d, double x, double y, double w) {
    d.section("MOD GENERATOR", x, y, w, kTierHeight);
    // Three knob columns and a 74-wide fourth column for the retrigger and audio lamp buttons and
    // the sync lever.
    const auto c = centred(x, w, {62, 62, 62, 74});
    d.knob("MGWAVE", "knob", c[0], y + kRow1, "WAVE");
    d.knob("MGFREQ", "knob", c[1], y + kRow1, "RATE");
    d.knob("MGAMOUNT", "knob", c[2], y + kRow1, "AMOUNT");
    lampButton(d, "MGRETRIG", "MGRETRIGLED", c[3], y + 42, "RETRIG");
    lampButton(d, "MGAUDIO", "MGAUDIOLED", c[3], y + 80, "AUDIO");
    d.lever("MGBPMSYNC", "lever-onoff", c[3], y + kRow2 + 2, "BPM SYNC", "FREE");
    // Destinations: a lamp over each button.
    const double left = c[0] - 31, span = c[2] + 31 - left;
    const char* dest[5][3] = {{"MGVCO1DEST", "MGVCO1LED", "VCO 1"}, {"MGVCO2DEST", "MGVCO2LED", "VCO 2"},
                              {"MGVCFDEST", "MGVCFLED", "VCF"},     {"MGVCADEST", "MGVCALED", "VCA"},
                              {"MGPW1DEST", "MGPW1LED", "PW 1"}};
    d.caption("DESTINATION", left + span / 2, y + 116, 0);
    for (int i = 0; i < 5; ++i) {
        const double cx = left + span * (i + 0.5) / 5;
        d.led(dest[i][1], cx, y + 131, "", Side::Above);
        d.button(dest[i][0], "button", cx, y + 152, dest[i][2], 36);
    }
}

void designFilter(Designer& d, double x, double y, double w) {
    d.section("FILTER", x, y, w, kTierHeight);
    // Three 68-wide columns for the large knobs, whose labels may be 66 wide, then the tracking
    // knob set 6 lower.
    const auto c = centred(x, w, {68, 68, 68, 62});
    d.knob("CUTOFFKNOB", "knob-large", c[0], y + kRow1, "CUTOFF", 66);
    d.knob("RESONANCEKNOB", "knob-large", c[1], y + kRow1, "RESONANCE", 66);
    d.knob("ENVMODKNOB", "knob-large", c[2], y + kRow1, "ENV MOD", 66);
    d.knob("VCFTRACKINGKNOB", "knob", c[3], y + kRow1 + 6, "TRACKING");
    // The mode button steps through the filter types (the value display
    // names the new one); the window opens the filter menu, whose check mark
    // shows the type in force. The menu draws nothing on the panel, so the
    // window says what it does.
    d.button("OPTIONFILTER", "button", c[0], y + kRow2 - 4, "MODE");
    // The filter-menu rectangle runs from 34 left of the second column's centre to 31 right of the
    // fourth, truncated to whole pixels, 22 tall and 15 above the second row.
    const int wx = static_cast<int>(c[1] - 34), ww = static_cast<int>(c[3] + 31 - wx);
    const int wy = static_cast<int>(y + kRow2 - 15);
    d.l.rectangle("FILTERDROPDOWN", wx, wy, ww, 22);
    // The LCD window frames it with 2 to spare on each side.
    d.l.windows.push_back(Window{wx - 2.0, wy - 2.0, ww + 4.0, 26.0, WindowKind::Lcd});
    // The prompt is centred in the rectangle and kept 4 inside each end.
    d.l.label("CHOOSE FILTER TYPE  \u25BE", wx + ww / 2.0, wy + 15, LabelKind::Knob, 0, ww - 8.0);
    d.caption("FILTER TYPE", wx, wy + 36);
}

void designEnvelopes(Designer& d, double x, double y, double w) {
    d.section("ENVELOPES", x, y, w, kTierHeight);
    // A 24-wide column for the row tag, four 60-wide stage columns, and a 34-wide column for the
    // trigger lamp.
    const auto c = centred(x, w, {24, 60, 60, 60, 60, 34});
    const char* stages[4] = {"ATTACK", "DECAY", "SUSTAIN", "RELEASE"};
    const char* rows[2] = {"VCF", "VCA"};
    const double ys[2] = {y + kRow1, y + kRow2};
    for (int r = 0; r < 2; ++r) {
        d.l.label(rows[r], c[0], ys[r], LabelKind::Tag, 0);
        for (int i = 0; i < 4; ++i) {
            // Element names join the row and the stage, VCFATTACK through VCARELEASE.
            const std::string suffix[4] = {"ATTACK", "DECAY", "SUSTAIN", "RELEASE"};
            d.knob(std::string(rows[r]) + suffix[i], "knob", c[1 + i], ys[r], stages[i]);
        }
        // Each row's trigger lamp sits 6 above the knob centres, labelled below.
        d.led(std::string(rows[r]) + "TRIGGERLED", c[5], ys[r] - 6, "TRIG", Side::Below);
    }
}

void designAccent(Designer& d, double x, double y, double w) {
    d.section("ACCENT", x, y, w, kTierHeight);
    const auto c = centred(x, w, {70, 64});
    d.knob("ACCENTKNOB", "knob-large", c[0], y + kRow1, "AMOUNT", 66);
    d.knob("ACCDECAY", "knob", c[1], y + kRow1, "DECAY");
    d.knob("ACCVOLUME", "knob", c[0], y + kRow2, "VOLUME");
    // The EXT lamp stands 30 above the MANUAL button, labelled to the right.
    d.led("ACCEXTLED", c[1] - 6, y + kRow2 - 30, "EXT", Side::Right);
    d.button("ACCMANUAL", "button", c[1], y + kRow2, "MANUAL");
}

void designVoice(Designer& d, double x, double y, double w) {
    d.section("GLIDE / GATE", x, y, w, kTierHeight);
    const auto c = centred(x, w, {62, 62});
    d.knob("GLIDEKNOB", "knob", c[0], y + kRow1, "GLIDE");
    d.knob("GATEKNOB", "knob", c[1], y + kRow1, "GATE TIME");
    d.button("TRIGGERBUTTON", "button", c[0], y + kRow2 - 4, "TRIGGER");
    // Three lamps stacked 16 left of the second column, labelled to the right, 20 and then 28
    // apart.
    d.led("TRIGGERSINGLE", c[1] - 16, y + kRow2 - 26, "SINGLE", Side::Right);
    d.led("TRIGGERMULTI", c[1] - 16, y + kRow2 - 6, "MULTI", Side::Right);
    d.led("GATEACTIVELED", c[1] - 16, y + kRow2 + 22, "GATE", Side::Right);
}

void designDelay(Designer& d, double x, double y, double w) {
    d.section("DELAY", x, y, w, kTierHeight);
    const auto c = centred(x, w, {62, 62, 58});
    d.knob("DELAYAMOUNT", "knob", c[0], y + kRow1, "AMOUNT");
    d.knob("DELAYFEEDBACK", "knob", c[1], y + kRow1, "FEEDBACK");
    d.knob("DELAYLEFT", "knob", c[0], y + kRow2, "LEFT");
    d.knob("DELAYRIGHT", "knob", c[1], y + kRow2, "RIGHT");
    // The active lamp sits in the third column on the first row, the sync lever on the second.
    d.led("DELAYLED", c[2], y + kRow1 - 6, "ACTIVE", Side::Below);
    d.lever("DELAYBPMSYNC", "lever-onoff", c[2], y + kRow2 + 2, "BPM SYNC", "FREE");
}

}  // namespace skingen
