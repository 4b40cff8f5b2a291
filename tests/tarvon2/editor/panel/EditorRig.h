#pragma once
// An engine with its editor in a fresh data folder, a host callback that
// records what the plug-in tells the host, MIDI handed to the plug-in as a
// host does, and a test skin: every element
// the front panel builds, each with a small image of solid-colour frames,
// so a test can tell from a pixel which frame a control shows.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "MidiEvent.h"
#include "TempDir.h"
#include "platform/gui/GuiTestSupport.h"
#include "platform/vst/VstAbi.h"
#include "tarvon2/editor/TarvonGui.h"
#include "tarvon2/editor/TestSkin.h"
#include "tarvon2/editor/elements/ElementIds.h"
#include "tarvon2/editor/elements/ElementTable.h"
#include "tarvon2/editor/settings/GuiConfigFile.h"
#include "tarvon2/engine/TarvonEdit.h"

namespace editortest {

// What the plug-in reported to the host, in order: "automate <p> <v>",
// "begin <p>", "end <p>".
struct HostLog {
    std::mutex lock;
    std::vector<std::string> lines;
    static HostLog& get() {
        static HostLog log;
        return log;
    }
    void add(const std::string& s) {
        std::lock_guard<std::mutex> g(lock);
        lines.push_back(s);
    }
    std::vector<std::string> take() {
        std::lock_guard<std::mutex> g(lock);
        std::vector<std::string> out;
        out.swap(lines);
        return out;
    }
};

inline VstIntPtr hostCallback(AEffect*, VstInt32 opcode, VstInt32 index, VstIntPtr, void*, float opt) {
    char line[64];
    switch (opcode) {
        case audioMasterVersion: return 2400;
        case audioMasterAutomate:
            std::snprintf(line, sizeof line, "automate %d %.4f", index, static_cast<double>(opt));
            HostLog::get().add(line);
            return 1;
        case audioMasterBeginEdit: HostLog::get().add("begin " + std::to_string(index)); return 1;
        case audioMasterEndEdit: HostLog::get().add("end " + std::to_string(index)); return 1;
        default: return 0;
    }
}

// The engine and its editor over a fresh data folder.
class EditorRig {
public:
    explicit EditorRig(bool withGuiIni = true, bool withSkin = true) {
        folder = dir.path().string() + "/";
        setenv("TARVON_DATA_DIR", dir.path().c_str(), 1);
        skin.folder = folder;
        if (withSkin) skin.write();
        if (withGuiIni) WriteGuiConfig(folder.c_str(), GuiSettings());
        installTarvonEditor();
        HostLog::get().take();
        engine = new TarvonEdit(&hostCallback);
        engine->setSampleRate(44100.0f);
        engine->setBlockSize(256);
        engine->resume();
        editor = dynamic_cast<TarvonGui*>(engine->getEditor());
    }
    ~EditorRig() { delete engine; }
    EditorRig(const EditorRig&) = delete;
    EditorRig& operator=(const EditorRig&) = delete;

    // Opens the editor without a window: the panel is built off-screen.
    bool open() { return editor->open(nullptr); }
    VSTGUI::CFrame* frame() const { return editor->getFrame(); }

    // Renders one block so the engine handles what was queued for it.
    void render() {
        std::vector<float> l(256), r(256);
        float* outs[2] = {l.data(), r.data()};
        float* ins[2] = {nullptr, nullptr};
        engine->processReplacing(ins, outs, 256);
    }

    // MIDI messages (status, data 1, data 2) in one event list, handed to
    // the plug-in's event call on the calling thread as a host delivers them.
    void sendMidi(std::initializer_list<std::array<int, 3>> messages) {
        testsupport::HostEvents events;
        for (const std::array<int, 3>& m : messages) events.midi(m[0], m[1], m[2]);
        engine->processEvents(events.list());
    }
    void sendMidi(int status, int d1, int d2) { sendMidi({{status, d1, d2}}); }

    testsupport::TempDir dir;
    std::string folder;
    TestSkin skin;
    TarvonEdit* engine = nullptr;
    TarvonGui* editor = nullptr;
};

}  // namespace editortest
