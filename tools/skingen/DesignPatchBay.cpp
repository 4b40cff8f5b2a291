// The patch bay: the 42 sockets in groups by module, each labelled with
// the engine's socket name less what the group title already says, the
// outputs on a coloured plate. The six knobs of the control-voltage
// processors sit in their groups.
#include <strings.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "Designer.h"
#include "tarvon2/registry/TarvonRegistry.h"

namespace skingen {

namespace {

constexpr double kCell = 50;      // one column of the bay's grid
constexpr double kInset = 2;      // groups side by side keep this apart
constexpr double kRowHeight = 74;
constexpr double kJackY = 31;   // socket centre below the group's top
constexpr double kLabelMargin = 2;   // a name keeps this far from its plate's edges
constexpr size_t kLineLength = 7;    // longer names break at a blank onto a second line

struct Jack {
    int socket;             // engine socket index, or -1 for a knob
    const char* knob;       // element of a knob
    const char* knobLabel;
};

struct Group {
    const char* title;
    const char* prefix;     // what the group title makes redundant in the socket names ('|' between spellings)
    std::vector<Jack> jacks;
    bool newRow;
};

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool startsWith(const std::string& s, const std::string& p) {
    return s.size() >= p.size() && strncasecmp(s.c_str(), p.c_str(), p.size()) == 0;
}

bool endsWith(const std::string& s, const std::string& p) {
    return s.size() >= p.size() && strcasecmp(s.c_str() + s.size() - p.size(), p.c_str()) == 0;
}

// The engine's name without the group's prefix and without a trailing
// "Input", "Output" or "Out" (the plate shows the direction).
std::string socketLabel(int socket, const char* prefix) {
    std::string name = tarvon::kSocketDefinitions[socket].name;
    std::string spellings = prefix;
    for (size_t start = 0; start <= spellings.size();) {
        const size_t bar = spellings.find('|', start);
        const std::string p = spellings.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        if (!p.empty() && startsWith(name, p)) {
            name = name.substr(p.size());
            break;
        }
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    for (const char* suffix : {" CV Output", " CV Out", " Output", " Input", " Out", "Output", "Input", "Out"})
        if (endsWith(name, suffix)) {
            name = name.substr(0, name.size() - std::strlen(suffix));
            break;
        }
    if (name.empty()) name = tarvon::kSocketDefinitions[socket].kind == 2 ? "Out" : "In";
    return upper(name);
}

// Up to two lines of at most `room` characters, broken at a blank.
std::vector<std::string> lines(const std::string& text, size_t room) {
    if (text.size() <= room) return {text};
    size_t cut = text.rfind(' ', room);
    if (cut == std::string::npos) cut = text.find(' ');
    if (cut == std::string::npos) return {text};
    return {text.substr(0, cut), text.substr(cut + 1)};
}

Jack in(int s) { return Jack{s, nullptr, nullptr}; }
Jack knob(const char* element, const char* label) { return Jack{-1, element, label}; }

}  // namespace

void designPatchBay(Designer& d, double x, double y, double w, double h) {
    using namespace tarvon;
    d.section("PATCH BAY", x, y, w, h);
    const std::vector<Group> groups = {
        {"SEQUENCER", "Seq ", {in(kSockSeqGateCvOut), in(kSockSeqNoteCvOut), in(kSockSeqAccentCvOut)}, true},
        {"MIDI", "Midi ", {in(kSockMidiNoteCv), in(kSockMidiVelocityCv), in(kSockModWheel), in(kSockChannelPressure)}, false},
        {"MODULATION", "", {in(kSockMgCvOutput), in(kSockVcaEnvCvOut), in(kSockVcfEnvCvOut)}, true},
        {"ENV FOLLOWER", "Envelope Follower",
         {in(kSockEnvelopeFollower), knob("VCKNOB1", "ATTACK"), knob("VCKNOB2", "RELEASE")}, false},
        {"ATTENUATOR 1", "Attenuator 1 |Attn. 1 ",
         {in(kSockAttenuator1Input), knob("VCKNOB3", "GAIN"), knob("VCKNOB4", "BIAS"), in(kSockAttenuator1Out1_8),
          in(kSockAttenuator1Out1_2), in(kSockAttenuator1Out3_4), in(kSockAttenuator1Unipolar)}, true},
        {"ATTENUATOR 2", "Attenuator 2 ",
         {in(kSockAttenuator2Input), knob("VCKNOB5", "GAIN"), knob("VCKNOB6", "LAG"), in(kSockAttenuator2Out1_8),
          in(kSockAttenuator2Out1_2), in(kSockAttenuator2Out3_4), in(kSockAttenuator2LagOut)}, true},
        {"INVERTER 1", "Inverter 1 ", {in(kSockInverter1Input), in(kSockInverter1Output)}, true},
        {"INVERTER 2", "Inverter 2 ", {in(kSockInverter2Input), in(kSockInverter2Output)}, false},
        {"DELAY TIME", "Delay time ", {in(kSockDelayTimeLeft), in(kSockDelayTimeRight)}, false},
        {"VCO", "VCO-", {in(kSockVco1CvInput), in(kSockVco2CvInput), in(kSockVco1PwCv), in(kSockVco2PwCv)}, true},
        {"MG", "MG ", {in(kSockMgFreqCv), in(kSockMgAmountCv)}, false},
        {"MIXER", "", {in(kSockVcoBalanceCv), in(kSockNoiseAuxBalanceCv), in(kSockNoiseCv), in(kSockShaperCvInput)}, true},
        {"ACCENT", "Accent ", {in(kSockAccentTrigger)}, false},
        {"VCF", "VCF ", {in(kSockVcfCvInput), in(kSockVcfEnvAmount)}, true},
        {"VCA", "VCA ", {in(kSockVcaCvInput), in(kSockVcaEnvAmount)}, false},
    };
    // Every jack sits on one grid of seven columns; a group takes as many
    // columns as it has jacks.
    const double left = x + (w - 7 * kCell) / 2;
    double gx = left, gy = y + grid::kTitle + 8;
    bool first = true;
    for (const Group& g : groups) {
        if (g.newRow && !first) {
            gx = left;
            gy += kRowHeight;
        }
        first = false;
        const double gw = g.jacks.size() * kCell;
        d.l.bayGroups.push_back(Box{gx + kInset, gy, gw - 2 * kInset, kRowHeight - 2, g.title});
        for (size_t i = 0; i < g.jacks.size(); ++i) {
            const Jack& j = g.jacks[i];
            const double cx = gx + kCell * (i + 0.5), cy = gy + kJackY;
            if (j.socket < 0) {
                // No scale: the value arc says enough at this size, and the group title sits close above.
                d.l.place(j.knob, "knob-small", cx, cy + 2);
                d.l.label(j.knobLabel, cx, cy + 30, LabelKind::SocketDim, 0, kCell - 4);
                continue;
            }
            const bool output = kSocketDefinitions[j.socket].kind == 2;
            d.l.place("SOCKET" + std::to_string(j.socket + 1), "socket", cx, cy);
            const SocketPlate plate{cx, cy, output};
            d.l.plates.push_back(plate);
            const double room = plate.faceWidth() - 2 * kLabelMargin;
            const std::vector<std::string> text = lines(socketLabel(j.socket, g.prefix), kLineLength);
            for (size_t k = 0; k < text.size(); ++k)
                d.l.label(text[k], cx, cy + 26 + 8.5 * k, output ? LabelKind::Socket : LabelKind::SocketDim, 0, room);
        }
        gx += gw;
    }
    // The legend under the last row.
    const double ly = gy + kRowHeight + 12;
    d.l.plates.push_back(SocketPlate{left + 14, ly, true, 16});
    d.l.label("OUTPUT", left + 34, ly + 3, LabelKind::Led, -1);
    d.l.plates.push_back(SocketPlate{left + 124, ly, false, 16});
    d.l.label("INPUT", left + 144, ly + 3, LabelKind::Led, -1);
}

}  // namespace skingen
