#pragma once
// Running tarvon-host on a built plug-in and reading what it prints.

#include <cstdio>
#include <map>
#include <string>
#include <sys/wait.h>

#include "support/TempDir.h"

namespace e2e {

inline std::string pluginPath(const char* file) { return std::string(TARVON_PLUGIN_DIR) + "/" + file; }

struct HostRun {
    int exitCode = -1;
    std::string output;  // standard output and standard error
};

// Runs a command line (its words already quoted where needed) with the
// given data folder, collecting what it prints.
inline HostRun runWithDataFolder(const std::string& dataFolder, const std::string& commandLine) {
    std::string command = "TARVON_DATA_DIR='" + dataFolder + "/' " + commandLine + " 2>&1";
    HostRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
    int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Runs tarvon-host with the arguments (already quoted where needed), with
// the data folder inside the given temporary folder.
inline HostRun runHost(const testsupport::TempDir& data, const std::string& arguments) {
    return runWithDataFolder(data.path().string(), std::string("'") + TARVON_HOST_BIN + "' " + arguments);
}

// "key: value" lines of the info command.
inline std::map<std::string, std::string> infoFields(const std::string& output) {
    std::map<std::string, std::string> fields;
    size_t start = 0;
    while (start < output.size()) {
        size_t end = output.find('\n', start);
        if (end == std::string::npos) end = output.size();
        std::string line = output.substr(start, end - start);
        size_t colon = line.find(": ");
        if (colon != std::string::npos) fields[line.substr(0, colon)] = line.substr(colon + 2);
        start = end + 1;
    }
    return fields;
}

}  // namespace e2e
