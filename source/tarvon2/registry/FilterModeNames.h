#pragma once
// Every name the system shows for a filter mode, by mode number (the
// FilterMode state): the filter menu's entries, the option menu's filter
// entry, the short names the engine reports (those of the filter's earlier
// six-mode form, getFilterModeText) and the preferences dialog's boxes for
// the three filter models it offers.
//
// The filter menu lists fifteen names; the filter has the first ten modes
// (kFilterModeCount), so the menu shows the last five without a mode.

namespace tarvon {

struct FilterModeName {
    const char* menuEntry;     // the filter menu's entry
    bool menuGroupStarts;      // the menu puts a separator before it
    const char* shortName;     // the earlier form's name; null past that form's six modes
    const char* optionEntry;   // the option menu's filter entry; null: the entry keeps its text
    const char* modelBox;      // the preferences dialog's box; null for a mode that is no model
};

constexpr int kFilterModeCount = 10;
constexpr int kFilterMenuNames = 15;
constexpr int kEarlierFilterModes = 6;

inline constexpr FilterModeName kFilterModeNames[kFilterMenuNames] = {
    {"303 LP 24dB", false, "24dB", "Filter: TB-303 24dB", nullptr},
    {"303 LP 18dB", false, "18dB", "Filter: TB-303 18dB", nullptr},
    {"202 LP 18dB", false, "18dB", "Filter: 18dB/octave", "18dB Diode-Ladder"},
    {"LP 24dB", false, "24dBSO", "Filter: 24dBSO/octave", "24dB MC-202"},
    {"BP 24dB", false, "Euler", "Filter: Euler", nullptr},
    {"HP 24dB", false, "24dBSO 2x", "Filter: 24dBSO/octave 2x oversampled", "24dB MC-202 2x"},
    {"BS 24dB", false, nullptr, nullptr, nullptr},
    {"HP->LP 4-Pole", true, nullptr, nullptr, nullptr},
    {"BP->LP 4-Pole", false, nullptr, nullptr, nullptr},
    {"HP 2-Pole", false, nullptr, nullptr, nullptr},
    {"LP 4-Pole", false, nullptr, nullptr, nullptr},
    {"BP 4-Pole", false, nullptr, nullptr, nullptr},
    {"HP 4-Pole", false, nullptr, nullptr, nullptr},
    {"HP->LP 4-Pole", true, nullptr, nullptr, nullptr},
    {"LP->HP 4-Pole", false, nullptr, nullptr, nullptr},
};

// The row of a mode; null for a mode no row names.
constexpr const FilterModeName* filterModeName(int mode) {
    return mode >= 0 && mode < kFilterMenuNames ? &kFilterModeNames[mode] : nullptr;
}

// The three filter models (the modes with a preferences box), in order:
// model 0, 1 and 2.
constexpr int kFilterModels = 3;
constexpr int filterModel(int model) {
    for (int mode = 0; mode < kFilterMenuNames; ++mode)
        if (kFilterModeNames[mode].modelBox && model-- == 0) return mode;
    return -1;
}

// The filter-model command steps through the models and round; a mode that
// is no model stays, and a mode past the earlier form's six starts over at 0.
constexpr int nextFilterModel(int mode) {
    if (mode >= kEarlierFilterModes) mode = 0;
    for (int model = 0; model < kFilterModels; ++model)
        if (filterModel(model) == mode) return filterModel((model + 1) % kFilterModels);
    return mode;
}

}  // namespace tarvon
