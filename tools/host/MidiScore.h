#pragma once
// A small text score of timed events for the host to send:
//
//   # comment
//   <sample> on <key> <velocity> [ch=<1..16>]
//   <sample> off <key> [<velocity>] [ch=..]
//   <sample> cc <controller> <value> [ch=..]
//   <sample> pc <program> [ch=..]
//   <sample> bend <0..16383> [ch=..]
//   <sample> pressure <value> [ch=..]
//   <sample> raw <status> <data1> <data2>      (numbers may be hex: 0x90)
//   <sample> param <index> <value 0..1>        (set at the start of the block holding it;
//                                               index and value follow ParameterRule.h)
//   <sample> restart                           (suspend and resume the plug-in, as hosts do
//                                               around a configuration change; before that block)
//
// <sample> is the absolute sample position from the start of the render.

#include <cstdint>
#include <string>
#include <vector>

struct ScoreEvent {
    enum class Kind { Midi, Param, Restart };

    int64_t sample = 0;
    Kind kind = Kind::Midi;
    unsigned char midi[3] = {0, 0, 0};
    int paramIndex = 0;
    float paramValue = 0.0f;
    int line = 0;   // the score's line it was written on, for messages
};

class MidiScore {
public:
    // Parses the text; false with a message naming the line on a malformed
    // line, and the argument that is wrong with its range.
    bool parse(const std::string& text);
    bool load(const std::string& path);
    const std::string& error() const { return errorText; }

    // Events in time order (stable for equal times).
    const std::vector<ScoreEvent>& events() const { return list; }
    void add(const ScoreEvent& event);

private:
    bool parseLine(const std::string& line, ScoreEvent& event, std::string& why) const;

    std::vector<ScoreEvent> list;
    std::string errorText;
};
