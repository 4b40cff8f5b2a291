#include "tools/host/CommandSetup.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

bool startPlugin(const HostOptions& options, HostCallbacks& host, PluginLoader& plugin) {
    host.setSampleRate(options.sampleRate);
    host.setBlockSize(options.blockSize);
    host.setTempo(options.tempo);
    // The plug-in finds its data folder when it is created. A folder that is
    // not there is a mistyped name: the plug-in would go on without its
    // wavetables, settings and patches and sound like something else.
    if (!options.dataFolder.empty()) {
        struct stat st;
        const bool exists = ::stat(options.dataFolder.c_str(), &st) == 0;
        if (!exists || !S_ISDIR(st.st_mode)) {
            std::fprintf(stderr, "tarvon-host: the data folder %s %s\n", options.dataFolder.c_str(),
                         exists ? "is no folder" : ("cannot be used: " + std::string(std::strerror(errno))).c_str());
            return false;
        }
        setenv("TARVON_DATA_DIR", options.dataFolder.c_str(), 1);
    }
    if (!plugin.load(options.plugin, host)) {
        std::fprintf(stderr, "tarvon-host: %s\n", plugin.error().c_str());
        return false;
    }
    plugin.dispatch(effSetSampleRate, 0, 0, nullptr, static_cast<float>(options.sampleRate));
    plugin.dispatch(effSetBlockSize, 0, options.blockSize);
    return true;
}
