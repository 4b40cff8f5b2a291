/*
 * Creates a uniquely named folder under TARVON_TEST_TMP, or under /tmp when that is unset or
 * empty, and deletes it with its contents on destruction.
 */
#pragma once
// A fresh temporary folder per test, removed afterwards.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace testsupport {

class TempDir {
public:
    TempDir() {
        const char* base = std::getenv("TARVON_TEST_TMP");
        std::string tmpl = std::string(base && *base ? base : "/tmp") + "/tarvon-test-XXXXXX";
        char* made = mkdtemp(tmpl.data());
        // If mkdtemp fails the path stays empty and the destructor removes nothing.
        path_ = made ? made : "";
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing.
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

}  // namespace testsupport
