// Draws the default skin into the data folder and the plug-ins' built-in
// pictures into a C++ source (see SkinFiles.h and BundleArt.h).
//   tarvon-skingen <data folder> [--bundle-source <file.cpp>] [--preview <file.png>]
#include <cstdio>
#include <cstring>
#include <string>

#include "BundleArt.h"
#include "PanelLayout.h"
#include "SkinFiles.h"

// fontconfig keeps its caches behind pointers the leak checker cannot
// follow; what it reports there at exit is the library's, not ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

int main(int argc, char** argv) {
    if (argc < 2 || argc % 2 != 0) {
        std::fprintf(stderr, "usage: %s <data folder> [--bundle-source <file.cpp>] [--preview <file.png>]\n", argv[0]);
        return 2;
    }
    std::string folder = argv[1];
    if (folder.empty() || folder.back() != '/') folder += '/';
    std::string bundleSource, preview;
    for (int i = 2; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--bundle-source") == 0)
            bundleSource = argv[i + 1];
        else if (std::strcmp(argv[i], "--preview") == 0)
            preview = argv[i + 1];
        else {
            std::fprintf(stderr, "unknown option %s\n", argv[i]);
            return 2;
        }
    }
    const skingen::PanelLayout layout = skingen::buildPanelLayout();
    bool ok = skingen::writeSkin(folder, layout) && skingen::writeGuiIni(folder);
    if (ok && !bundleSource.empty() && !skingen::writeBundleSource(bundleSource)) {
        std::fprintf(stderr, "cannot write %s\n", bundleSource.c_str());
        ok = false;
    }
    if (ok && !preview.empty()) ok = skingen::writePreview(folder, preview);
    return ok ? 0 : 1;
}
