#pragma once
// The keyboard layouts of a test's X server, set as a user sets them.
#include <string>

namespace x11test {

// setxkbmap is installed (where it is not, the tests that need it skip).
bool keyboardLayoutsSettable();
// Sets the layouts ("de", "us,ru") of the server `display` names with
// setxkbmap, which has returned by then; false when it failed.
bool setKeyboardLayouts(const std::string& display, const char* layouts);

}  // namespace x11test
