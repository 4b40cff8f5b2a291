#include "tools/host/CommandSetup.h"

#include <cstdio>
#include <cstdlib>

bool startPlugin(const HostOptions& options, HostCallbacks& host, PluginLoader& plugin) {
    host.setSampleRate(options.sampleRate);
    host.setBlockSize(options.blockSize);
    host.setTempo(options.tempo);
    // The plug-in finds its data folder when it is created.
    if (!options.dataFolder.empty()) setenv("TARVON_DATA_DIR", options.dataFolder.c_str(), 1);
    if (!plugin.load(options.plugin, host)) {
        std::fprintf(stderr, "tarvon-host: %s\n", plugin.error().c_str());
        return false;
    }
    plugin.dispatch(effSetSampleRate, 0, 0, nullptr, static_cast<float>(options.sampleRate));
    plugin.dispatch(effSetBlockSize, 0, options.blockSize);
    return true;
}
