#pragma once
// Loads a plug-in file the way a host does: dlopen, look up VSTPluginMain,
// call it with the host callback, and talk to the record it returns only
// through the record's function pointers.

#include <string>
#include <vector>

#include "platform/vst/VstAbi.h"

class HostCallbacks;

class PluginLoader {
public:
    PluginLoader() = default;
    ~PluginLoader();  // closes the instance and unloads the file
    PluginLoader(const PluginLoader&) = delete;
    PluginLoader& operator=(const PluginLoader&) = delete;

    // False with a message in error() when the file, its entry or its record is unusable.
    bool load(const std::string& path, HostCallbacks& host);
    void close();
    const std::string& error() const { return errorText; }

    AEffect* effect() const { return record; }
    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                       void* ptr = nullptr, float opt = 0.0f) const;
    // A string query into a buffer of the given size, zero-filled first.
    std::string queryString(VstInt32 opcode, VstInt32 index = 0, int bufferSize = 256) const;

    float getParameter(int index) const;
    void setParameter(int index, float value) const;
    std::string parameterName(int index) const;
    std::string parameterDisplay(int index) const;
    std::string parameterLabel(int index) const;
    // The indexes of the parameters with that name, in order; empty when none.
    std::vector<int> findParameters(const std::string& name) const;

    void processReplacing(float** inputs, float** outputs, int frames) const;

private:
    void* library = nullptr;
    AEffect* record = nullptr;
    std::string errorText;
};
