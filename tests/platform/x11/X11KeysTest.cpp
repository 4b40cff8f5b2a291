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

}  // namespace
