/*
 * Reads a text score of timed events into a list kept in sample order. Each non-blank line, after
 * any # comment is cut off, has the form "<sample> <kind> <arguments>", with an optional ch=1..16
 * anywhere on the line. parseLine turns the line into a MIDI, param or restart event; a table of
 * MIDI forms checks argument counts and ranges and also words the error messages. The first bad
 * line stops parsing and puts its line number in errorText, while events already added stay in the
 * list. add places each event after any others at the same sample, so lines with equal times keep
 * their file order.
 */
#include "tools/host/MidiScore.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// strtoll with base 0 accepts decimal, 0x hex and leading-0 octal, so "0x90" reads as 144 and
// "010" as 8. errno catches overflow and *end catches trailing text.
bool toInteger(const std::string& token, long long low, long long high, long long& out) {
    if (token.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(token.c_str(), &end, 0);
    if (errno || *end || v < low || v > high) return false;
    out = v;
    return true;
}

bool toFloat(const std::string& token, float& out) {
    if (token.empty()) return false;
    char* end = nullptr;
    float v = std::strtof(token.c_str(), &end);
    // v == v is false only for NaN, so infinities pass.
    if (*end || !(v == v)) return false;
    out = v;
    return true;
}

}  // namespace

bool MidiScore::load(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        errorText = "cannot read score " + path;
        return false;
    }
    std::stringstream text;
    // The whole file is read into text and parsed as a string, so a file and an inline score are
    // checked by the same code.
    text << in.rdbuf();
    return parse(text.str());
}

bool MidiScore::parse(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::string::size_type hash = line.find('#');
        // Everything from the first # is dropped, including a # inside a token.
        if (hash != std::string::npos) line.erase(hash);
        // Lines holding only spaces, tabs or carriage returns are skipped but still counted, so
        // error line numbers match the file.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        ScoreEvent event;
        event.line = number;
        std::string why;
        if (!parseLine(line, event, why)) {
            errorText = "score line " + std::to_string(number) + ": " + why;
            return false;
        }
        add(event);
    }
    return true;
}

void MidiScore::add(const ScoreEvent& event) {
    // upper_bound finds the first event with a later sample, so inserting there keeps events with
    // equal samples in arrival order.
    auto later = std::upper_bound(list.begin(), list.end(), event,
                                  [](const ScoreEvent& a, const ScoreEvent& b) { return a.sample < b.sample; });
    list.insert(later, event);
}

namespace {

// One argument of an event: its name and the whole numbers it may be.
struct Argument {
    const char* name;
    long long low, high;
};

// The MIDI events of a score line: the status byte (0 for raw, whose bytes
// are given), the arguments, of which the last `optional` may be left out
// (and are then 0).
struct MidiForm {
    const char* kind;
    int status;
    int count, optional;
    Argument arguments[3];
};

// count is the number of arguments and optional how many of the last ones may be left out, so off
// needs only a key. The status bytes are the standard channel messages (note on, note off,
// controller, program, channel pressure, pitch bend), with the channel ORed in later.
constexpr MidiForm kMidiForms[] = {
    {"on", 0x90, 2, 0, {{"key", 0, 127}, {"velocity", 0, 127}, {}}},
    {"off", 0x80, 2, 1, {{"key", 0, 127}, {"velocity", 0, 127}, {}}},
    {"cc", 0xB0, 2, 0, {{"controller", 0, 127}, {"value", 0, 127}, {}}},
    {"pc", 0xC0, 1, 0, {{"program", 0, 127}, {}, {}}},
    {"pressure", 0xD0, 1, 0, {{"value", 0, 127}, {}, {}}},
    {"bend", 0xE0, 1, 0, {{"value", 0, 16383}, {}, {}}},
    {"raw", 0, 3, 0, {{"status", 0x80, 0xFF}, {"data1", 0, 255}, {"data2", 0, 255}}},
};

// Appended after the MIDI kinds in the message for an unknown event.
const char* const kOtherKinds = "param, restart";

// "on <key> <velocity>", "off <key> [<velocity>]": how the event is written.
std::string form(const MidiForm& f) {
    std::string text = f.kind;
    for (int i = 0; i < f.count; ++i) {
        // The trailing optional arguments are bracketed: for off, count 2 and optional 1 make
        // index 1 optional, which gives "off <key> [<velocity>]".
        const bool optional = i >= f.count - f.optional;
        text += std::string(" ") + (optional ? "[<" : "<") + f.arguments[i].name + (optional ? ">]" : ">");
    }
    return text;
}

std::string range(const Argument& a) { return std::to_string(a.low) + ".." + std::to_string(a.high); }

// The arguments of a MIDI event into its three bytes; false with the
// argument that is wrong, and why.
bool midiEvent(const MidiForm& f, const std::vector<std::string>& arguments, int channel, ScoreEvent& event,
               std::string& why) {
    const int given = static_cast<int>(arguments.size());
    // The first missing argument is named, so "on 60" reports that velocity is missing.
    if (given < f.count - f.optional) {
        why = "\"" + form(f) + "\": " + f.arguments[given].name + " is missing";
        return false;
    }
    // Only the first extra argument is named in the message.
    if (given > f.count) {
        why = "\"" + form(f) + "\": " + arguments[static_cast<size_t>(f.count)] + " is one argument too many";
        return false;
    }
    long long n[3] = {0, 0, 0};
    for (int i = 0; i < given; ++i) {
        const Argument& a = f.arguments[i];
        const std::string& token = arguments[static_cast<size_t>(i)];
        // Parsing over the full range first lets a well-formed number that is out of range get the
        // "is outside" message instead of "not a whole number".
        if (!toInteger(token, LLONG_MIN, LLONG_MAX, n[i])) {
            why = std::string(f.kind) + ": " + a.name + " " + token + " is not a whole number (" + range(a) + ")";
            return false;
        }
        if (n[i] < a.low || n[i] > a.high) {
            why = std::string(f.kind) + ": " + a.name + " " + token + " is outside " + range(a);
            return false;
        }
    }
    event.kind = ScoreEvent::Kind::Midi;
    if (f.status == 0) {
        // raw ignores ch= and takes its three bytes exactly as given.
        for (int i = 0; i < 3; ++i) event.midi[i] = static_cast<unsigned char>(n[i]);
    } else if (f.status == 0xE0) {
        event.midi[0] = static_cast<unsigned char>(f.status | channel);
        event.midi[1] = static_cast<unsigned char>(n[0] & 0x7f);
        // Bend splits its 14-bit value into low and high 7-bit bytes: 8192 gives 0 and 64, the
        // centre.
        event.midi[2] = static_cast<unsigned char>(n[0] >> 7);
    } else {
        event.midi[0] = static_cast<unsigned char>(f.status | channel);
        // One-argument forms leave n[1] at 0, so pc and pressure carry 0 as their third byte.
        event.midi[1] = static_cast<unsigned char>(n[0]);
        event.midi[2] = static_cast<unsigned char>(n[1]);
    }
    return true;
}

}  // namespace

bool MidiScore::parseLine(const std::string& line, ScoreEvent& event, std::string& why) const {
    std::istringstream in(line);
    std::vector<std::string> tokens;
    int channel = 0;
    for (std::string t; in >> t;) {
        // ch= tokens are removed wherever they stand, and the others keep their order; if several
        // are given, the last one wins.
        if (t.rfind("ch=", 0) == 0) {
            long long c;
            if (!toInteger(t.substr(3), 1, 16, c)) {
                why = "channel must be 1..16";
                return false;
            }
            // The channel written as 1..16 becomes the 0..15 value ORed into the status byte.
            channel = static_cast<int>(c - 1);
        } else {
            tokens.push_back(t);
        }
    }
    long long sample;
    // A line needs at least a time and a kind, and the time must lie in 0..2^40 samples.
    if (tokens.size() < 2 || !toInteger(tokens[0], 0, (1LL << 40), sample)) {
        why = "expected <sample> <event> ...";
        return false;
    }
    event.sample = sample;
    const std::string& kind = tokens[1];
    const std::vector<std::string> arguments(tokens.begin() + 2, tokens.end());
    for (const MidiForm& f : kMidiForms)
        if (kind == f.kind) return midiEvent(f, arguments, channel, event, why);
    if (kind == "param") {
        // Whether the index names a parameter and the value lies in 0..1 is
        // the host's one rule for parameter settings, checked against the plug-in.
        long long index;
        if (arguments.size() != 2) {
            // Reports index or value as missing when there are too few arguments, and names the
            // third one when there are too many.
            why = "\"param <index> <value>\": " +
                  (arguments.size() < 2 ? std::string(arguments.empty() ? "index" : "value") + " is missing"
                                        : arguments[2] + " is one argument too many");
            return false;
        }
        if (!toInteger(arguments[0], INT_MIN, INT_MAX, index)) {
            why = "param: index " + arguments[0] + " is not a whole number";
            return false;
        }
        if (!toFloat(arguments[1], event.paramValue)) {
            why = "param: value " + arguments[1] + " is not a number";
            return false;
        }
        event.kind = ScoreEvent::Kind::Param;
        event.paramIndex = static_cast<int>(index);
        return true;
    }
    if (kind == "restart") {
        if (!arguments.empty()) {
            why = "\"restart\": " + arguments[0] + " is one argument too many";
            return false;
        }
        event.kind = ScoreEvent::Kind::Restart;
        return true;
    }
    // The message lists every kind the score accepts, the MIDI table first.
    why = "unknown event " + kind + " (";
    for (const MidiForm& f : kMidiForms) why += std::string(f.kind) + ", ";
    why += std::string(kOtherKinds) + ")";
    return false;
}
