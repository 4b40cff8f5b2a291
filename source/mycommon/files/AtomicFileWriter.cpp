#include "mycommon/files/AtomicFileWriter.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

namespace {

std::atomic<unsigned> g_temporary_counter{0};

std::string folder_of(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string name_of(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a chain of symbolic links ends at (a relative link is taken from
// the link's own folder); the path itself when it is no link.
std::string resolve_links(std::string path) {
    for (int hop = 0; hop < 40; ++hop) {
        char link[4096];
        const ssize_t n = ::readlink(path.c_str(), link, sizeof link - 1);
        if (n <= 0) break;
        link[n] = '\0';
        path = link[0] == '/' ? std::string(link) : folder_of(path) + "/" + link;
    }
    return path;
}

// A new file may be made; a file that is there is replaced only when it is
// a regular file that somebody may write and that we may read and write. A
// file its owner made read-only, or one we cannot read (its content may be
// all the user has), is left alone.
bool replaceable(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return errno == ENOENT;
    return S_ISREG(st.st_mode) && (st.st_mode & 0222) != 0 && ::access(path.c_str(), R_OK | W_OK) == 0;
}

// The process id in a temporary's name "<target>.<pid>.<n>.tmp"; 0 when the
// name is not one of ours for this target.
long temporary_owner(const char* name, const std::string& target) {
    const size_t length = std::char_traits<char>::length(name);
    if (length <= target.size() + 5 || target.compare(0, target.size(), name, target.size()) != 0 ||
        name[target.size()] != '.' || std::string(name + length - 4) != ".tmp")
        return 0;
    const char* p = name + target.size() + 1;
    char* end = nullptr;
    const long pid = std::strtol(p, &end, 10);
    if (end == p || *end != '.' || pid <= 0) return 0;
    p = end + 1;
    std::strtol(p, &end, 10);
    return end != p && end == name + length - 4 ? pid : 0;
}

// A writer killed in mid-write leaves its temporary behind; the next write
// to the same target removes those whose process is gone.
void remove_stale_temporaries(const std::string& target) {
    const std::string folder = folder_of(target);
    const std::string name = name_of(target);
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    while (const struct dirent* e = ::readdir(dir)) {
        const long pid = temporary_owner(e->d_name, name);
        if (pid == 0 || pid == static_cast<long>(::getpid())) continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;   // still running
        ::unlink((folder + "/" + e->d_name).c_str());
    }
    ::closedir(dir);
}

void sync_folder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(const char* path) : target_(path ? path : ""), stream_(nullptr) {
    if (target_.empty() || target_.back() == '/') return;
    target_ = resolve_links(target_);
    if (!replaceable(target_)) return;
    remove_stale_temporaries(target_);
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary_ = target_ + "." + std::to_string(::getpid()) + "." +
                     std::to_string(g_temporary_counter.fetch_add(1)) + ".tmp";
        fd = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        temporary_.clear();
        return;
    }
    // Replacing a file keeps its permissions; a new one gets 0666 less the umask.
    struct stat existing;
    if (::stat(target_.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
        ::fchmod(fd, existing.st_mode & 07777);
    }
    stream_ = ::fdopen(fd, "w");
    if (stream_ == nullptr) {
        ::close(fd);
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}

AtomicFileWriter::~AtomicFileWriter() { abandon(); }

void AtomicFileWriter::abandon() {
    if (stream_ != nullptr) {
        std::fclose(stream_);
        stream_ = nullptr;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}

bool AtomicFileWriter::commit() {
    if (stream_ == nullptr) return false;
    bool ok = std::fflush(stream_) == 0 && !std::ferror(stream_);
    ok = ok && ::fsync(::fileno(stream_)) == 0;
    const bool closed = std::fclose(stream_) == 0;
    stream_ = nullptr;
    ok = ok && closed && ::rename(temporary_.c_str(), target_.c_str()) == 0;
    if (!ok) {
        abandon();
        return false;
    }
    temporary_.clear();
    sync_folder(folder_of(target_));
    return true;
}
