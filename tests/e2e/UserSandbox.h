#pragma once
// A place where tarvon-host runs as a user without privileges, for tests
// about file permissions: root may read and write any file, so when the
// tests run as root (as CI does) the host is started through setpriv with
// the uid and gid of "nobody"; as anyone else it runs as that user. The
// folder, a copy of the host and of the plug-in and the data folder belong
// to that user, wherever the build itself lies.
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "E2eSupport.h"
#include "support/FileText.h"

namespace e2e {

class UserSandbox {
public:
    explicit UserSandbox(const char* pluginFile) : plugin_(pluginFile) {
        if (::geteuid() == 0) {
            const struct passwd* nobody = ::getpwnam("nobody");
            uid_ = nobody ? nobody->pw_uid : 65534;
            gid_ = nobody ? nobody->pw_gid : 65534;
            runner_ = "setpriv --reuid=" + std::to_string(uid_) + " --regid=" + std::to_string(gid_) +
                      " --clear-groups ";
        } else {
            uid_ = ::geteuid();
            gid_ = ::getegid();
        }
        char pattern[] = "/tmp/tarvon-user-XXXXXX";   // not below a folder only root may enter
        if (::mkdtemp(pattern) == nullptr) return;
        root_ = pattern;
        own(root_, 0755);
        namespace fs = std::filesystem;
        fs::copy_file(TARVON_HOST_BIN, root_ / "tarvon-host");
        fs::copy_file(pluginPath(pluginFile), root_ / pluginFile);
        own(root_ / "tarvon-host", 0755);
        own(root_ / pluginFile, 0755);
        fs::create_directory(data());
        own(data(), 0755);
    }
    ~UserSandbox() {
        std::error_code ec;
        if (!root_.empty()) std::filesystem::remove_all(root_, ec);
    }
    UserSandbox(const UserSandbox&) = delete;
    UserSandbox& operator=(const UserSandbox&) = delete;

    bool ready() const { return !root_.empty(); }
    std::filesystem::path data() const { return root_ / "data"; }

    // Gives the path to the user, with the mode.
    void own(const std::filesystem::path& path, mode_t mode) const {
        if (::geteuid() == 0) ::lchown(path.c_str(), uid_, gid_);
        if (!std::filesystem::is_symlink(path)) ::chmod(path.c_str(), mode);
    }
    // Writes a file of the user's (folders on the way are the user's too).
    void write(const std::filesystem::path& path, const std::string& text, mode_t mode) const {
        std::filesystem::create_directories(path.parent_path());
        for (auto p = path.parent_path(); p != root_ && p.has_parent_path(); p = p.parent_path()) own(p, 0755);
        testsupport::writeText(path, text);
        own(path, mode);
    }

    // Opens and closes an instance of the plug-in as the user ("info").
    HostRun openAndClose() const {
        return runWithDataFolder(data().string(), runner_ + "'" + (root_ / "tarvon-host").string() + "' info '" +
                                                      (root_ / plugin_).string() + "'");
    }

private:
    std::string plugin_;
    std::filesystem::path root_;
    uid_t uid_ = 0;
    gid_t gid_ = 0;
    std::string runner_;
};

}  // namespace e2e
