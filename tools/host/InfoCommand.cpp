// tarvon-host info: what a host learns about the plug-in before using it.
#include <cstdio>
#include <string>

#include "tools/host/CommandSetup.h"
#include "tools/host/Commands.h"
#include "tools/host/HostCallbacks.h"
#include "tools/host/PluginLoader.h"

namespace {

// Capability strings hosts commonly ask about.
constexpr const char* kAskedCapabilities[] = {
    "receiveVstEvents", "receiveVstMidiEvent", "receiveVstTimeInfo", "sendVstEvents",
    "sendVstMidiEvent", "1in2out", "2in2out", "2in1out", "plugAsChannelInsert",
    "plugAsSend", "mixDryWet", "metapass", "multipass", "offline", "midiProgramNames",
    "bypass"};

// Reads the id as four characters, high byte first, and replaces any byte outside printable ASCII
// 32..126 with '?'.
std::string fourCC(VstInt32 id) {
    std::string s;
    for (int shift = 24; shift >= 0; shift -= 8) {
        char c = static_cast<char>((static_cast<uint32_t>(id) >> shift) & 0xff);
        s += (c >= 32 && c < 127) ? c : '?';
    }
    return s;
}

// Only the known flags are named; any other set bits show only in the hex value, and no known
// flags gives an empty string.
std::string flagNames(VstInt32 flags) {
    std::string s;
    if (flags & effFlagsHasEditor) s += " has-editor";
    if (flags & effFlagsCanReplacing) s += " can-replacing";
    if (flags & effFlagsProgramChunks) s += " program-chunks";
    if (flags & effFlagsIsSynth) s += " is-synth";
    if (flags & effFlagsNoSoundInStop) s += " no-sound-in-stop";
    if (flags & effFlagsCanDoubleReplacing) s += " can-double-replacing";
    return s;
}

}  // namespace

int runInfo(const HostOptions& options) {
    // --quiet silences the host's callback log but not this report, which is always printed.
    HostCallbacks host(options.quiet ? nullptr : stdout);
    PluginLoader plugin;
    if (!startPlugin(options, host, plugin)) return 1;
    const AEffect* e = plugin.effect();

    std::printf("plugin: %s\n", options.plugin.c_str());
    std::printf("effect name: %s\n", plugin.queryString(effGetEffectName, 0, kVstMaxEffectNameLen).c_str());
    std::printf("vendor: %s\n", plugin.queryString(effGetVendorString, 0, kVstMaxVendorStrLen).c_str());
    std::printf("product: %s\n", plugin.queryString(effGetProductString, 0, kVstMaxProductStrLen).c_str());
    // Integer replies are cast to long so they match the %ld format.
    std::printf("vendor version: %ld\n", static_cast<long>(plugin.dispatch(effGetVendorVersion)));
    std::printf("vst version: %ld\n", static_cast<long>(plugin.dispatch(effGetVstVersion)));
    std::printf("unique id: %s 0x%08x\n", fourCC(e->uniqueID).c_str(), static_cast<unsigned>(e->uniqueID));
    std::printf("category: %ld\n", static_cast<long>(plugin.dispatch(effGetPlugCategory)));
    std::printf("flags: 0x%x%s\n", static_cast<unsigned>(e->flags), flagNames(e->flags).c_str());
    std::printf("inputs: %d\noutputs: %d\nprograms: %d\nparameters: %d\n", e->numInputs,
                e->numOutputs, e->numPrograms, e->numParams);
    // The current program index and its name, both queried from the plug-in.
    std::printf("program: %ld \"%s\"\n", static_cast<long>(plugin.dispatch(effGetProgram)),
                plugin.queryString(effGetProgramName, 0, kVstMaxProgNameLen).c_str());
    // Only pins whose query returns nonzero are printed. Zeroing the properties first means no
    // stale data is left behind by one query for the next.
    for (int pin = 0; pin < e->numOutputs; ++pin) {
        VstPinProperties properties{};
        if (plugin.dispatch(effGetOutputProperties, pin, 0, &properties))
            std::printf("output pin %d: \"%s\" flags %d\n", pin, properties.label, properties.flags);
    }
    // Returns the raw reply, so answers other than 0 and 1 are shown as the plug-in gave them.
    auto canDo = [&](const std::string& capability) {
        std::string text = capability;   // the plug-in gets a writable copy
        return static_cast<long>(plugin.dispatch(effCanDo, 0, 0, &text[0]));
    };
    // The fixed list is asked first, then the texts from --can-do in command-line order.
    for (const char* capability : kAskedCapabilities)
        std::printf("canDo %s: %ld\n", capability, canDo(capability));
    // Texts from the command line are quoted, so blanks and empty texts show.
    for (const std::string& capability : options.canDo)
        std::printf("canDo \"%s\": %ld\n", capability.c_str(), canDo(capability));
    // Every parameter is listed in index order with its name, display text, label and the value
    // getParameter returns.
    for (int i = 0; i < e->numParams; ++i)
        std::printf("parameter %d: name=\"%s\" display=\"%s\" label=\"%s\" value=%.6f\n", i,
                    plugin.parameterName(i).c_str(), plugin.parameterDisplay(i).c_str(),
                    plugin.parameterLabel(i).c_str(), plugin.getParameter(i));
    // Once the plug-in has started, the report has no step that fails, so the exit code is 0.
    return 0;
}
