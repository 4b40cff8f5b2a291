#pragma once
// The start every command shares: the host set up from the options, the
// plug-in loaded through its entry and told the sample rate and block size.

#include "tools/host/HostCallbacks.h"
#include "tools/host/HostOptions.h"
#include "tools/host/PluginLoader.h"

// False, with the reason printed, when the plug-in cannot be loaded.
bool startPlugin(const HostOptions& options, HostCallbacks& host, PluginLoader& plugin);
