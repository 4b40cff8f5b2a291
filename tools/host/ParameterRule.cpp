/*
 * Checks the settings the host is asked to make. parameterSettingError reports what is wrong with
 * an index and value against a plug-in's parameter count. findSettingIndex turns a --set key into
 * an index: it reads the key as a whole decimal number first, and only then looks it up as a
 * parameter name through the loader.
 */
#include "tools/host/ParameterRule.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "tools/host/PluginLoader.h"

std::string parameterSettingError(long long index, double value, int count) {
    if (index < 0 || index >= count)
        return "parameter " + std::to_string(index) + " is out of range: the plug-in's parameters are 0.." +
               std::to_string(count - 1);
    // The test is written as a negation so that a NaN value, which fails both comparisons, is
    // refused as well.
    if (!(value >= 0.0 && value <= 1.0)) {
        char text[64];
        std::snprintf(text, sizeof text, "%g", value);
        return std::string("the value ") + text + " is outside 0..1";
    }
    return "";
}

bool findSettingIndex(const PluginLoader& plugin, const std::string& key, long long& index, std::string& why) {
    errno = 0;
    char* end = nullptr;
    const long long number = std::strtoll(key.c_str(), &end, 10);
    if (!key.empty() && !*end && errno == 0) {
        index = number;
        return true;
    }
    const std::vector<int> named = plugin.findParameters(key);
    if (named.size() == 1) {
        index = named[0];
        return true;
    }
    if (named.empty()) {
        why = "no parameter is named \"" + key + "\"";
        return false;
    }
    why = "parameters";
    for (size_t i = 0; i < named.size(); ++i)
        why += (i == 0 ? " " : i + 1 == named.size() ? " and " : ", ") + std::to_string(named[i]);
    why += " share the name \"" + key + "\": give the index instead";
    return false;
}
