// tarvon-host: a small command-line VST 2.4 host for the Tarvon plug-ins.
#include <cstdio>
#include <cstring>

#include "tools/host/Commands.h"

// Commands by name, ended by a null entry that stops the lookup in main.
const HostCommand kHostCommands[] = {
    {"info", runInfo},
    {"render", runRender},
    {"gui", runGui},
    {nullptr, nullptr},
};

int main(int argc, char** argv) {
    HostOptions options;
    std::string error;
    if (!options.parse(argc, argv, error)) {
        std::fprintf(stderr, "tarvon-host: %s\n%s", error.c_str(), hostUsage());
        return 2;
    }
    // The first entry whose name equals the command runs, and its return value becomes the exit
    // code; when nothing matches, the usage message follows with code 2.
    for (const HostCommand* c = kHostCommands; c->name; ++c)
        if (options.command == c->name) return c->run(options);
    std::fprintf(stderr, "tarvon-host: unknown command %s\n%s", options.command.c_str(), hostUsage());
    return 2;
}
