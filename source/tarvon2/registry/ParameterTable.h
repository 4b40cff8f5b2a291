#pragma once
// The parameter registry: one row per host-visible parameter, in index
// order. The values themselves live in the current patch; a row only names
// the parameter and ties it to its editor control.

#include <cstdint>

struct parameter_row_t {
    static constexpr int kTextSize = 80;

    int64_t index;      // the row's own position
    int64_t controlId;  // tag of the editor control that shows it; 0 for none
    float* value;       // set by nothing; only getParameterByName reads it
    char name[kTextSize];
    char text1[kTextSize];
    char text2[kTextSize];
    void* data;         // the editor's control object for this parameter
};

class ParameterTable {
public:
    static constexpr int kCapacity = 1024;

    ParameterTable() { reset(); }
    ParameterTable(const ParameterTable&) = delete;
    ParameterTable& operator=(const ParameterTable&) = delete;

    // Count 0, every row cleared.
    void reset();
    int getCount() const { return count; }

    // Appends a row; false when the table is full. The default value is not kept.
    bool addParameter(int controlId, const char* name, float defaultValue);

    // text (at least parameter_row_t::kTextSize bytes) becomes empty, then the
    // row's name when index is registered.
    void getParameterName(int index, char* text) const;
    const char* nameOf(int index) const;  // "" for an unregistered index

    // First row with that control id, -1 when none.
    int getParameterIndexFromControlID(int controlId) const;
    // First row whose name matches without regard to case, -1 when none.
    int getParameterIndex(const char* name) const;
    // The float the matching row's value pointer points to; 0 when there is
    // no match or the row has no value pointer (no row ever gets one).
    float getParameterByName(const char* name) const;

    // Editor data of a row; an unregistered index stores nothing and reads null.
    void setParameterData(int index, void* data);
    void* getParameterDataPtr(int index) const;

    const parameter_row_t* row(int index) const;

private:
    bool registered(int index) const { return index >= 0 && index < count; }

    int count;
    parameter_row_t rows[kCapacity];
};
