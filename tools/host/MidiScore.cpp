#include "tools/host/MidiScore.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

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
        if (hash != std::string::npos) line.erase(hash);
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        ScoreEvent event;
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
    auto later = std::upper_bound(list.begin(), list.end(), event,
                                  [](const ScoreEvent& a, const ScoreEvent& b) { return a.sample < b.sample; });
    list.insert(later, event);
}

bool MidiScore::parseLine(const std::string& line, ScoreEvent& event, std::string& why) const {
    std::istringstream in(line);
    std::vector<std::string> tokens;
    int channel = 0;
    for (std::string t; in >> t;) {
        if (t.rfind("ch=", 0) == 0) {
            long long c;
            if (!toInteger(t.substr(3), 1, 16, c)) {
                why = "channel must be 1..16";
                return false;
            }
            channel = static_cast<int>(c - 1);
        } else {
            tokens.push_back(t);
        }
    }
    long long sample;
    if (tokens.size() < 2 || !toInteger(tokens[0], 0, (1LL << 40), sample)) {
        why = "expected <sample> <event> ...";
        return false;
    }
    event.sample = sample;
    const std::string& kind = tokens[1];
    std::vector<long long> n;
    for (size_t i = 2; i < tokens.size(); ++i) {
        long long v;
        if (kind == "param" && i == 3) break;
        if (!toInteger(tokens[i], -1, 16383, v)) {
            why = "bad number " + tokens[i];
            return false;
        }
        n.push_back(v);
    }
    auto midi = [&](int status, long long a, long long b) {
        event.kind = ScoreEvent::Kind::Midi;
        event.midi[0] = static_cast<unsigned char>(status | channel);
        event.midi[1] = static_cast<unsigned char>(a & 0x7f);
        event.midi[2] = static_cast<unsigned char>(b & 0x7f);
    };
    auto arity = [&](size_t low, size_t high, long long top) {
        if (n.size() < low || n.size() > high) return false;
        for (long long v : n)
            if (v < 0 || v > top) return false;
        return true;
    };
    if (kind == "on" && arity(2, 2, 127)) {
        midi(0x90, n[0], n[1]);
    } else if (kind == "off" && arity(1, 2, 127)) {
        midi(0x80, n[0], n.size() > 1 ? n[1] : 0);
    } else if (kind == "cc" && arity(2, 2, 127)) {
        midi(0xB0, n[0], n[1]);
    } else if (kind == "pc" && arity(1, 1, 127)) {
        midi(0xC0, n[0], 0);
    } else if (kind == "pressure" && arity(1, 1, 127)) {
        midi(0xD0, n[0], 0);
    } else if (kind == "bend" && arity(1, 1, 16383)) {
        midi(0xE0, n[0] & 0x7f, n[0] >> 7);
    } else if (kind == "raw" && arity(3, 3, 255) && n[0] >= 0x80) {
        event.kind = ScoreEvent::Kind::Midi;
        for (int i = 0; i < 3; ++i) event.midi[i] = static_cast<unsigned char>(n[static_cast<size_t>(i)]);
    } else if (kind == "param" && tokens.size() == 4 && n.size() == 1 && n[0] >= 0 &&
               toFloat(tokens[3], event.paramValue)) {
        event.kind = ScoreEvent::Kind::Param;
        event.paramIndex = static_cast<int>(n[0]);
    } else if (kind == "restart" && tokens.size() == 2) {
        event.kind = ScoreEvent::Kind::Restart;
    } else {
        why = "unknown event or wrong arguments: " + kind;
        return false;
    }
    return true;
}
