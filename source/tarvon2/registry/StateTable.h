#pragma once
// The state registry: the names of the integer switch states. The values
// live in the patch; no row has a target, so the defaults are never applied.

struct state_row_t {
    static constexpr int kNameSize = 84;

    int* target;
    int defaultValue;
    char name[kNameSize];
};

class StateTable {
public:
    static constexpr int kCapacity = 128;

    StateTable() { reset(); }
    StateTable(const StateTable&) = delete;
    StateTable& operator=(const StateTable&) = delete;

    void reset();
    int getCount() const { return count; }

    // Appends target, default and name and stores the default into a given
    // target; the last argument is ignored. False only when the table is full.
    bool addState(int* target, const char* name, int defaultValue, int unused);

    // text (at least state_row_t::kNameSize bytes) becomes the name; empty for
    // an unregistered index.
    void getStateName(int index, char* text) const;

private:
    int count;
    state_row_t rows[kCapacity];
};
