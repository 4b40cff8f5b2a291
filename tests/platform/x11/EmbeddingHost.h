#pragma once
// A tiny host for the window tests: loads the test plug-in, records the
// automation it reports, makes top-level windows to embed its editor in,
// and drives the pointer and keyboard through the X server (XTest) so
// every event takes the same road a user's would.
#include <X11/Xlib.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/vst/VstAbi.h"

namespace x11test {

struct HostRecord {
    std::vector<std::pair<int, float>> automation;   // (parameter, value)
    int beginEdits = 0;
    int endEdits = 0;
    int lastValueOf(int parameter, float& value) const;   // count of reports of that parameter
};

class PluginInstance {
public:
    PluginInstance();   // the test plug-in
    explicit PluginInstance(const char* path);
    ~PluginInstance();
    PluginInstance(const PluginInstance&) = delete;
    PluginInstance& operator=(const PluginInstance&) = delete;

    bool loaded() const { return effect != nullptr; }
    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr);
    // Closes the instance (effClose) now, as a host may from inside one of
    // its callbacks; from then on the instance is not loaded, and it is not
    // closed again at the end.
    VstIntPtr closeInstance();
    // Closes the instance (effClose) from a host thread while another may be
    // inside a call of it; the instance is not closed again at the end, and
    // the host's threads call it no more once this has begun.
    VstIntPtr closeFromAnotherThread();
    float parameter(int index) const { return effect->getParameter(effect, index); }
    void setParameter(int index, float value) { effect->setParameter(effect, index, value); }
    HostRecord record;
    // Called at every call of the plug-in into the host (its opcode), after
    // the host has recorded it: what a host does in its callback.
    std::function<void(VstInt32 opcode)> whenCalled;

private:
    void* library = nullptr;
    AEffect* effect = nullptr;
    std::atomic<bool> closedElsewhere{false};
};

// A connection of the test's own: the "host" side of the display.
class TestDisplay {
public:
    // The display $DISPLAY names, or `name` (":N.S" makes screen S the
    // default one, on which the windows below are made and the pointer moves).
    explicit TestDisplay(const char* name = nullptr);
    ~TestDisplay();
    TestDisplay(const TestDisplay&) = delete;
    TestDisplay& operator=(const TestDisplay&) = delete;

    Display* get() const { return dpy; }
    // A mapped top-level window at (x, y).
    Window makeHostWindow(int x, int y, int width, int height);
    // The same in a visual of `depth` and `visualClass` (TrueColor,
    // DirectColor) with a colormap of its own (32-bit TrueColor: the ARGB
    // visual of compositing toolkits); 0 when the screen has none.
    Window makeHostWindowOfVisual(int depth, int visualClass, int x, int y, int width, int height);
    // A mapped input-only top-level window.
    Window makeInputOnlyWindow(int x, int y, int width, int height);
    void destroyWindow(Window w);
    // A mapped child window of `parent` (a window the host holds an editor in).
    Window makeChildWindow(Window parent, int x, int y, int width, int height);
    // Hides w (and with it every window inside it), or shows it again.
    void unmapWindow(Window w);
    void mapWindow(Window w);
    // The child windows of w (an embedded editor's window).
    std::vector<Window> children(Window w);
    bool viewable(Window w);
    // Root coordinates of a point of w.
    void toRoot(Window w, int x, int y, int& rootX, int& rootY);
    // The pixels of a region of w, as 32-bit values.
    std::vector<unsigned long> pixels(Window w, int x, int y, int width, int height);
    // The colour (0xRRGGBB) a pixel value of w shows as, through w's colormap.
    unsigned long shownColour(Window w, unsigned long pixel);
    // Top-level windows whose name is `name`.
    std::vector<Window> windowsNamed(const char* name);
    void geometry(Window w, int& x, int& y, int& width, int& height);

    // Pointer and keys through XTest.
    void movePointer(int rootX, int rootY);
    void button(unsigned int button, bool press);
    void key(unsigned long keysym);
    void sync();

    // Whether another client holds the pointer / the keyboard (an open menu
    // holds both). Asked with a grab of a window that is never mapped: the
    // server refuses it with AlreadyGrabbed while another client holds the
    // device and with GrabNotViewable otherwise, so the asking never takes
    // the device from the one who wants it next.
    bool pointerGrabbedElsewhere();
    bool keyboardGrabbedElsewhere();
    // This connection's own grabs of the pointer / the keyboard (on the root
    // window); the grab's status (GrabSuccess, AlreadyGrabbed, ...).
    int grabPointer();
    int grabKeyboard();
    void ungrab();

private:
    Window unmappedWindow();
    // Maps w raised and waits until it is mapped.
    Window mapAndWait(Window w);

    Display* dpy;
    Window unmapped = 0;
};

// Runs `step` (an idle call) every few milliseconds until `done` holds or
// the time is up; returns whether it held.
bool pumpUntil(const std::function<bool()>& done, const std::function<void()>& step, int timeoutMs = 3000);

// What the tests know of the test plug-in's editor (plugin/TestEditorPlugin.cpp).
namespace testeditor {
constexpr int kWidth = 300, kHeight = 160;
constexpr unsigned long kBackground = 0x282c34;   // its frame's colour, as a 24-bit window reads back
constexpr int kMenuX = 215, kMenuY = 95;          // its menu control
constexpr int kKnobX = 70, kKnobY = 70;           // its knob (parameter 0)
}  // namespace testeditor

// Idles the plug-in until its editor's window `editor` shows the panel;
// false when it never does.
bool drawsThePanel(TestDisplay& d, PluginInstance& plugin, Window editor);

// For cases run in a child process: tells why on stderr and returns the
// child's exit code for a failure.
int childFails(const char* why);

// Calls the plug-in's idle every few milliseconds for `ms`.
void idleFor(PluginInstance& plugin, int ms);

// The editor's own window in `host` once it is viewable, idling the plug-in
// meanwhile; 0 when none comes.
Window waitForEditorWindow(TestDisplay& d, PluginInstance& plugin, Window host);

// Opens the plug-in's editor in a new host window of `d` at (x, y), returned
// in `host`; the editor's window, 0 when it did not open.
constexpr int kHostWindowWidth = 340, kHostWindowHeight = 200;
Window openEditor(TestDisplay& d, PluginInstance& plugin, Window& host, int x = 10, int y = 10);

// Answers a pop-up menu from a second thread with a connection of its own
// (to `display`, or $DISPLAY): the editor's thread sits in the menu's modal
// loop meanwhile, as it would for a user.
class MenuUser {
public:
    explicit MenuUser(std::function<void(TestDisplay&)> script, const char* display = nullptr)
        : thread([this, script, name = std::string(display ? display : "")] {
              TestDisplay d(name.empty() ? nullptr : name.c_str());
              script(d);
              finished = true;
          }) {}
    ~MenuUser() { thread.join(); }
    MenuUser(const MenuUser&) = delete;
    MenuUser& operator=(const MenuUser&) = delete;
    std::atomic<bool> finished{false};

private:
    std::thread thread;
};

// Clicks (x, y) of `editor`, where a control opens a pop-up menu, and idles
// the plug-in until `script` (a MenuUser's, on `display`) has answered it.
void clickAndAnswerMenu(TestDisplay& d, PluginInstance& plugin, Window editor, int x, int y,
                        const std::function<void(TestDisplay&)>& script, const char* display = nullptr);

// Waits for `count` menu windows on d's default screen and for the menu's
// grab of the pointer and the keyboard: the window shows before the grab is
// taken, and a key or click that reaches the server in between passes the
// menu by.
bool waitForMenus(TestDisplay& d, size_t count, std::vector<Window>& menus);

// Serialises tests that move the one pointer of the display, across the
// test processes that share the display.
class PointerLock {
public:
    PointerLock();
    ~PointerLock();
    PointerLock(const PointerLock&) = delete;
    PointerLock& operator=(const PointerLock&) = delete;

private:
    int fd = -1;
};

}  // namespace x11test
