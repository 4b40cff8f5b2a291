#pragma once
// Renders through tarvon-host with a score and a Config.ini of the test's
// choosing, and reads the WAV file back for measuring.

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "e2e/E2eSupport.h"

namespace e2e {

struct Stereo {
    std::vector<float> left;
    std::vector<float> right;
    int rate = 0;
};

// A 32-bit float WAV file as tarvon-host writes it; empty on any mismatch.
inline Stereo readFloatWav(const std::string& path) {
    Stereo s;
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0) return s;
    auto u32 = [&](size_t at) {
        uint32_t v;
        std::memcpy(&v, &b[at], 4);
        return v;
    };
    int channels = 0;
    for (size_t at = 12; at + 8 <= b.size();) {
        const uint32_t size = u32(at + 4);
        if (std::memcmp(&b[at], "fmt ", 4) == 0 && at + 16 <= b.size()) {
            uint16_t ch;
            std::memcpy(&ch, &b[at + 10], 2);
            channels = ch;
            s.rate = static_cast<int>(u32(at + 12));
        } else if (std::memcmp(&b[at], "data", 4) == 0 && channels == 2) {
            const size_t frames = std::min<size_t>(size, b.size() - at - 8) / 8;
            s.left.resize(frames);
            s.right.resize(frames);
            for (size_t f = 0; f < frames; ++f) {
                std::memcpy(&s.left[f], &b[at + 8 + f * 8], 4);
                std::memcpy(&s.right[f], &b[at + 12 + f * 8], 4);
            }
        }
        at += 8 + size + (size & 1);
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
