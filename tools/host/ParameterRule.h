#pragma once
// The one rule for every parameter value tarvon-host is asked to set, by
// --set or by a score's param line: the index names one of the plug-in's
// parameters, and the value lies in 0..1, the range every VST parameter
// has. A setting that breaks it is refused, never clamped or dropped.

#include <string>
#include <vector>

class PluginLoader;

// What is wrong with setting parameter `index` to `value` on a plug-in of
// `count` parameters; empty when nothing is.
std::string parameterSettingError(long long index, double value, int count);

// The parameter a --set key names: a number is the index, anything else a
// name. False with the reason when the name is no parameter's, or more than
// one parameter's (the reason then lists their indexes).
bool findSettingIndex(const PluginLoader& plugin, const std::string& key, long long& index, std::string& why);
