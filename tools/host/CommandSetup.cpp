#include "tools/host/CommandSetup.h"

#include <cstdio>

bool startPlugin(const HostOptions& options, HostCallbacks& host, PluginLoader& plugin) {
    host.setSampleRate(options.sampleRate);
    host.setBlockSize(options.blockSize);
    host.setTempo(options.tempo);
    if (!plugin.load(options.plugin, host)) {
        std::fprintf(stderr, "tarvon-host: %s\n", plugin.error().c_str());
        return false;
    }
    plugin.dispatch(effSetSampleRate, 0, 0, nullptr, static_cast<float>(options.sampleRate));
    plugin.dispatch(effSetBlockSize, 0, options.blockSize);
    return true;
}
