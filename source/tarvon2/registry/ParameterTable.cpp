/*
 * Keeps a fixed-capacity list of parameter rows in the order they are added, with each row's index
 * equal to its position. Lookups by control id or by case-insensitive name return the first match,
 * so a later duplicate is never found. Index-based accessors check registered() and give an empty
 * name or null otherwise.
 */
#include "tarvon2/registry/ParameterTable.h"

#include <strings.h>

#include <cstring>

#include "mycommon/text/TextHelpers.h"

void ParameterTable::reset() {
    count = 0;
    std::memset(rows, 0, sizeof rows);
}

bool ParameterTable::addParameter(int controlId, const char* name, float defaultValue) {
    // A full table rejects the row and leaves count unchanged; a null name is stored as empty.
    if (count >= kCapacity) return false;
    parameter_row_t& r = rows[count];
    r.index = count;
    r.controlId = controlId;
    r.value = nullptr;
    copy_text(r.name, name ? name : "");
    r.text1[0] = 0;
    r.text2[0] = 0;
    r.data = nullptr;
    ++count;
    return true;
}

void ParameterTable::getParameterName(int index, char* text) const {
    copy_text(text, parameter_row_t::kTextSize, nameOf(index));
}

const char* ParameterTable::nameOf(int index) const {
    return registered(index) ? rows[index].name : "";
}

int ParameterTable::getParameterIndexFromControlID(int controlId) const {
    for (int i = 0; i < count; ++i)
        if (rows[i].controlId == controlId) return i;
    return -1;
}

int ParameterTable::getParameterIndex(const char* name) const {
    if (!name) return -1;
    for (int i = 0; i < count; ++i)
        if (strcasecmp(rows[i].name, name) == 0) return i;
    return -1;
}

float ParameterTable::getParameterByName(const char* name) const {
    int i = getParameterIndex(name);
    // An unknown name, or a row whose value pointer is still null, reads as 0.0f, the same as a
    // real zero.
    return i >= 0 && rows[i].value ? *rows[i].value : 0.0f;
}

void ParameterTable::setParameterData(int index, void* data) {
    if (registered(index)) rows[index].data = data;
}

void* ParameterTable::getParameterDataPtr(int index) const {
    return registered(index) ? rows[index].data : nullptr;
}

const parameter_row_t* ParameterTable::row(int index) const {
    return registered(index) ? &rows[index] : nullptr;
}
