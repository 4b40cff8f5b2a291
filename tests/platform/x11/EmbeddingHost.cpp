/*
 * Implements the small host the window tests share. A PluginInstance loads the test plug-in with
 * dlopen, hands its entry point hostCallback, and finds itself again through the effect's user
 * field, so the plug-in's reports land in that instance's HostRecord. TestDisplay is a separate
 * Xlib connection: it makes override-redirect windows, reads pixels and window trees back, and
 * injects pointer and key events through XTest, syncing after each so the server has processed
 * them. pumpUntil is the polling loop every wait is built on, calling the editor's idle between
 * checks. PointerLock uses flock so test processes sharing one display take turns with its
 * pointer.
 */
#include "EmbeddingHost.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace x11test {

namespace {

// A null record still gets an answer but nothing is counted. Begin and end edits return 1, and
// every opcode not listed here returns 0.
VstIntPtr answer(HostRecord* record, VstInt32 opcode, VstInt32 index, float opt) {
    switch (opcode) {
        case audioMasterVersion: return kVstVersion;
        case audioMasterAutomate:
            if (record) record->automation.emplace_back(index, opt);
            return 0;
        case audioMasterBeginEdit:
            if (record) ++record->beginEdits;
            return 1;
        case audioMasterEndEdit:
            if (record) ++record->endEdits;
            return 1;
        default: return 0;
    }
}

// effect->user is set only after the entry point returns, so the plug-in's calls from inside its
// entry point are answered without a record. whenCalled runs after answer, so the hook already
// finds the report in record.
VstIntPtr hostCallback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr, void*, float opt) {
    auto* plugin = effect ? static_cast<PluginInstance*>(effect->user) : nullptr;
    const VstIntPtr result = answer(plugin ? &plugin->record : nullptr, opcode, index, opt);
    if (plugin && plugin->whenCalled) plugin->whenCalled(opcode);
    return result;
}

}  // namespace

// Matches are scanned in report order, so value ends as the last one. For example,
// {(0,0.2),(1,1),(0,0.45)} asked for parameter 0 gives value 0.45 and returns 2. When nothing
// matches, it returns 0 and value keeps what the caller put in it.
int HostRecord::lastValueOf(int parameter, float& value) const {
    int count = 0;
    for (const auto& a : automation)
        if (a.first == parameter) {
            value = a.second;
            ++count;
        }
    return count;
}

PluginInstance::PluginInstance() : PluginInstance(TARVON_TEST_EDITOR_PLUGIN) {}

// RTLD_NOW makes unresolved symbols fail here rather than on a later call. Any failure leaves
// effect null, so loaded() is false and the tests can skip or assert on it.
PluginInstance::PluginInstance(const char* path) {
    library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!library) return;
    using Entry = AEffect* (*)(audioMasterCallback);
    auto entry = reinterpret_cast<Entry>(dlsym(library, "VSTPluginMain"));
    effect = entry ? entry(hostCallback) : nullptr;
    if (!effect) return;
    // Set before effOpen so that callbacks made during open reach this instance's record.
    effect->user = this;
    dispatch(effOpen);
}

// closeInstance has already cleared effect, and closeFromAnotherThread sets closedElsewhere, so
// neither path sends effClose a second time. The library is unloaded only after the close.
PluginInstance::~PluginInstance() {
    if (effect && !closedElsewhere) effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
    if (library) dlclose(library);
}

// There is no null check: callers must have checked loaded(), and must not call this after
// closeInstance.
VstIntPtr PluginInstance::dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr) {
    return effect->dispatcher(effect, opcode, index, value, ptr, 0.0f);
}

// effect is cleared before the call, so loaded() is false from the moment the close begins.
VstIntPtr PluginInstance::closeInstance() {
    AEffect* closing = effect;
    effect = nullptr;
    return closing ? closing->dispatcher(closing, effClose, 0, 0, nullptr, 0.0f) : 0;
}

// The flag is set before effClose is sent, so the destructor skips its own close even if this call
// is still running when the instance is destroyed.
VstIntPtr PluginInstance::closeFromAnotherThread() {
    closedElsewhere = true;
    return effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
}

TestDisplay::TestDisplay(const char* name) : dpy(nullptr) {
    // With no name and no $DISPLAY, dpy stays null and get() returns null. The fixture skips on
    // that.
    if (!name && !std::getenv("DISPLAY")) return;
    // The server resets when its last client leaves (as after the previous
    // test); connections are refused for a moment then.
    pumpUntil([&] { return (dpy = XOpenDisplay(name)) != nullptr; }, [] {}, 3000);
}

TestDisplay::~TestDisplay() {
    if (dpy) XCloseDisplay(dpy);
}

// XWindowEvent blocks until an event for w matches the mask, so w must select StructureNotifyMask.
// Every creator here sets it. Other structure events, such as ConfigureNotify, are read and
// dropped until MapNotify arrives.
Window TestDisplay::mapAndWait(Window w) {
    XMapRaised(dpy, w);
    XEvent e;
    do {
        XWindowEvent(dpy, w, StructureNotifyMask, &e);
    } while (e.type != MapNotify);
    return w;
}

Window TestDisplay::makeHostWindow(int x, int y, int width, int height) {
    XSetWindowAttributes a{};
    a.override_redirect = True;   // placed where asked, window manager or not
    a.background_pixel = WhitePixel(dpy, DefaultScreen(dpy));
    a.event_mask = StructureNotifyMask;
    return mapAndWait(XCreateWindow(dpy, DefaultRootWindow(dpy), x, y, static_cast<unsigned>(width),
                                    static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                                    CWOverrideRedirect | CWBackPixel | CWEventMask, &a));
}

// Both a colormap and a border pixel are given because a window whose visual differs from its
// parent's otherwise fails with BadMatch.
Window TestDisplay::makeHostWindowOfVisual(int depth, int visualClass, int x, int y, int width, int height) {
    XVisualInfo info{};
    if (!XMatchVisualInfo(dpy, DefaultScreen(dpy), depth, visualClass, &info)) return 0;
    XSetWindowAttributes a{};
    a.override_redirect = True;
    a.colormap = XCreateColormap(dpy, DefaultRootWindow(dpy), info.visual, AllocNone);
    a.border_pixel = 0;
    a.background_pixel = 0xffffffff;
    a.event_mask = StructureNotifyMask;
    return mapAndWait(XCreateWindow(dpy, DefaultRootWindow(dpy), x, y, static_cast<unsigned>(width),
                                    static_cast<unsigned>(height), 0, depth, InputOutput, info.visual,
                                    CWOverrideRedirect | CWColormap | CWBorderPixel | CWBackPixel | CWEventMask, &a));
}

// An InputOnly window takes depth 0 and no background or border, as X requires.
Window TestDisplay::makeInputOnlyWindow(int x, int y, int width, int height) {
    XSetWindowAttributes a{};
    a.override_redirect = True;
    a.event_mask = StructureNotifyMask;
    return mapAndWait(XCreateWindow(dpy, DefaultRootWindow(dpy), x, y, static_cast<unsigned>(width),
                                    static_cast<unsigned>(height), 0, 0, InputOnly, CopyFromParent,
                                    CWOverrideRedirect | CWEventMask, &a));
}

void TestDisplay::destroyWindow(Window w) {
    XDestroyWindow(dpy, w);
    XSync(dpy, False);
}

// The XSync makes the child exist and be mapped on the server before its id is used.
Window TestDisplay::makeChildWindow(Window parent, int x, int y, int width, int height) {
    const Window w = XCreateSimpleWindow(dpy, parent, x, y, static_cast<unsigned>(width),
                                         static_cast<unsigned>(height), 0, 0, WhitePixel(dpy, DefaultScreen(dpy)));
    XMapWindow(dpy, w);
    XSync(dpy, False);
    return w;
}

void TestDisplay::unmapWindow(Window w) {
    XUnmapWindow(dpy, w);
    XSync(dpy, False);
}

void TestDisplay::mapWindow(Window w) {
    XMapWindow(dpy, w);
    XSync(dpy, False);
}

// XQueryTree fails for a window that no longer exists; the result is then empty, and callers read
// that as "no editor window".
std::vector<Window> TestDisplay::children(Window w) {
    XSync(dpy, False);
    Window root, parent, *list = nullptr;
    unsigned int count = 0;
    std::vector<Window> result;
    if (XQueryTree(dpy, w, &root, &parent, &list, &count)) result.assign(list, list + count);
    if (list) XFree(list);
    return result;
}

bool TestDisplay::viewable(Window w) {
    XWindowAttributes a;
    return XGetWindowAttributes(dpy, w, &a) && a.map_state == IsViewable;
}

void TestDisplay::toRoot(Window w, int x, int y, int& rootX, int& rootY) {
    Window child;
    XTranslateCoordinates(dpy, w, DefaultRootWindow(dpy), x, y, &rootX, &rootY, &child);
}

// Values come back row by row, width × height of them: a 100×100 region gives 10000. A failed
// XGetImage, such as for a region outside the window, gives an empty vector.
std::vector<unsigned long> TestDisplay::pixels(Window w, int x, int y, int width, int height) {
    XSync(dpy, False);
    std::vector<unsigned long> result;
    XImage* image = XGetImage(dpy, w, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes,
                              ZPixmap);
    if (!image) return result;
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i) result.push_back(XGetPixel(image, i, j));
    XDestroyImage(image);
    return result;
}

// Colormap channels are 16-bit, and each one's high byte is packed. Red 0xffff, green 0x8000 and
// blue 0 give 0xff8000. A failed attribute query also returns 0, which cannot be told from black.
unsigned long TestDisplay::shownColour(Window w, unsigned long pixel) {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(dpy, w, &a)) return 0;
    XColor colour{};
    colour.pixel = pixel;
    XQueryColors(dpy, a.colormap, &colour, 1);
    return (static_cast<unsigned long>(colour.red >> 8) << 16) | (static_cast<unsigned long>(colour.green >> 8) << 8) |
           (colour.blue >> 8);
}

// Only direct children of the root that are also viewable count, so an unmapped menu window with
// the same name is not found.
std::vector<Window> TestDisplay::windowsNamed(const char* name) {
    std::vector<Window> found;
    for (Window w : children(DefaultRootWindow(dpy))) {
        char* windowName = nullptr;
        if (XFetchName(dpy, w, &windowName) && windowName) {
            if (std::strcmp(windowName, name) == 0 && viewable(w)) found.push_back(w);
            XFree(windowName);
        }
    }
    return found;
}

// x and y are relative to the parent. For windows directly under the root, such as the menus,
// these are root coordinates, ready for movePointer.
void TestDisplay::geometry(Window w, int& x, int& y, int& width, int& height) {
    XWindowAttributes a{};
    XGetWindowAttributes(dpy, w, &a);
    x = a.x;
    y = a.y;
    width = a.width;
    height = a.height;
}

void TestDisplay::movePointer(int rootX, int rootY) {
    // XTest moves the pointer within the screen it is on: to reach this
    // connection's default screen it is warped there first.
    Window root, child;
    int x, y, windowX, windowY;
    unsigned int mask;
    // XQueryPointer returns False when the pointer is on another screen of the display. Only then
    // is it warped, after which the fake motion (screen -1, the current one) lands here.
    if (!XQueryPointer(dpy, DefaultRootWindow(dpy), &root, &child, &x, &y, &windowX, &windowY, &mask))
        XWarpPointer(dpy, None, DefaultRootWindow(dpy), 0, 0, 0, 0, rootX, rootY);
    XTestFakeMotionEvent(dpy, -1, rootX, rootY, CurrentTime);
    sync();
}

// The sync makes the server handle the press or release before the caller's next step.
void TestDisplay::button(unsigned int b, bool press) {
    XTestFakeButtonEvent(dpy, b, press ? True : False, CurrentTime);
    sync();
}

// A press followed by a release, so no key is left held down for the next test.
void TestDisplay::key(unsigned long keysym) {
    const KeyCode code = XKeysymToKeycode(dpy, keysym);
    XTestFakeKeyEvent(dpy, code, True, CurrentTime);
    XTestFakeKeyEvent(dpy, code, False, CurrentTime);
    sync();
}

void TestDisplay::sync() { XSync(dpy, False); }

// Made once per connection and never mapped. This is what lets the grab probes below fail without
// ever taking a device.
Window TestDisplay::unmappedWindow() {
    if (!unmapped) {
        XSetWindowAttributes a{};
        unmapped = XCreateWindow(dpy, DefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, InputOnly, CopyFromParent, 0, &a);
    }
    return unmapped;
}

// Only AlreadyGrabbed counts: any other refusal, or an unexpected success, reads as "not held
// elsewhere".
bool TestDisplay::pointerGrabbedElsewhere() {
    return XGrabPointer(dpy, unmappedWindow(), False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None,
                        CurrentTime) == AlreadyGrabbed;
}

bool TestDisplay::keyboardGrabbedElsewhere() {
    return XGrabKeyboard(dpy, unmappedWindow(), False, GrabModeAsync, GrabModeAsync, CurrentTime) == AlreadyGrabbed;
}

// Grabbing on the root window makes every other client's grab, a menu's included, fail with
// AlreadyGrabbed until ungrab().
int TestDisplay::grabPointer() {
    return XGrabPointer(dpy, DefaultRootWindow(dpy), False, ButtonPressMask | ButtonReleaseMask, GrabModeAsync,
                        GrabModeAsync, None, None, CurrentTime);
}

int TestDisplay::grabKeyboard() {
    return XGrabKeyboard(dpy, DefaultRootWindow(dpy), False, GrabModeAsync, GrabModeAsync, CurrentTime);
}

// Both devices are released even if only one was grabbed; ungrabbing a device this client does not
// hold has no effect.
void TestDisplay::ungrab() {
    XUngrabPointer(dpy, CurrentTime);
    XUngrabKeyboard(dpy, CurrentTime);
    XSync(dpy, False);
}

// step runs before each check, so even a zero timeout idles once. The deadline is tested after
// done, so a condition that turns true on the last pass still succeeds. With the default 3000 ms,
// that is at most about 600 rounds of 5 ms sleeps plus the steps' own time.
bool pumpUntil(const std::function<bool()>& done, const std::function<void()>& step, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        step();
        if (done()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// One pixel at (5, 5) is read, clear of the controls, and compared with the panel's background.
bool drawsThePanel(TestDisplay& d, PluginInstance& plugin, Window editor) {
    const std::vector<unsigned long> background{testeditor::kBackground};
    return pumpUntil([&] { return d.pixels(editor, 5, 5, 1, 1) == background; },
                     [&] { plugin.dispatch(effEditIdle); });
}

int childFails(const char* why) {
    std::fprintf(stderr, "%s\n", why);
    return 1;
}

void idleFor(PluginInstance& plugin, int ms) {
    pumpUntil([] { return false; }, [&] { plugin.dispatch(effEditIdle); }, ms);
}

// Exactly one child counts, so two windows in the host read as "not yet". The check is repeated
// after the wait so a timeout returns 0.
Window waitForEditorWindow(TestDisplay& d, PluginInstance& plugin, Window host) {
    Window editor = 0;
    pumpUntil(
        [&] {
            const std::vector<Window> kids = d.children(host);
            editor = kids.size() == 1 ? kids[0] : 0;
            return editor && d.viewable(editor);
        },
        [&] { plugin.dispatch(effEditIdle); });
    return editor && d.viewable(editor) ? editor : 0;
}

Window openEditor(TestDisplay& d, PluginInstance& plugin, Window& host, int x, int y) {
    host = d.makeHostWindow(x, y, kHostWindowWidth, kHostWindowHeight);
    // The host window is made and returned in host even when the open fails, so the caller still
    // has it to destroy.
    if (plugin.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(host)) != 1) return 0;
    return waitForEditorWindow(d, plugin, host);
}

// The MenuUser thread starts before the click and waits for the menu itself. The pump stops after
// 10 s at most, but the MenuUser destructor joins at return, so this does not return until the
// script ends.
void clickAndAnswerMenu(TestDisplay& d, PluginInstance& plugin, Window editor, int x, int y,
                        const std::function<void(TestDisplay&)>& script, const char* display) {
    MenuUser user(script, display);
    int rootX = 0, rootY = 0;
    d.toRoot(editor, x, y, rootX, rootY);
    d.movePointer(rootX, rootY);
    d.button(1, true);
    d.button(1, false);
    pumpUntil([&] { return user.finished.load(); }, [&] { plugin.dispatch(effEditIdle); }, 10000);
}

// The step does nothing because the editor's thread is meant to be inside the menu. On timeout,
// menus holds whatever was seen last.
bool waitForMenus(TestDisplay& d, size_t count, std::vector<Window>& menus) {
    return pumpUntil(
        [&] {
            return (menus = d.windowsNamed("tarvon-menu")).size() >= count && d.pointerGrabbedElsewhere() &&
                   d.keyboardGrabbedElsewhere();
        },
        [] {}, 3000);
}

// The lock file is named from $DISPLAY with '/' and ':' turned into '_', so ":1" gives
// "/tmp/tarvon-xtest-_1.lock". flock blocks until the process holding it lets go. If open fails,
// no lock is taken. O_CLOEXEC keeps exec'd children from holding the lock on.
PointerLock::PointerLock() {
    const char* display = std::getenv("DISPLAY");
    std::string path = "/tmp/tarvon-xtest-";
    for (const char* p = display ? display : ""; *p; ++p) path += (*p == '/' || *p == ':') ? '_' : *p;
    path += ".lock";
    fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd >= 0) flock(fd, LOCK_EX);
}

// Unlocking before closing lets the next waiting process proceed at once.
PointerLock::~PointerLock() {
    if (fd >= 0) {
        flock(fd, LOCK_UN);
        close(fd);
    }
}

}  // namespace x11test

// fontconfig keeps its patterns and configuration behind offset-encoded
// pointers that the leak checker cannot follow; what it reports there at
// exit is still in use by the library (see fontconfig-leaks.supp for the
// host processes these tests start).
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
