#pragma once
// Renders through tarvon-host with a score and a Config.ini of the test's
// choosing, and reads the WAV file back for measuring.

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "e2e/E2eSupport.h"
#include "tools/host/WavReader.h"

namespace e2e {

struct Stereo {
    std::vector<float> left;
    std::vector<float> right;
    int rate = 0;
};

// The two channels of a WAV file tarvon-host wrote; empty when it is
// missing or not stereo.
inline Stereo readFloatWav(const std::string& path) {
    Stereo s;
    WavReader wav;
    if (!wav.load(path) || wav.channels() != 2) return s;
    s.rate = wav.sampleRate();
    const auto frames = static_cast<size_t>(wav.frames());
    s.left.resize(frames);
    s.right.resize(frames);
    for (size_t f = 0; f < frames; ++f) {
        s.left[f] = wav.sample(0, static_cast<long long>(f));
        s.right[f] = wav.sample(1, static_cast<long long>(f));
    }
    return s;
}

inline void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
}

struct RenderJob {
    std::string config;        // Config.ini contents (OscModel 0 needs no wavetable files)
    std::string score;         // tarvon-host score lines
    std::string options;       // further tarvon-host options
    double seconds = 1.0;
    const char* plugin = "Tarvon2.so";
};

struct RenderResult {
    HostRun run;
    Stereo audio;
};

inline RenderResult render(const testsupport::TempDir& dir, const RenderJob& job) {
    writeText(dir.file("Config.ini"), job.config);
    writeText(dir.file("score.txt"), job.score);
    const std::string wav = dir.file("out.wav");
    RenderResult r;
    r.run = runHost(dir, "render '" + pluginPath(job.plugin) + "' --score '" + dir.file("score.txt") +
                             "' --seconds " + std::to_string(job.seconds) + " --out '" + wav + "' " + job.options);
    r.audio = readFloatWav(wav);
    return r;
}

// The factory patch as the plug-in writes it (it saves its patch when it
// closes), edited by name: parameters, states and cords.
class PatchText {
public:
    PatchText() : text(factory()) {}

    PatchText& parameter(const std::string& name, double value) {
        return replaceLine("\"" + name + "\" = ", std::to_string(value));
    }
    PatchText& state(const std::string& name, int value) { return replaceLine(name + " = ", std::to_string(value)); }
    PatchText& cord(int output, int input) {
        cords.push_back(std::to_string(output) + ", " + std::to_string(input));
        const size_t at = text.find(" Connections]");
        const size_t open = text.rfind('[', at);
        size_t end = text.find('[', at);
        std::string section = "[" + std::to_string(cords.size()) + " Connections]\n";
        for (const std::string& c : cords) section += c + "\n";
        text.replace(open, end - open, section);
        return *this;
    }
    const std::string& str() const { return text; }

private:
    PatchText& replaceLine(const std::string& start, const std::string& value) {
        const size_t at = text.find("\n" + start);
        if (at == std::string::npos) {
            text = "missing " + start;   // makes the test fail visibly
            return *this;
        }
        const size_t from = at + 1 + start.size();
        text.replace(from, text.find('\n', from) - from, value);
        return *this;
    }

    static std::string factory() {
        static const std::string saved = [] {
            testsupport::TempDir dir;
            runHost(dir, "info '" + pluginPath("Tarvon2.so") + "'");
            std::ifstream in(dir.file("Tarvon Patch.tarv"));
            return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        }();
        return saved;
    }

    std::string text;
    std::vector<std::string> cords;
};

inline std::vector<float> range(const std::vector<float>& x, double fromSeconds, double toSeconds, int rate) {
    size_t a = static_cast<size_t>(fromSeconds * rate), b = static_cast<size_t>(toSeconds * rate);
    if (b > x.size()) b = x.size();
    if (a > b) a = b;
    return std::vector<float>(x.begin() + static_cast<long>(a), x.begin() + static_cast<long>(b));
}

}  // namespace e2e
