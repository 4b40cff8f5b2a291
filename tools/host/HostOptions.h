#pragma once
// Command line of tarvon-host: a command, the plug-in file, then options.

#include <string>
#include <utility>
#include <vector>

#include "tools/host/WavWriter.h"

struct HostOptions {
    std::string command;
    std::string plugin;
    std::string output = "out.wav";
    bool outputNamed = false;   // --out given (gui writes a picture only then)
    std::string score;
    std::string loadChunk;
    std::string input;  // WAV file played into the plug-in's audio inputs
    std::string saveChunk;
    std::string dataFolder;  // the plug-in's data folder for this run ($TARVON_DATA_DIR)
    double sampleRate = 44100.0;
    int blockSize = 512;
    double seconds = -1.0;  // length: seconds, samples or bars (4/4 at the tempo)
    long long samples = -1;
    double bars = -1.0;
    double tempo = 120.0;
    bool run = false;
    // --midi-mode: what a MIDI key does for this run, whatever the patch
    // says (0: picks a pattern and runs it, 1: plays its note; -1: as saved).
    int midiMode = -1;
    bool quiet = false;
    WavWriter::Format format = WavWriter::Format::Float32;
    // --set <index or name>=<value>, in order.
    std::vector<std::pair<std::string, float>> sets;
    // --can-do <text>: further capability strings the info command asks, in order.
    std::vector<std::string> canDo;
    // Extra arguments after the options (commands added later may use them).
    std::vector<std::string> rest;

    // False with a message on a bad command line.
    bool parse(int argc, const char* const* argv, std::string& error);
    // Render length in samples (default: 2 seconds).
    long long lengthInSamples() const;
    // The option that gives that length, with its value ("--bars 0").
    std::string lengthOption() const;
};

const char* hostUsage();
