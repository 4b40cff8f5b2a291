#pragma once
// A folder tree that links instead of nesting: the top folder and each
// level below hold `links` symbolic links to the next level and nothing
// else. There is no loop and no file, yet a walk that follows every link
// meets links^levels folders.
#include <filesystem>
#include <string>

namespace testsupport {

inline void makeLinkFan(const std::filesystem::path& top, int levels, int links) {
    namespace fs = std::filesystem;
    const fs::path store = top.parent_path() / (top.filename().string() + ".levels");
    fs::create_directories(top);
    for (int level = 0; level <= levels; ++level) {
        const fs::path here = level == 0 ? top : store / std::to_string(level);
        fs::create_directories(here);
        if (level == levels) continue;
        for (int l = 0; l < links; ++l)
            fs::create_directory_symlink(store / std::to_string(level + 1), here / ("link" + std::to_string(l)));
    }
}

}  // namespace testsupport
