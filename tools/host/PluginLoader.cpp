/*
 * Wraps one loaded plug-in. load opens the shared library, calls its VSTPluginMain entry with the
 * host's dispatch callback, checks the magic of the returned record and sends effOpen. Every later
 * call goes through the record's function pointers, and while no record is held it returns 0 or an
 * empty result, or does nothing. close sends effClose before it unloads the library. load calls
 * close first and the destructor calls it last, so a loader holds at most one plug-in at a time.
 */
#include "tools/host/PluginLoader.h"

#include <dlfcn.h>

#include <vector>

#include "tools/host/HostCallbacks.h"

PluginLoader::~PluginLoader() { close(); }

bool PluginLoader::load(const std::string& path, HostCallbacks& host) {
    close();
    // A name without a slash is the file in the current folder, as every
    // other command-line tool reads it, not a library dlopen goes to search for.
    const std::string file = path.find('/') == std::string::npos ? "./" + path : path;
    library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        errorText = "cannot load " + path + ": " + (why ? why : "unknown reason");
        return false;
    }
    auto entry = reinterpret_cast<VstPluginMainProc>(dlsym(library, "VSTPluginMain"));
    if (!entry) {
        errorText = path + " has no VSTPluginMain";
        close();
        return false;
    }
    // beginLoading and endLoading bracket the entry call, because the plug-in can already call the
    // host through dispatch before any record is attached.
    host.beginLoading();
    record = entry(&HostCallbacks::dispatch);
    host.endLoading();
    if (!record || record->magic != kEffectMagic) {
        errorText = path + ": VSTPluginMain gave no effect record";
        // The record is cleared before close, so close does not send effClose to a record that
        // failed the magic check.
        record = nullptr;
        close();
        return false;
    }
    host.attach(record);
    dispatch(effOpen);
    return true;
}

void PluginLoader::close() {
    if (record) {
        record->dispatcher(record, effClose, 0, 0, nullptr, 0.0f);
        record = nullptr;
    }
    if (library) {
        dlclose(library);
        library = nullptr;
    }
}

VstIntPtr PluginLoader::dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                 float opt) const {
    return record ? record->dispatcher(record, opcode, index, value, ptr, opt) : 0;
}

std::string PluginLoader::queryString(VstInt32 opcode, VstInt32 index, int bufferSize) const {
    // The buffer has one byte more than bufferSize and that byte is forced to zero after the call,
    // so the result stays terminated even when the plug-in fills the whole buffer. For example, a
    // size of 256 gives 257 bytes.
    std::vector<char> buffer(static_cast<size_t>(bufferSize) + 1, 0);
    dispatch(opcode, index, 0, buffer.data());
    buffer.back() = 0;
    return buffer.data();
}

float PluginLoader::getParameter(int index) const {
    return record ? record->getParameter(record, index) : 0.0f;
}

void PluginLoader::setParameter(int index, float value) const {
    if (record) record->setParameter(record, index, value);
}

std::string PluginLoader::parameterName(int index) const {
    return queryString(effGetParamName, index, kParameterTextSize);
}

std::string PluginLoader::parameterDisplay(int index) const {
    return queryString(effGetParamDisplay, index, kParameterTextSize);
}

std::string PluginLoader::parameterLabel(int index) const {
    return queryString(effGetParamLabel, index, kParameterTextSize);
}

std::vector<int> PluginLoader::findParameters(const std::string& name) const {
    std::vector<int> found;
    if (!record) return found;
    for (int i = 0; i < record->numParams; ++i)
        if (parameterName(i) == name) found.push_back(i);
    return found;
}

void PluginLoader::processReplacing(float** inputs, float** outputs, int frames) const {
    if (record && record->processReplacing) record->processReplacing(record, inputs, outputs, frames);
}
