// Key translation from X11 key symbols and modifier state to the key codes
// the editor receives.
#include <gtest/gtest.h>

#include <string>

#include "platform/x11/X11Keys.h"

#include <X11/X.h>
#include <X11/keysym.h>

namespace {

TEST(X11Keys, SymbolsBecomeCharactersOrVirtualKeys) {
    struct Case { unsigned long sym; const char* typed; unsigned int state; int character; int virt; int modifier; };
    const Case cases[] = {
        {XK_a, "a", 0, 'a', 0, 0},
        {XK_A, "A", ShiftMask, 'a', 0, MODIFIER_SHIFT},
        {XK_1, "1", 0, '1', 0, 0},
        {XK_comma, ",", ControlMask, ',', 0, MODIFIER_CONTROL},
        {XK_z, "z", Mod1Mask | ShiftMask, 'z', 0, MODIFIER_ALTERNATE | MODIFIER_SHIFT},
        {XK_space, " ", 0, ' ', VKEY_SPACE, 0},
        {XK_Escape, "\x1b", 0, 0, VKEY_ESCAPE, 0},
        {XK_Return, "\r", 0, 0, VKEY_RETURN, 0},
        {XK_KP_Enter, "\r", 0, 0, VKEY_ENTER, 0},
        {XK_BackSpace, "\b", 0, 0, VKEY_BACK, 0},
        {XK_Delete, "", 0, 0, VKEY_DELETE, 0},
        {XK_Left, "", ShiftMask, 0, VKEY_LEFT, MODIFIER_SHIFT},
        {XK_Page_Down, "", 0, 0, VKEY_PAGEDOWN, 0},
        {XK_Page_Up, "", 0, 0, VKEY_PAGEUP, 0},
        {XK_F1, "", 0, 0, VKEY_F1, 0},
        {XK_F12, "", 0, 0, VKEY_F12, 0},
        {XK_KP_7, "7", 0, 0, VKEY_NUMPAD7, 0},
    };
    for (const Case& c : cases) {
        VSTGUI::VstKeyCode key;
        ASSERT_TRUE(x11KeyToKeyCode(c.sym, c.typed, static_cast<int>(std::char_traits<char>::length(c.typed)),
                                    c.state, key))
            << c.sym;
        EXPECT_EQ(key.character, c.character) << c.sym;
        EXPECT_EQ(key.virt, c.virt) << c.sym;
        EXPECT_EQ(key.modifier, c.modifier) << c.sym;
    }
}

TEST(X11Keys, LoneModifiersAreNotKeys) {
    for (unsigned long sym : {XK_Shift_L, XK_Control_R, XK_Alt_L, XK_Super_L}) {
        VSTGUI::VstKeyCode key;
        EXPECT_FALSE(x11KeyToKeyCode(sym, "", 0, 0, key)) << sym;
    }
}

TEST(X11Keys, ModifierStateForMouseEvents) {
    EXPECT_EQ(x11ModifiersToButtons(ShiftMask), VSTGUI::kShift);
    EXPECT_EQ(x11ModifiersToButtons(ControlMask | Mod1Mask), VSTGUI::kControl | VSTGUI::kAlt);
    EXPECT_EQ(x11ModifiersToButtons(Button1Mask | LockMask), 0);
}

// A key's symbol in the modifier state, from its first two symbols, as
// X11's own lookup chooses it; Mod2 stands for Num Lock, as on most servers.
TEST(X11Keys, TheModifiersChooseTheKeysSymbol) {
    struct Case { unsigned long unshifted, shifted; unsigned int state; unsigned long chosen; };
    const Case cases[] = {
        {XK_a, XK_A, 0, XK_a},
        {XK_a, XK_A, ShiftMask, XK_A},
        {XK_a, XK_A, LockMask, XK_A},
        {XK_a, XK_A, ShiftMask | LockMask, XK_A},
        {XK_1, XK_exclam, LockMask, XK_1},                 // Caps Lock leaves what is no letter
        {XK_1, XK_exclam, ShiftMask, XK_exclam},
        {XK_a, NoSymbol, ShiftMask, XK_A},                 // one symbol: a letter's two cases
        {XK_A, NoSymbol, 0, XK_a},
        {XK_egrave, NoSymbol, ShiftMask, XK_Egrave},       // Latin-1 letters have their cases too
        {XK_egrave, XK_Egrave, LockMask, XK_Egrave},
        {XK_division, NoSymbol, ShiftMask, XK_division},   // ...but its signs do not
        {XK_Escape, NoSymbol, ShiftMask, XK_Escape},
        {XK_KP_Home, XK_KP_7, 0, XK_KP_Home},
        {XK_KP_Home, XK_KP_7, Mod2Mask, XK_KP_7},          // Num Lock types the digit...
        {XK_KP_Home, XK_KP_7, Mod2Mask | ShiftMask, XK_KP_Home},   // ...unless Shift is down
    };
    for (const Case& c : cases)
        EXPECT_EQ(x11ChooseKeysym(c.unshifted, c.shifted, c.state, Mod2Mask), c.chosen)
            << std::hex << c.unshifted << " state " << c.state;
    // Without a Num Lock modifier the keypad keeps its first symbol.
    EXPECT_EQ(x11ChooseKeysym(XK_KP_Home, XK_KP_7, Mod2Mask, 0), static_cast<unsigned long>(XK_KP_Home));
}

// The character a symbol types reaches the editor as its key code's
// character, Latin-1 letters included.
TEST(X11Keys, SymbolsTypeTheirLatin1Characters) {
    struct Case { unsigned long sym; int typed; int character; int virt; };
    const Case cases[] = {
        {XK_a, 'a', 'a', 0},
        {XK_eacute, 0xe9, 0xe9, 0},
        {XK_Adiaeresis, 0xc4, 0xc4, 0},
        {XK_sterling, 0xa3, 0xa3, 0},
        {XK_KP_Space, ' ', ' ', 0},
        {XK_KP_7, '7', 0, VKEY_NUMPAD7},
        {XK_EuroSign, 0, -1, 0},                   // no Latin-1 character: no key
        {XK_Shift_L, 0, -1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(x11KeysymCharacter(c.sym), c.typed) << std::hex << c.sym;
        const char typed[2] = {static_cast<char>(x11KeysymCharacter(c.sym)), 0};
        VSTGUI::VstKeyCode key;
        const bool isKey = x11KeyToKeyCode(c.sym, typed, typed[0] ? 1 : 0, 0, key);
        EXPECT_EQ(isKey, c.character >= 0) << std::hex << c.sym;
        if (!isKey) continue;
        EXPECT_EQ(key.character, c.character) << std::hex << c.sym;
        EXPECT_EQ(key.virt, c.virt) << std::hex << c.sym;
    }
}

}  // namespace
