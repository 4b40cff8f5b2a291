/*
 * Keeps the connection's key-symbol table, allocated at the first lookup, and the modifier bit
 * that Num Lock is on. ready() allocates the table and finds that bit once per mapping. changed()
 * refreshes the table and makes the bit be sought again. keysym() hands a key's first two symbols,
 * the event's state and the Num Lock bit to x11ChooseKeysym.
 */
#include "platform/x11/X11KeyMap.h"

#include <xcb/xcb_keysyms.h>

#include "platform/x11/X11Connection.h"
#include "platform/x11/X11Keys.h"

#include <X11/keysym.h>

X11KeyMap::X11KeyMap(X11Connection& link) : connection(link) {}

X11KeyMap::~X11KeyMap() {
    if (symbols) xcb_key_symbols_free(symbols);
}

bool X11KeyMap::ready() {
    // A failed allocation is retried at the next lookup.
    if (!symbols) symbols = xcb_key_symbols_alloc(connection.get());
    if (symbols && !numLockKnown) {
        numLockMask = findNumLockMask();
        numLockKnown = true;
    }
    return symbols != nullptr;
}

// Scans the eight modifiers' keycode rows and returns the bit of the first one holding a key whose
// first symbol is Num_Lock; a find in row 4 gives 0x10. Returns 0 when there is no reply or no
// such key.
unsigned int X11KeyMap::findNumLockMask() {
    auto mapping = connection.reply(xcb_get_modifier_mapping_reply, xcb_get_modifier_mapping(connection.get()));
    if (!mapping) return 0;
    const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(mapping.get());
    const int perModifier = mapping->keycodes_per_modifier;
    for (int modifier = 0; modifier < 8; ++modifier)
        for (int i = 0; i < perModifier; ++i) {
            const xcb_keycode_t code = codes[modifier * perModifier + i];
            if (code != 0 && xcb_key_symbols_get_keysym(symbols, code, 0) == XK_Num_Lock) return 1u << modifier;
        }
    return 0;
}

unsigned long X11KeyMap::keysym(xcb_keycode_t code, uint16_t state) {
    if (!ready()) return 0;   // no symbol
    return x11ChooseKeysym(xcb_key_symbols_get_keysym(symbols, code, 0), xcb_key_symbols_get_keysym(symbols, code, 1),
                           state, numLockMask);
}

unsigned long X11KeyMap::unshiftedKeysym(xcb_keycode_t code) {
    return ready() ? xcb_key_symbols_get_keysym(symbols, code, 0) : 0;
}

void X11KeyMap::changed(xcb_mapping_notify_event_t& event) {
    // Before the first lookup there is no table to refresh, and ready() allocates a current one.
    if (symbols) xcb_refresh_keyboard_mapping(symbols, &event);
    numLockKnown = false;
}
