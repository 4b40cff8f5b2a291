#pragma once
// The commands of tarvon-host. Each takes the parsed options and returns the
// process exit code. A new command is a function here plus a row in the table.

#include "tools/host/HostOptions.h"

int runInfo(const HostOptions& options);
int runRender(const HostOptions& options);
int runGui(const HostOptions& options);

struct HostCommand {
    const char* name;
    int (*run)(const HostOptions& options);
};

// The commands, ending with a row whose name is null.
extern const HostCommand kHostCommands[];
