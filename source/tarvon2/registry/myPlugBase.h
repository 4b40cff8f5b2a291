#pragma once
// The in-house library's generic parameter registry. Nothing in the
// instrument uses it; it answers like the engine's own parameter table.

#include "tarvon2/registry/ParameterTable.h"

class myPlugBase {
public:
    myPlugBase() = default;
    virtual ~myPlugBase() = default;
    myPlugBase(const myPlugBase&) = delete;
    myPlugBase& operator=(const myPlugBase&) = delete;

    // False when the 1024 rows are taken; the value is not kept.
    bool addParameter(int controlId, const char* name, float value);
    void setParameterData(int index, void* data);
    void* getParameterDataPtr(int index) const;
    int getParameterIndexFromControlID(int controlId) const;
    int getParameterIndex(const char* name) const;
    float getParameterByName(const char* name) const;
    int getCount() const { return table.getCount(); }

    // Patch storage of this registry does nothing.
    virtual bool savePatch(const char* path) { return true; }
    virtual bool loadPatch(const char* path) { return true; }

private:
    ParameterTable table;
};
