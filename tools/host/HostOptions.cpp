/*
 * Parses the host's command line into HostOptions and turns its length options into a sample
 * count. The command and the plug-in are the first two arguments. Each later option is matched by
 * name and takes its value from the next argument; numbers are checked against a range, and the
 * first bad option stops parsing with a message. hostUsage holds the help text. lengthInSamples
 * and lengthOption follow the same precedence, samples over seconds over bars, so the length used
 * and the option reported for it agree.
 */
#include "tools/host/HostOptions.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Accepts only a string that strtod reads to its end and whose value is finite: "1.5" passes,
// while "1.5x", "" and "inf" fail.
bool number(const std::string& text, double& out) {
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // On an empty string end stays at the terminating null, so *end alone would let it through;
    // hence the separate empty check.
    if (text.empty() || *end || !std::isfinite(v)) return false;
    out = v;
    return true;
}

}  // namespace

const char* hostUsage() {
    return "usage: tarvon-host <command> <plugin.so> [options]\n"
           "commands:\n"
           "  info     identity, flags, capability answers and every parameter\n"
           "  render   render audio to a WAV file\n"
           "  gui      open the editor in a window (--seconds: close after; --out <file.png>: screenshot, PNG only;\n"
           "           --save-chunk: the chunk after the editor closed); prints automation and edits\n"
           "options:\n"
           "  --rate <Hz>            sample rate (44100)\n"
           "  --block <n>            block size (512)\n"
           "  --seconds <s> | --samples <n> | --bars <n>   render length (2 s)\n"
           "  --tempo <bpm>          host tempo in the time info (120)\n"
           "  --set <index|name>=<v> set a parameter before rendering (repeatable)\n"
           "  --score <file>         timed MIDI events and parameter changes\n"
           "  --run                  switch the sequencer's run state on (through the chunk)\n"
           "  --midi-mode <m>        what a MIDI key does for this run (through the chunk): pattern\n"
           "                         (the key picks that pattern and runs it) or synth (it plays its note)\n"
           "  --out <file.wav>       output file (out.wav)\n"
           "  --int16                16-bit samples instead of 32-bit float\n"
           "  --load-chunk <file>    give the plug-in this chunk before rendering\n"
           "  --input <file.wav>     audio for the plug-in's inputs, channel by channel (else silence)\n"
           "  --can-do <text>        info: also ask this capability (repeatable)\n"
           "  --save-chunk <file>    save the plug-in's chunk at the end\n"
           "  --data <folder>        the plug-in's data folder for this run\n"
           "  --quiet                print only errors and the result line\n";
}

bool HostOptions::parse(int argc, const char* const* argv, std::string& error) {
    // argv[0] is the program, so fewer than three arguments means the command or the plug-in is
    // missing.
    if (argc < 3) {
        error = "missing command or plug-in";
        return false;
    }
    command = argv[1];
    plugin = argv[2];
    for (int i = 3; i < argc; ++i) {
        std::string a = argv[i];
        // value takes the next argument and moves i past it, so the loop does not read that
        // argument again as an option; at the end of the line it fails and names the option.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        // Both bounds are inclusive: --tempo 999 passes and 999.5 fails.
        auto numeric = [&](double& out, double low, double high) {
            std::string text;
            if (!value(text)) return false;
            if (!number(text, out) || out < low || out > high) {
                error = a + ": bad value " + text;
                return false;
            }
            return true;
        };
        double v = 0.0;
        if (a == "--rate") {
            if (!numeric(sampleRate, 1000.0, 768000.0)) return false;
        } else if (a == "--block") {
            if (!numeric(v, 1.0, 65536.0)) return false;
            // Truncated toward zero, so --block 256.9 gives 256.
            blockSize = static_cast<int>(v);
        } else if (a == "--seconds") {
            if (!numeric(seconds, 0.0, 3600.0)) return false;
        } else if (a == "--samples") {
            if (!numeric(v, 0.0, 1e9)) return false;
            // Samples are truncated the same way; the upper bound of 1e9 keeps the cast within
            // long long.
            samples = static_cast<long long>(v);
        } else if (a == "--bars") {
            if (!numeric(bars, 0.0, 10000.0)) return false;
        } else if (a == "--tempo") {
            if (!numeric(tempo, 1.0, 999.0)) return false;
        } else if (a == "--set") {
            std::string text;
            if (!value(text)) return false;
            // The last '=' splits name from value, so a name may itself contain '=': "a=b=0.5"
            // sets "a=b" to 0.5. An '=' at position 0 leaves no name and is refused.
            std::string::size_type eq = text.rfind('=');
            double x;
            if (eq == std::string::npos || eq == 0 || !number(text.substr(eq + 1), x)) {
                error = "--set wants <index or name>=<value>, got " + text;
                return false;
            }
            // The value is narrowed to float, and the index or name is kept as text in
            // command-line order.
            sets.emplace_back(text.substr(0, eq), static_cast<float>(x));
        } else if (a == "--score") {
            if (!value(score)) return false;
        } else if (a == "--out" || a == "-o") {
            if (!value(output)) return false;
            // output already has a default, so this flag is the only way to tell that --out was
            // given.
            outputNamed = true;
        } else if (a == "--load-chunk") {
            if (!value(loadChunk)) return false;
        } else if (a == "--input") {
            if (!value(input)) return false;
        } else if (a == "--can-do") {
            std::string text;
            if (!value(text)) return false;
            canDo.push_back(text);
        } else if (a == "--save-chunk") {
            if (!value(saveChunk)) return false;
        } else if (a == "--data") {
            if (!value(dataFolder)) return false;
        } else if (a == "--midi-mode") {
            std::string text;
            if (!value(text)) return false;
            if (text != "pattern" && text != "synth") {
                error = "--midi-mode wants pattern or synth, got " + text;
                return false;
            }
            // pattern maps to 0 and synth to 1, so -1 remains only when the option is absent.
            midiMode = text == "synth" ? 1 : 0;
        } else if (a == "--run") {
            run = true;
        } else if (a == "--int16") {
            format = WavWriter::Format::Int16;
        } else if (a == "--quiet") {
            quiet = true;
        } else if (a.rfind("--", 0) == 0) {
            error = "unknown option " + a;
            return false;
        } else {
            rest.push_back(a);
        }
    }
    return true;
}

long long HostOptions::lengthInSamples() const {
    // The first length that is set wins, samples then seconds then bars, whatever their order on
    // the command line. For example, --bars 2 at 120 bpm and 44100 Hz is 2*4*60/120 = 4 s, which
    // is 176400 samples.
    if (samples >= 0) return samples;
    if (seconds >= 0.0) return std::llround(seconds * sampleRate);
    if (bars >= 0.0) return std::llround(bars * 4.0 * 60.0 / tempo * sampleRate);
    // With no length given, the default is 2 seconds, which is 88200 samples at 44100 Hz.
    return std::llround(2.0 * sampleRate);
}

std::string HostOptions::lengthOption() const {
    // snprintf truncates rather than overruns, and each of these forms fits well within 64 bytes.
    char text[64];
    if (samples >= 0)
        std::snprintf(text, sizeof text, "--samples %lld", samples);
    else if (seconds >= 0.0)
        std::snprintf(text, sizeof text, "--seconds %g", seconds);
    else if (bars >= 0.0)
        std::snprintf(text, sizeof text, "--bars %g", bars);
    else
        std::snprintf(text, sizeof text, "the default length");
    return text;
}
