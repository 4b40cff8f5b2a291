/*
 * Checks how HostOptions::parse reads --midi-mode: absent gives -1, synth 1, pattern 0, a repeated
 * option keeps its last value, and any other or missing value fails with an error naming the
 * option.
 */
#include "tools/host/HostOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Parsed {
    bool ok;
    HostOptions options;
    std::string error;
};

// Prepends the program name, the render command and a plugin path, so each case lists only the
// option words.
Parsed parse(std::vector<const char*> words) {
    words.insert(words.begin(), {"tarvon-host", "render", "plugin.so"});
    Parsed p;
    p.ok = p.options.parse(static_cast<int>(words.size()), words.data(), p.error);
    return p;
}

TEST(HostOptions, MidiModeNamesWhatAKeyDoes) {
    struct Case {
        std::vector<const char*> words;
        bool ok;
        int midiMode;
    };
    const Case cases[] = {
        {{}, true, -1},                                   // the patch's own setting
        {{"--midi-mode", "synth"}, true, 1},
        {{"--midi-mode", "pattern"}, true, 0},
        {{"--midi-mode", "pattern", "--midi-mode", "synth"}, true, 1},   // the last one counts
        {{"--midi-mode", "piano"}, false, -1},
        {{"--midi-mode", "1"}, false, -1},
        {{"--midi-mode"}, false, -1},
    };
    for (const Case& c : cases) {
        const Parsed p = parse(c.words);
        const std::string line = c.words.empty() ? "(none)" : c.words.back();
        EXPECT_EQ(p.ok, c.ok) << line << ": " << p.error;
        if (p.ok) {
            EXPECT_EQ(p.options.midiMode, c.midiMode) << line;
        } else {
            EXPECT_NE(p.error.find("--midi-mode"), std::string::npos) << p.error;
        }
    }
}

}  // namespace
