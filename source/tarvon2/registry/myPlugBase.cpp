/*
 * Every method forwards to the owned ParameterTable, so its results match the table's: -1 for no
 * match, and stored data only for registered indices.
 */
#include "tarvon2/registry/myPlugBase.h"

bool myPlugBase::addParameter(int controlId, const char* name, float value) {
    return table.addParameter(controlId, name, value);
}

void myPlugBase::setParameterData(int index, void* data) { table.setParameterData(index, data); }

void* myPlugBase::getParameterDataPtr(int index) const { return table.getParameterDataPtr(index); }

int myPlugBase::getParameterIndexFromControlID(int controlId) const {
    return table.getParameterIndexFromControlID(controlId);
}

int myPlugBase::getParameterIndex(const char* name) const { return table.getParameterIndex(name); }

float myPlugBase::getParameterByName(const char* name) const { return table.getParameterByName(name); }
