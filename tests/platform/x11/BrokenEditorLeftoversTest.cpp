// An editor whose connection broke leaves nothing of itself behind once it
// has closed: the host can unload the plug-in file (dlclose takes its
// mappings away, and the host's own broken connection afterwards still
// reaches the host's handler alone), and breaks met on one host thread and
// closed on another, many of them, leave no open descriptor behind, nor the
// memory of their connections. Each case runs in a child process on an X
// server of its own, so that an exit or a crash fails it.
#include <gtest/gtest.h>

#include <dirent.h>
#include <limits.h>
#include <malloc.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "EmbeddingHost.h"
#include "HostXHandlers.h"
#include "PrivateXServer.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TARVON_SANITIZER_HEAP 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TARVON_SANITIZER_HEAP 1
#endif
#ifdef TARVON_SANITIZER_HEAP
// The sanitizers' runtime has it; GCC ships no header that declares it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

using namespace x11test;

// Whether the file at `path` is mapped into this process.
bool mapped(const char* path) {
    char real[PATH_MAX];
    if (!realpath(path, real)) return false;
    const std::string suffix = std::string(" ") + real;
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.size() >= suffix.size() && line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0)
            return true;
    return false;
}

// The descriptors this process has open.
int openDescriptors() {
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return -1;
    int count = 0;
    while (readdir(dir)) ++count;   // "." and ".." and the listing's own: the same every time
    closedir(dir);
    return count;
}

// The bytes of the heap in use (the sanitizers' heap when one replaces malloc).
size_t heapInUse() {
#ifdef TARVON_SANITIZER_HEAP
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

struct Host {
    explicit Host(const std::string& name) : connection(name.c_str()), killer(name.c_str()) {
        setenv("DISPLAY", name.c_str(), 1);   // the editors' own connections go to the same server
        setHostDisplay(connection.get());
    }
    bool ready() const { return connection.get() && killer.get(); }
    // Kills the client of the editor's window `editor`: its connection breaks.
    void kill(Window editor) {
        XKillClient(killer.get(), editor);
        killer.sync();
    }
    // The host's own connection breaks: its handler alone hears of it, once.
    int breakOwnConnection(Window ownWindow) {
        breakHostConnection(connection.get(), killer.get(), ownWindow);
        if (hostIOErrorCalls.foreign > 0 || trapIOErrorCalls.foreign > 0)
            return childFails("an editor's broken connection reached a handler of the host's");
        if (hostIOErrorCalls.own != 1) return childFails("the host's broken connection did not reach its handler once");
        return 0;
    }

    TestDisplay connection;
    TestDisplay killer;   // another client, which kills what it is told to
};

int runUnloadedAfterABreak(const std::string& display) {
    alarm(60);
    XSetIOErrorHandler(&hostIOErrorHandler);   // as a host does at start
    Host host(display);
    if (!host.ready()) return childFails("no display");
    Window window = 0;
    {
        PluginInstance plugin;
        if (!plugin.loaded()) return childFails("the test plug-in did not load");
        if (!mapped(TARVON_TEST_EDITOR_PLUGIN)) return childFails("the loaded plug-in file is not to be found mapped");
        const Window editor = openEditor(host.connection, plugin, window);
        if (!editor) return childFails("the editor did not open");
        host.kill(editor);
        idleFor(plugin, 50);   // meets the break, and closes the editor
        plugin.dispatch(effEditClose);
    }
    if (mapped(TARVON_TEST_EDITOR_PLUGIN))
        return childFails("the plug-in file stays mapped after the host unloaded it");
    return host.breakOwnConnection(window);
}

TEST(BrokenEditorLeftovers, TheFileUnloadsAfterItsEditorBrokeAndClosed) {
    expectChildPassesOnPrivateServer(
        {"640x480x24"}, [](const PrivateXServer& server) { return runUnloadedAfterABreak(server.name()); });
}

// Every round opens the editor on this thread and kills its client; a key
// the host passes on meets the break (the test editor pumps its window on
// a key and leaves the break for the next idle or the close), on this
// thread or on another one, and the other of the two closes the editor.
constexpr int kWarmUpRounds = 4;   // the libraries' caches fill
constexpr int kBreaks = 200;
// What the heap may grow by in a round, on average: a few hundred bytes
// come and stay (the libraries' bookkeeping), where a connection left
// behind keeps tens of kilobytes.
constexpr size_t kHeapGrowthPerRound = 8 * 1024;

int runManyBreaks(const std::string& display) {
    alarm(300);
    XSetIOErrorHandler(&hostIOErrorHandler);
    Host host(display);
    if (!host.ready()) return childFails("no display");
    PluginInstance plugin;
    if (!plugin.loaded()) return childFails("the test plug-in did not load");
    int before = 0;
    size_t heapBefore = 0;
    for (int round = 0; round < kWarmUpRounds + kBreaks; ++round) {
        if (round == kWarmUpRounds) {
            before = openDescriptors();
            heapBefore = heapInUse();
        }
        Window window = 0;
        const Window editor = openEditor(host.connection, plugin, window);
        if (!editor) return childFails("the editor did not open");
        host.kill(editor);
        auto meet = [&] { plugin.dispatch(effEditKeyDown, 'a'); };
        auto close = [&] { plugin.dispatch(effEditClose); };
        if (round % 2 == 0) {
            meet();
            std::thread(close).join();
        } else {
            std::thread(meet).join();
            close();
        }
        host.connection.destroyWindow(window);
    }
    const int after = openDescriptors();
    if (after != before) {
        std::fprintf(stderr, "%d descriptors were open before %d broken editors closed, %d after\n", before, kBreaks,
                     after);
        return 1;
    }
    const size_t heapAfter = heapInUse();
    if (heapAfter > heapBefore + kBreaks * kHeapGrowthPerRound) {
        std::fprintf(stderr, "the heap grew by %zu bytes over %d broken editors closed\n", heapAfter - heapBefore,
                     kBreaks);
        return 1;
    }
    Window window = 0;
    const Window editor = openEditor(host.connection, plugin, window);
    if (!editor || !drawsThePanel(host.connection, plugin, editor))
        return childFails("the editor opened again draws no panel");
    plugin.dispatch(effEditClose);
    return host.breakOwnConnection(window);
}

TEST(BrokenEditorLeftovers, ManyBreaksClosedOnTheOtherThreadLeaveNoDescriptorNorMemoryBehind) {
    expectChildPassesOnPrivateServer({"640x480x24"},
                                     [](const PrivateXServer& server) { return runManyBreaks(server.name()); });
}

}  // namespace
