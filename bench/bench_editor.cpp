// The editor's cost on the host's user-interface thread, measured through a
// plug-in file's exported entry as a host sees it, in a window of the
// host's on the X server $DISPLAY names:
//   BM_EditorFirstPaint    effEditOpen, then idle calls until the panel
//                          shows in the window;
//   BM_EditorFullRepaint   the host clears the editor's window (the server
//                          asks for all of it again), then idle calls until
//                          the panel shows again;
//   BM_EditorQuietIdle     one idle call with nothing new to draw.
// The plug-in file is $TARVON_BENCH_PLUGIN (default: this build's
// Tarvon2.so), so one program measures the files of two builds alike
// (bench/compare_editor.sh); its data folder is $TARVON_DATA_DIR.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <string>

#include "platform/vst/VstAbi.h"

namespace {

VstIntPtr hostCallback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

// One plug-in instance and a host window to open its editor in.
class Bench {
public:
    Bench() {
        const char* path = std::getenv("TARVON_BENCH_PLUGIN");
        const std::string file = path ? path : TARVON_BINARY_DIR "/plugins/Tarvon2.so";
        library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        dpy = XOpenDisplay(nullptr);
        if (!library || !dpy) return;
        using Main = AEffect* (*)(audioMasterCallback);
        auto main = reinterpret_cast<Main>(dlsym(library, "VSTPluginMain"));
        effect = main ? main(&hostCallback) : nullptr;
        if (!effect) return;
        dispatch(effOpen);
        dispatch(effSetSampleRate, 0, 0, nullptr, 44100.0f);
        dispatch(effSetBlockSize, 0, 512);
        dispatch(effMainsChanged, 0, 1);
        ERect* rect = nullptr;
        dispatch(effEditGetRect, 0, 0, &rect);
        if (rect) {
            width = rect->right - rect->left;
            height = rect->bottom - rect->top;
        }
        host = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, static_cast<unsigned>(width),
                                   static_cast<unsigned>(height), 0, 0, 0);
        XMapWindow(dpy, host);
        XSync(dpy, False);
    }
    ~Bench() {
        if (effect) {
            closeEditor();
            dispatch(effMainsChanged, 0, 0);
            dispatch(effClose);
        }
        if (dpy) XCloseDisplay(dpy);
        if (library) dlclose(library);
    }
    Bench(const Bench&) = delete;
    Bench& operator=(const Bench&) = delete;

    bool ready() const { return effect && width > 0 && height > 0; }

    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0) {
        return effect->dispatcher(effect, opcode, index, value, ptr, opt);
    }

    bool openEditor() {
        if (dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(host)) != 1) return false;
        editor = onlyChild();
        return editor != 0;
    }
    void closeEditor() {
        if (!editor) return;
        dispatch(effEditClose);
        editor = 0;
    }

    // Idle calls until the middle of the editor's window shows `colour`;
    // false when it never does.
    bool idleUntilShows(unsigned long colour) {
        for (int i = 0; i < 2000; ++i) {
            dispatch(effEditIdle);
            if (middle() == colour) return true;
        }
        return false;
    }
    // The middle of the panel, as it shows in the window.
    unsigned long middle() {
        XImage* image = XGetImage(dpy, editor, width / 2, height / 2, 1, 1, AllPlanes, ZPixmap);
        if (!image) return 0;
        const unsigned long pixel = XGetPixel(image, 0, 0) & 0xffffff;
        XDestroyImage(image);
        return pixel;
    }
    // The host's window is cleared whole: the server asks the editor for it all.
    void clearEditorWindow() {
        XClearArea(dpy, editor, 0, 0, 0, 0, True);
        XSync(dpy, False);
    }

private:
    Window onlyChild() {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        Window child = 0;
        if (XQueryTree(dpy, host, &root, &parent, &children, &count) && count == 1) child = children[0];
        if (children) XFree(children);
        return child;
    }

    void* library = nullptr;
    Display* dpy = nullptr;
    AEffect* effect = nullptr;
    Window host = 0, editor = 0;
    int width = 0, height = 0;
};

// The panel's colour in the middle of the window, once drawn (the window's
// own background before is black).
unsigned long panelColour(Bench& bench) {
    if (!bench.openEditor()) return 0;
    for (int i = 0; i < 50; ++i) bench.dispatch(effEditIdle);
    const unsigned long colour = bench.middle();
    bench.closeEditor();
    return colour;
}

void BM_EditorFirstPaint(benchmark::State& state) {
    Bench bench;
    const unsigned long colour = bench.ready() ? panelColour(bench) : 0;
    if (colour == 0) return state.SkipWithError("no plug-in, display or panel");
    for (auto _ : state) {
        if (!bench.openEditor() || !bench.idleUntilShows(colour)) return state.SkipWithError("the panel never showed");
        state.PauseTiming();
        bench.closeEditor();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EditorFirstPaint)->Unit(benchmark::kMillisecond);

void BM_EditorFullRepaint(benchmark::State& state) {
    Bench bench;
    const unsigned long colour = bench.ready() ? panelColour(bench) : 0;
    if (colour == 0 || !bench.openEditor() || !bench.idleUntilShows(colour))
        return state.SkipWithError("no plug-in, display or panel");
    for (auto _ : state) {
        bench.clearEditorWindow();
        if (!bench.idleUntilShows(colour)) return state.SkipWithError("the panel never showed again");
    }
}
BENCHMARK(BM_EditorFullRepaint)->Unit(benchmark::kMillisecond);

void BM_EditorQuietIdle(benchmark::State& state) {
    Bench bench;
    const unsigned long colour = bench.ready() ? panelColour(bench) : 0;
    if (colour == 0 || !bench.openEditor() || !bench.idleUntilShows(colour))
        return state.SkipWithError("no plug-in, display or panel");
    for (int i = 0; i < 100; ++i) bench.dispatch(effEditIdle);   // what the open left to draw
    for (auto _ : state) bench.dispatch(effEditIdle);
}
BENCHMARK(BM_EditorQuietIdle)->Unit(benchmark::kMicrosecond);

}  // namespace
