// Files that really cannot be written, even when the tests run as root:
// permission bits plus, for root, the calling thread's file-system identity
// lowered to "nobody", which drops root's right to ignore those bits.
#pragma once

#include <fcntl.h>
#include <sys/fsuid.h>
#include <unistd.h>

#include <filesystem>

namespace testing_support {

// For the lifetime of the object, file access of this thread is checked as
// for an ordinary user. Folders on the way must be open to others.
class Unprivileged {
public:
    Unprivileged() {
        if (::geteuid() != 0) return;
        ::setfsuid(kNobody);
        lowered_ = ::setfsuid(static_cast<uid_t>(-1)) == kNobody;  // -1 only reads it back
    }
    ~Unprivileged() {
        if (lowered_) ::setfsuid(0);
    }
    Unprivileged(const Unprivileged&) = delete;
    Unprivileged& operator=(const Unprivileged&) = delete;

    // Whether `file` can be opened for writing, or a file made in `folder`.
    static bool CanWrite(const std::filesystem::path& file) {
        int fd = ::open(file.c_str(), O_WRONLY);
        if (fd >= 0) ::close(fd);
        return fd >= 0;
    }
    static bool CanCreateIn(const std::filesystem::path& folder) {
        std::filesystem::path probe = folder / ".write-probe";
        int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd < 0) return false;
        ::close(fd);
        ::unlink(probe.c_str());
        return true;
    }

private:
    static constexpr uid_t kNobody = 65534;
    bool lowered_ = false;
};

}  // namespace testing_support
