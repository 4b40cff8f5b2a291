/*
 * Reads key events through libxkbcommon on the editor's own connection. The constructor sets up
 * the XKB extension, selects its notifications and, once a context exists, loads the keyboard's
 * map and state. follow() takes the XKB events from the owner's event loop: map and new-keyboard
 * notifications only mark the map stale, while state notifications update the live state, or are
 * kept until the next load if the map is stale. settle(), keysym() and read() reload a stale map
 * before using it. read() takes the symbol from the live state, or from a separate state built
 * from the event's own field for sent events, and falls back to a shortcut's Latin letter under
 * Control or Alt.
 */
#include "platform/x11/X11KeyEventReader.h"

// libxcb's XKB header names a field `explicit`, which C++ keeps for itself
// (as every C++ user of the header does, it is renamed while included).
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdio>
#include <cstdlib>

#include "platform/x11/X11Connection.h"
#include "platform/x11/X11Keys.h"

#include <X11/X.h>

namespace {

constexpr uint16_t kEvents = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY |
                             XCB_XKB_EVENT_TYPE_STATE_NOTIFY;
constexpr uint16_t kMapParts =
    XCB_XKB_MAP_PART_KEY_TYPES | XCB_XKB_MAP_PART_KEY_SYMS | XCB_XKB_MAP_PART_MODIFIER_MAP |
    XCB_XKB_MAP_PART_EXPLICIT_COMPONENTS | XCB_XKB_MAP_PART_KEY_ACTIONS | XCB_XKB_MAP_PART_KEY_BEHAVIORS |
    XCB_XKB_MAP_PART_VIRTUAL_MODS | XCB_XKB_MAP_PART_VIRTUAL_MOD_MAP;
constexpr uint16_t kStateParts = XCB_XKB_STATE_PART_MODIFIER_BASE | XCB_XKB_STATE_PART_MODIFIER_LATCH |
                                 XCB_XKB_STATE_PART_MODIFIER_LOCK | XCB_XKB_STATE_PART_GROUP_BASE |
                                 XCB_XKB_STATE_PART_GROUP_LATCH | XCB_XKB_STATE_PART_GROUP_LOCK;
// XKB events arrive with the extension's single base type in response_type; masking off the sent
// bit lets an event another client sent match `firstEvent` too.
constexpr uint8_t kEventType = 0x7f;   // without the bit of events another client sent
constexpr uint8_t kSentBit = 0x80;
constexpr uint16_t kRealModifiers = 0xff;   // Shift, Lock, Control, Mod1 to Mod5
// A sent event's group sits in bits 13 and 14 of its state field: for a state of 0x2004, the group
// is (0x2004 >> 13) & 3 = 1 and the real modifiers are 0x04 (Control).
constexpr unsigned kGroupShift = 13, kGroupBits = 3;

// What every XKB event starts with.
struct XkbEventHead {
    uint8_t response_type;
    // Which XKB event this is, since they all share one response type.
    uint8_t xkbType;
    uint16_t sequence;
    xcb_timestamp_t time;
    uint8_t deviceID;
};

bool isLatinLetter(unsigned long sym) { return (sym >= 'a' && sym <= 'z') || (sym >= 'A' && sym <= 'Z'); }

}  // namespace

X11KeyEventReader::X11KeyEventReader(X11Connection& link) : connection(link) {
    xcb_connection_t* c = connection.get();
    if (connection.lost()) return;
    // `firstEvent` receives the extension's event base, against which follow() compares every
    // event's type.
    if (!xkb_x11_setup_xkb_extension(c, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                     XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, &firstEvent, nullptr)) {
        std::fprintf(stderr, "tarvon: the X server has no keyboard extension (XKB); the editor reads no keys\n");
        return;
    }
    device = xkb_x11_get_core_keyboard_device_id(c);
    // With no core keyboard there is no context. follow() then claims no event, and read() finds
    // no state.
    if (device < 0) return;
    xcb_xkb_select_events_details_t details{};
    details.affectNewKeyboard = XCB_XKB_NKN_DETAIL_KEYCODES;
    details.newKeyboardDetails = XCB_XKB_NKN_DETAIL_KEYCODES;
    details.affectState = kStateParts;
    details.stateDetails = kStateParts;
    const bool selected = connection.checked([&] {
        xcb_xkb_select_events_aux(c, static_cast<xcb_xkb_device_spec_t>(device), kEvents, 0, 0, kMapParts, kMapParts,
                                  &details);
        return true;
    });
    // Its own include paths and names are never used: the map comes from the server.
    if (selected)
        context = xkb_context_new(static_cast<xkb_context_flags>(XKB_CONTEXT_NO_DEFAULT_INCLUDES |
                                                                 XKB_CONTEXT_NO_ENVIRONMENT_NAMES));
    // Without a context nothing is loaded, so `state` stays null and no key is read.
    if (context) load();
}

X11KeyEventReader::~X11KeyEventReader() {
    unload();
    if (context) xkb_context_unref(context);
}

bool X11KeyEventReader::load() {
    // The previous map and both states are released before the new ones are asked for. `loads`
    // counts the attempt even when it fails.
    unload();
    stale = false;
    ++loads;
    xcb_connection_t* c = connection.get();
    keymap = xkb_x11_keymap_new_from_device(context, c, device, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (keymap) state = xkb_x11_state_new_from_device(keymap, c, device);
    if (state) sentState = xkb_state_new(keymap);
    // When any of the three objects fails, all are dropped, so a non-null `state` always comes
    // with a keymap and a sentState.
    if (!sentState) unload();
    // The server's state read with the map may predate state notifications already followed, so
    // the last one is applied over it.
    if (state && stateWhileStale) apply(lastState);
    stateWhileStale = false;
    return state != nullptr;
}

void X11KeyEventReader::unload() {
    if (sentState) xkb_state_unref(sentState);
    if (state) xkb_state_unref(state);
    if (keymap) xkb_keymap_unref(keymap);
    sentState = nullptr;
    state = nullptr;
    keymap = nullptr;
}

void X11KeyEventReader::apply(const StateMask& m) {
    // The groups come signed; xkbcommon wraps their sum into the layouts.
    xkb_state_update_mask(state, m.baseMods, m.latchedMods, m.lockedMods, static_cast<xkb_layout_index_t>(m.baseGroup),
                          static_cast<xkb_layout_index_t>(m.latchedGroup),
                          static_cast<xkb_layout_index_t>(m.lockedGroup));
}

void X11KeyEventReader::settle() {
    // Loading takes round trips, so it is not tried on a lost connection. The map stays stale
    // until it can be loaded.
    if (stale && !connection.lost()) load();
}

bool X11KeyEventReader::follow(const xcb_generic_event_t& event) {
    if (!context || (event.response_type & kEventType) != firstEvent) return false;
    const auto& head = reinterpret_cast<const XkbEventHead&>(event);
    // Events of another XKB device are consumed but change nothing.
    if (head.deviceID != device) return true;
    switch (head.xkbType) {
        case XCB_XKB_NEW_KEYBOARD_NOTIFY:
            // Only a new keyboard with different keycodes invalidates the map.
            if (reinterpret_cast<const xcb_xkb_new_keyboard_notify_event_t&>(event).changed &
                XCB_XKB_NKN_DETAIL_KEYCODES) {
                ++notifications;
                stale = true;
            }
            break;
        case XCB_XKB_MAP_NOTIFY:
            ++notifications;
            stale = true;
            break;
        case XCB_XKB_STATE_NOTIFY: {
            const auto& s = reinterpret_cast<const xcb_xkb_state_notify_event_t&>(event);
            lastState = StateMask{s.baseMods, s.latchedMods, s.lockedMods, s.baseGroup, s.latchedGroup, s.lockedGroup};
            // The current state object is replaced by the next load, so the mask is kept and
            // applied afterwards.
            if (stale)
                stateWhileStale = true;
            else if (state)
                apply(lastState);
            break;
        }
        default: break;
    }
    return true;
}

// Returns 0 when the keyboard is unreadable.
unsigned long X11KeyEventReader::keysym(xcb_keycode_t code) {
    settle();
    return state ? xkb_state_key_get_one_sym(state, code) : 0;
}

// Called only with a loaded keymap. Each layout's level 0 is tried in order: if layout 0 gives the
// single symbol 'c' there, 'c' is returned. If no layout has a Latin letter, `sym` comes back
// unchanged.
unsigned long X11KeyEventReader::shortcutLetter(xcb_keycode_t code, unsigned long sym) const {
    const xkb_layout_index_t layouts = xkb_keymap_num_layouts_for_key(keymap, code);
    for (xkb_layout_index_t layout = 0; layout < layouts; ++layout) {
        const xkb_keysym_t* syms = nullptr;
        if (xkb_keymap_key_get_syms_by_level(keymap, code, layout, 0, &syms) == 1 && isLatinLetter(syms[0]))
            return syms[0];
    }
    return sym;
}

bool X11KeyEventReader::read(const xcb_key_press_event_t& event, VSTGUI::VstKeyCode& key) {
    settle();
    if (!state) return false;
    // The state's symbol has the group, the level (AltGr and Mode_switch
    // choose one, and are no modifiers of the panel's) and the locks applied.
    // A sent event's state field holds its real modifiers and, in bits 13
    // and 14, its group, as a core event carries them.
    xkb_state* from = state;
    // Only the sent event's real modifiers, as depressed modifiers, and its group, as the locked
    // layout, are set. Latches and locks of the live keyboard do not apply.
    if (event.response_type & kSentBit) {
        xkb_state_update_mask(sentState, event.state & kRealModifiers, 0, 0, 0, 0,
                              (event.state >> kGroupShift) & kGroupBits);
        from = sentState;
    }
    unsigned long sym = xkb_state_key_get_one_sym(from, event.detail);
    // Mod1Mask is Alt, and Latin letters already serve as shortcuts as they are.
    if ((event.state & (ControlMask | Mod1Mask)) && !isLatinLetter(sym)) sym = shortcutLetter(event.detail, sym);
    // A symbol with no character gives an empty text of length 0.
    const char typed[2] = {static_cast<char>(x11KeysymCharacter(sym)), 0};
    return x11KeyToKeyCode(sym, typed, typed[0] ? 1 : 0, event.state, key);
}
