#pragma once
// Turns the editor's X key events into the panel's keys, reading them as
// desktop toolkits do: through libxkbcommon, with the keyboard's map and
// state asked of the server on the editor's own connection and followed as
// XKB reports them changed (state, map and new-keyboard notifications). So
// the active layout group, the third and fourth levels (AltGr, Mode_switch),
// Caps Lock and Num Lock choose a key's symbol as the desktop chooses it,
// and a layout switched while the editor is open is followed.
//
// A key event another client sent (a host forwarding keys with
// XSendEvent) is read with the modifiers and group of its own state field:
// the keyboard was not pressed, so the server's state says nothing of it.
//
// Loading a map takes several round trips, and its notifications come in
// bursts (layouts set one after another, a keyboard's several parts): a
// notification only marks the map stale, and it is loaded once, before the
// next key is read or when the owner has emptied its event queue (settle()).
//
// With Control or Alt held, a key whose symbol is no Latin letter (the
// Russian group active, say) is read as the Latin letter of the first group
// that has one there, so shortcuts work whatever layout is active.
//
// On a server without XKB no key is read; one message on stderr says so.
#include <xcb/xcb.h>

#include <cstdint>

#include "platform/gui/GuiTypes.h"

class X11Connection;
struct xkb_context;
struct xkb_keymap;
struct xkb_state;

class X11KeyEventReader {
public:
    // Asks the server for the keyboard's map and state and for word of their
    // changes, on `connection`, which outlives the reader.
    explicit X11KeyEventReader(X11Connection& connection);
    ~X11KeyEventReader();
    X11KeyEventReader(const X11KeyEventReader&) = delete;
    X11KeyEventReader& operator=(const X11KeyEventReader&) = delete;

    // Takes in an XKB event of the keyboard (its state or its map changed);
    // false, untouched, for every other event.
    bool follow(const xcb_generic_event_t& event);
    // Loads the map if a notification left it stale; called with the event
    // queue emptied.
    void settle();
    // The panel's key for a key press or release: its character (Latin-1)
    // or virtual key, and the Shift, Alt and Control it came with; false
    // for keys the panel has no use for (lone modifiers, dead keys,
    // symbols outside Latin-1 without a virtual key).
    bool read(const xcb_key_press_event_t& event, VSTGUI::VstKeyCode& key);
    // The symbol key `code` gives in the keyboard's present state; 0 when
    // it gives none or no key is read.
    unsigned long keysym(xcb_keycode_t code);

    // How often the map was loaded, and how many notifications of a new
    // map of the keyboard came (for tests and measurements).
    unsigned keymapLoads() const { return loads; }
    unsigned keymapNotifications() const { return notifications; }

private:
    // The modifiers and groups of the last state notification.
    struct StateMask {
        uint32_t baseMods = 0, latchedMods = 0, lockedMods = 0;
        int32_t baseGroup = 0, latchedGroup = 0, lockedGroup = 0;
    };

    // The keyboard's map and state as the server has them now.
    bool load();
    void unload();
    void apply(const StateMask& mask);
    // The Latin letter a shortcut's key stands for when its own symbol is none.
    unsigned long shortcutLetter(xcb_keycode_t code, unsigned long sym) const;

    X11Connection& connection;
    xkb_context* context = nullptr;
    xkb_keymap* keymap = nullptr;
    xkb_state* state = nullptr;
    xkb_state* sentState = nullptr;   // a sent event's own modifiers and group
    int32_t device = -1;
    uint8_t firstEvent = 0;   // the extension's events' type
    bool stale = false;       // a notification came since the map was loaded
    // A state notification that came while the map was stale, applied over
    // the state loaded with the map so that it holds as of the events read.
    bool stateWhileStale = false;
    StateMask lastState;
    unsigned loads = 0;
    unsigned notifications = 0;
};
