/*
 * Holds the process-wide keyboard map and its built-in bindings. kDefaultKeymap keeps the defaults
 * untouched, keymap starts as a row-by-row copy of it, and resetKeymap copies the whole default
 * table back over whatever Gui.ini or the editor changed.
 */
#include "tarvon2/editor/settings/KeyMap.h"

#include <cstring>

namespace {

// The built-in bindings: a piano octave on q..i with the black keys on the
// digits above, the step flags on a s d f, run/stop on the space bar.
const keymap_entry_t kDefaultKeymap[keymapsize] = {
    {555, 'q', -1, "Keymap.note1"},   {556, '2', -1, "Keymap.note2"},   {557, 'w', -1, "Keymap.note3"},
    {558, '3', -1, "Keymap.note4"},   {559, 'e', -1, "Keymap.note5"},   {560, 'r', -1, "Keymap.note6"},
    {561, '5', -1, "Keymap.note7"},   {562, 't', -1, "Keymap.note8"},   {563, '6', -1, "Keymap.note9"},
    {564, 'y', -1, "Keymap.note10"},  {565, '7', -1, "Keymap.note11"},  {566, 'u', -1, "Keymap.note12"},
    {567, 'i', -1, "Keymap.note13"},  {14, -1, 7, "Keymap.runstop"},    {18, 'a', -1, "Keymap.down"},
    {19, 's', -1, "Keymap.up"},       {20, 'd', -1, "Keymap.accent"},   {21, 'f', -1, "Keymap.slide"},
    {23, -1, 4, "Keymap.next"},       {22, -1, 1, "Keymap.back"},       {17, 'p', -1, "Keymap.timemode"},
    {15, -1, 2, "Keymap.pitchmode"},  {13, 'x', -1, "Keymap.clear"},    {26, 'b', -1, "Keymap.noteon"},
    {28, 'n', -1, "Keymap.notetie"},  {27, 'm', -1, "Keymap.noteoff"},
};

}  // namespace

// Spelled out row by row because a C array cannot be initialised from another array; the 26
// entries match keymapsize, so a new default row needs a new line here too.
keymap_entry_t keymap[keymapsize] = {
    kDefaultKeymap[0],  kDefaultKeymap[1],  kDefaultKeymap[2],  kDefaultKeymap[3],  kDefaultKeymap[4],
    kDefaultKeymap[5],  kDefaultKeymap[6],  kDefaultKeymap[7],  kDefaultKeymap[8],  kDefaultKeymap[9],
    kDefaultKeymap[10], kDefaultKeymap[11], kDefaultKeymap[12], kDefaultKeymap[13], kDefaultKeymap[14],
    kDefaultKeymap[15], kDefaultKeymap[16], kDefaultKeymap[17], kDefaultKeymap[18], kDefaultKeymap[19],
    kDefaultKeymap[20], kDefaultKeymap[21], kDefaultKeymap[22], kDefaultKeymap[23], kDefaultKeymap[24],
    kDefaultKeymap[25],
};

// sizeof keymap covers all 26 rows, names included, so one memcpy restores every field.
void resetKeymap() { std::memcpy(keymap, kDefaultKeymap, sizeof keymap); }
