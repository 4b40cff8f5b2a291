/*
 * Builds the data folder in a fixed order: the patch folder, Config.ini from default
 * TarvonSettings, each factory patch saved through RegistryTables, then StartupPatch.ini. The
 * first failure returns false through fail, so nothing after it is written.
 */
#include "DataFolder.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "FactoryPatches.h"
#include "RegistryTables.h"
#include "mycommon/files/AtomicFileWriter.h"
#include "tarvon2/config/ConfigFile.h"
#include "tarvon2/patch/TarvonPatch.h"

namespace {

bool write_text(const std::string& path, const std::string& text) {
    AtomicFileWriter out(path.c_str());
    if (out.file() == nullptr) return false;
    std::fputs(text.c_str(), out.file());
    // The text only counts as written when commit returns true.
    return out.commit();
}

bool fail(const char* what, const std::filesystem::path& path) {
    std::fprintf(stderr, "patchgen: cannot %s %s\n", what, path.c_str());
    return false;
}

}  // namespace

bool write_data_folder(const char* folder) {
    const std::filesystem::path data(folder);
    const std::filesystem::path patches = data / "Tarvon Patches";
    std::error_code error;
    std::filesystem::create_directories(patches, error);
    if (error) return fail("create", patches);

    if (!write_config_file((data / "Config.ini").c_str(), TarvonSettings())) return fail("write", data / "Config.ini");

    const RegistryTables tables;
    for (int i = 0; i < kNumFactoryPatches; ++i) {
        const std::filesystem::path path = patches / kFactoryPatches[i].path;
        // Each patch path carries its own bank sub-folder, so folders are created per patch; the
        // shared error_code is cleared by each successful call.
        std::filesystem::create_directories(path.parent_path(), error);
        if (error) return fail("create", path.parent_path());
        auto patch = std::make_unique<TarvonPatch>();
        if (!kFactoryPatches[i].build(*patch)) return fail("build", path);
        if (!patch->Save(tables, path.c_str())) return fail("write", path);
    }

    const std::filesystem::path startup = data / "StartupPatch.ini";
    // The file holds the path in double quotes, e.g. "Acid Lines/Squelch Line.tarv".
    if (!write_text(startup.string(), std::string("\"") + kStartupPatchPath + "\"")) return fail("write", startup);
    return true;
}
