/*
 * Puts a program in its factory state, with every slot zeroed and then the non-zero factory values
 * from the table applied, and sets names so that the rest of the field is zero.
 */
#include "tarvon2/patch/TarvonProgram.h"

#include <cstring>

namespace {

struct FactoryValue {
    int index;
    float value;
};

// Parameters whose factory value is not 0.
constexpr FactoryValue kFactoryValues[] = {
    {0, 0.5f},   {1, 0.5f},   {13, 0.5f},  {15, 0.5f},       {18, 0.5f},  {20, 0.5f},
    {22, 0.5f},  {24, 0.5f},  {63, 0.5f},  {3, 0.2f},        {8, 0.75f},  {62, 0.75f},
    {64, 0.75f}, {9, 0.4222222f},  // 120 BPM by value x 225 + 25
    {23, 0.1f},  {44, 0.1f},  {47, 0.1f},  {48, 0.1f},       {51, 0.1f},  {60, 0.1f},
    {65, 0.1f},  {25, 1.0f},  {45, 1.0f},  {49, 1.0f},       {61, 0.01f},
};

}  // namespace

void TarvonProgram::initialize() {
    std::memset(name, 0, sizeof(name));
    std::strcpy(name, "Default");
    for (float& v : values) v = 0.f;
    // The table's indexes all lie within the 73 parameters; slots beyond them stay 0.
    for (const FactoryValue& f : kFactoryValues) values[f.index] = f.value;
}

void TarvonProgram::setName(const char* text) {
    std::memset(name, 0, sizeof(name));
    if (text) std::strncpy(name, text, sizeof(name) - 1);
}
