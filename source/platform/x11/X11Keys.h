#pragma once
// The tables under the editor's key reading (X11KeyEventReader, which
// turns a key event into the panel's key): a key symbol as the plug-in
// protocol's key code, the printable character or a virtual key for keys
// without one, and the X modifier bits as its modifier bits (Shift 1, Alt 2,
// Control 8, which takes the place of the Command key).
#include "platform/gui/GuiTypes.h"

enum VstVirtualKey : unsigned char {
    VKEY_BACK = 1, VKEY_TAB, VKEY_CLEAR, VKEY_RETURN, VKEY_PAUSE, VKEY_ESCAPE, VKEY_SPACE, VKEY_NEXT, VKEY_END,
    VKEY_HOME, VKEY_LEFT, VKEY_UP, VKEY_RIGHT, VKEY_DOWN, VKEY_PAGEUP, VKEY_PAGEDOWN, VKEY_SELECT, VKEY_PRINT,
    VKEY_ENTER, VKEY_SNAPSHOT, VKEY_INSERT, VKEY_DELETE, VKEY_HELP, VKEY_NUMPAD0, VKEY_NUMPAD1, VKEY_NUMPAD2,
    VKEY_NUMPAD3, VKEY_NUMPAD4, VKEY_NUMPAD5, VKEY_NUMPAD6, VKEY_NUMPAD7, VKEY_NUMPAD8, VKEY_NUMPAD9,
    VKEY_MULTIPLY, VKEY_ADD, VKEY_SEPARATOR, VKEY_SUBTRACT, VKEY_DECIMAL, VKEY_DIVIDE, VKEY_F1, VKEY_F2, VKEY_F3,
    VKEY_F4, VKEY_F5, VKEY_F6, VKEY_F7, VKEY_F8, VKEY_F9, VKEY_F10, VKEY_F11, VKEY_F12, VKEY_NUMLOCK, VKEY_SCROLL,
    VKEY_SHIFT, VKEY_CONTROL, VKEY_ALT, VKEY_EQUALS
};

enum VstModifierKey : unsigned char {
    MODIFIER_SHIFT = 1 << 0,
    MODIFIER_ALTERNATE = 1 << 1,
    MODIFIER_COMMAND = 1 << 2,
    MODIFIER_CONTROL = 1 << 3,
};

// The X11 key state bits (ShiftMask, ControlMask, Mod1Mask...) as the
// toolkit's button-state modifiers and as the key code's modifier bits.
int x11ModifiersToButtons(unsigned int state);
unsigned char x11ModifiersToKeyModifiers(unsigned int state);
// The symbol a key stands for in the modifier `state`, from its first two
// symbols (unshifted and shifted), by the core X protocol's rules (which
// the keyboard's XKB state follows on a key's first group): Shift takes
// the second, Caps Lock the capital of a letter, and with Num Lock (the
// modifier bit `numLockMask`) a keypad key types its digit unless Shift is
// down.
unsigned long x11ChooseKeysym(unsigned long unshifted, unsigned long shifted, unsigned int state,
                              unsigned int numLockMask);
// The character a key symbol types, Latin-1 as X11's own lookup of a key's
// text gives it; 0 for symbols that type none of it.
int x11KeysymCharacter(unsigned long keysym);
// A key symbol and the text it typed as a key code; false for keys the
// editor has no use for (lone modifiers, unknown symbols).
bool x11KeyToKeyCode(unsigned long keysym, const char* typed, int typedLength, unsigned int state,
                     VSTGUI::VstKeyCode& key);
