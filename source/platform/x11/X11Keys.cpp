/*
 * Translates X key input into the plug-in's terms: modifier masks become toolkit button bits or
 * key-code modifier bits, and a keysym becomes a virtual key or a character. x11ChooseKeysym picks
 * the symbol a key's modifier state selects, and x11KeysymCharacter gives the Latin-1 text that
 * symbol types. x11KeyToKeyCode builds a key code from a symbol, its typed text and the state. The
 * case helpers and the virtual-key table are private to this file.
 */
#include "platform/x11/X11Keys.h"

#include <X11/X.h>
#include <X11/keysym.h>

int x11ModifiersToButtons(unsigned int state) {
    int buttons = 0;
    if (state & ShiftMask) buttons |= VSTGUI::kShift;
    if (state & ControlMask) buttons |= VSTGUI::kControl;
    if (state & Mod1Mask) buttons |= VSTGUI::kAlt;
    if (state & Mod4Mask) buttons |= VSTGUI::kApple;
    return buttons;
}

// Mod4 has no counterpart here, so MODIFIER_COMMAND is never set.
unsigned char x11ModifiersToKeyModifiers(unsigned int state) {
    unsigned char m = 0;
    if (state & ShiftMask) m |= MODIFIER_SHIFT;
    if (state & Mod1Mask) m |= MODIFIER_ALTERNATE;
    if (state & ControlMask) m |= MODIFIER_CONTROL;
    return m;
}

namespace {

// The range is the whole keypad block, so both the digits and navigation alternates such as
// XK_KP_End count.
bool isKeypad(unsigned long sym) { return sym >= XK_KP_Space && sym <= XK_KP_Equal; }

// Case of the letters of ASCII and Latin-1, the symbols whose values are
// their characters.
bool isLower(unsigned long sym) {
    return (sym >= XK_a && sym <= XK_z) || (sym >= XK_ssharp + 1 && sym <= XK_thorn && sym != XK_division);
}
bool isUpper(unsigned long sym) {
    return (sym >= XK_A && sym <= XK_Z) || (sym >= XK_Agrave && sym <= XK_THORN && sym != XK_multiply);
}
// Latin-1 cases differ by 0x20: XK_agrave 0xe0 becomes XK_Agrave 0xc0, while division and
// multiply, which sit inside those ranges, are left alone.
unsigned long toUpper(unsigned long sym) { return isLower(sym) ? sym - 0x20 : sym; }
unsigned long toLower(unsigned long sym) { return isUpper(sym) ? sym + 0x20 : sym; }

struct KeyRow {
    unsigned long keysym;
    unsigned char virt;
};

// Searched linearly; the first matching row wins, and a keysym absent here falls through to the
// character paths.
const KeyRow kVirtualKeys[] = {
    {XK_BackSpace, VKEY_BACK}, {XK_Tab, VKEY_TAB}, {XK_Clear, VKEY_CLEAR}, {XK_Return, VKEY_RETURN},
    {XK_Pause, VKEY_PAUSE}, {XK_Escape, VKEY_ESCAPE}, {XK_space, VKEY_SPACE}, {XK_Page_Down, VKEY_PAGEDOWN},
    {XK_End, VKEY_END}, {XK_Home, VKEY_HOME}, {XK_Left, VKEY_LEFT}, {XK_Up, VKEY_UP}, {XK_Right, VKEY_RIGHT},
    {XK_Down, VKEY_DOWN}, {XK_Page_Up, VKEY_PAGEUP}, {XK_Select, VKEY_SELECT}, {XK_Print, VKEY_PRINT},
    {XK_KP_Enter, VKEY_ENTER}, {XK_Insert, VKEY_INSERT}, {XK_Delete, VKEY_DELETE}, {XK_Help, VKEY_HELP},
    {XK_KP_0, VKEY_NUMPAD0}, {XK_KP_1, VKEY_NUMPAD1}, {XK_KP_2, VKEY_NUMPAD2}, {XK_KP_3, VKEY_NUMPAD3},
    {XK_KP_4, VKEY_NUMPAD4}, {XK_KP_5, VKEY_NUMPAD5}, {XK_KP_6, VKEY_NUMPAD6}, {XK_KP_7, VKEY_NUMPAD7},
    {XK_KP_8, VKEY_NUMPAD8}, {XK_KP_9, VKEY_NUMPAD9}, {XK_KP_Multiply, VKEY_MULTIPLY}, {XK_KP_Add, VKEY_ADD},
    {XK_KP_Separator, VKEY_SEPARATOR}, {XK_KP_Subtract, VKEY_SUBTRACT}, {XK_KP_Decimal, VKEY_DECIMAL},
    {XK_KP_Divide, VKEY_DIVIDE}, {XK_F1, VKEY_F1}, {XK_F2, VKEY_F2}, {XK_F3, VKEY_F3}, {XK_F4, VKEY_F4},
    {XK_F5, VKEY_F5}, {XK_F6, VKEY_F6}, {XK_F7, VKEY_F7}, {XK_F8, VKEY_F8}, {XK_F9, VKEY_F9}, {XK_F10, VKEY_F10},
    {XK_F11, VKEY_F11}, {XK_F12, VKEY_F12}, {XK_Num_Lock, VKEY_NUMLOCK}, {XK_Scroll_Lock, VKEY_SCROLL},
    {XK_KP_Equal, VKEY_EQUALS},
};

}  // namespace

bool x11KeyToKeyCode(unsigned long keysym, const char* typed, int typedLength, unsigned int state,
                     VSTGUI::VstKeyCode& key) {
    // Cleared first so that a key mapping to nothing leaves no stale virt or character.
    key = VSTGUI::VstKeyCode();
    key.modifier = x11ModifiersToKeyModifiers(state);
    for (const KeyRow& row : kVirtualKeys) {
        if (row.keysym == keysym) {
            key.virt = row.virt;
            // Space is a virtual key that also types a blank, so both fields are set.
            if (row.virt == VKEY_SPACE) key.character = ' ';
            return true;
        }
    }
    // Printable keys arrive as their character, lower case as the
    // protocol's hosts send them; Shift stays in the modifiers.
    if (keysym >= XK_space && keysym <= XK_asciitilde) {
        // Because the table catches XK_space first, this path starts at '!'; XK_A (0x41) is stored
        // as 'a' (0x61).
        int c = static_cast<int>(keysym);
        if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
        key.character = c;
        return true;
    }
    // Any other single-byte text, such as a Latin-1 letter, becomes the character; control bytes
    // below 0x20 and multi-byte text are rejected.
    if (typedLength == 1 && static_cast<unsigned char>(typed[0]) >= 0x20) {
        key.character = static_cast<unsigned char>(typed[0]);
        return true;
    }
    // A symbol with no table row, outside printable ASCII and without one typed byte, leaves key
    // blank apart from its modifiers.
    return false;
}

unsigned long x11ChooseKeysym(unsigned long unshifted, unsigned long shifted, unsigned int state,
                              unsigned int numLockMask) {
    if (shifted == NoSymbol) {
        // A single symbol: a letter's two cases, or the same symbol twice.
        const bool letter = isLower(unshifted) || isUpper(unshifted);
        shifted = letter ? toUpper(unshifted) : unshifted;
        unshifted = letter ? toLower(unshifted) : unshifted;
    }
    // With XK_a alone, Shift gives XK_A and Caps Lock gives XK_A; Shift with Caps Lock still gives
    // XK_A, because Caps Lock applies toUpper to the shifted symbol rather than inverting case.
    const bool shift = state & ShiftMask, capsLock = state & LockMask;
    // For XK_KP_End over XK_KP_1 with Num Lock set, no Shift yields XK_KP_1 and Shift yields
    // XK_KP_End; a zero numLockMask skips this.
    if (numLockMask && (state & numLockMask) && isKeypad(shifted)) return shift ? unshifted : shifted;
    if (!shift) return capsLock ? toUpper(unshifted) : unshifted;
    return capsLock ? toUpper(shifted) : shifted;
}

int x11KeysymCharacter(unsigned long keysym) {
    // Latin-1 keysyms equal their code points; XK_KP_Multiply 0xffaa masks to 0x2a '*' below.
    if ((keysym >= XK_space && keysym <= XK_asciitilde) || (keysym >= XK_nobreakspace && keysym <= XK_ydiaeresis))
        return static_cast<int>(keysym);
    if (keysym == XK_KP_Space) return ' ';
    // The keypad's characters lie at their ASCII values past a common base.
    if ((keysym >= XK_KP_Multiply && keysym <= XK_KP_9) || keysym == XK_KP_Equal)
        return static_cast<int>(keysym & 0x7f);
    // XK_KP_End (0xff9c) lies between the two keypad ranges, so it types nothing.
    return 0;
}
