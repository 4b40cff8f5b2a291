#pragma once
// The keyboard's map of the editor's connection: which symbol a key of a
// key event stands for. Asked of the server at the first key, and again
// when the server says the map changed.
#include <xcb/xcb.h>

class X11Connection;
struct _XCBKeySymbols;

class X11KeyMap {
public:
    explicit X11KeyMap(X11Connection& connection);
    ~X11KeyMap();
    X11KeyMap(const X11KeyMap&) = delete;
    X11KeyMap& operator=(const X11KeyMap&) = delete;

    // The symbol key `code` stands for in the modifier `state`.
    unsigned long keysym(xcb_keycode_t code, uint16_t state);
    // The key's first symbol, whatever the modifiers.
    unsigned long unshiftedKeysym(xcb_keycode_t code);
    // A MappingNotify: the map is asked again when next needed.
    void changed(xcb_mapping_notify_event_t& event);

private:
    bool ready();
    unsigned int findNumLockMask();

    X11Connection& connection;
    _XCBKeySymbols* symbols = nullptr;
    unsigned int numLockMask = 0;
    bool numLockKnown = false;
};
