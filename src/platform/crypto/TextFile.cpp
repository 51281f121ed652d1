// Text file reading and atomic replacement.
#include "platform/crypto/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/core/Log.h"

namespace crypto {
namespace {

// Reads whole files into memory and replaces whole files by way of a temporary sibling. Both
// writers go through Replace, which creates the folder, writes and syncs the temporary file and
// renames it over the target, while its failures pass through Fail to be reported as false.
// Reading drops a leading byte-order mark and writing adds one only on request.
constexpr std::string_view kBom = "\xEF\xBB\xBF";

bool Fail(const std::filesystem::path& file, std::string_view what) {
    core::ErrorChannel::Report(core::Str("write ", file.string(), ": ", what));
    return false;
}

// A write may take fewer bytes than offered, so the part taken is cut off and the rest offered
// again: 10 bytes with 4 taken leave 6. An interrupted call is simply repeated.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool Replace(const std::filesystem::path& file, std::string_view prefix, std::string_view bytes) {
    std::error_code ec;
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) return Fail(file, ec.message());
    }
    // The temporary file must lie in the target's folder, because rename cannot cross file
    // systems.
    std::string temp = file.string() + ".XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return Fail(file, std::strerror(errno));
    bool ok = WriteAll(fd, prefix) && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // The close below can change errno, so the value left by a failed write or sync is kept for
    // the message.
    int savedErrno = errno;
    // The close stands first in the condition so that the descriptor is closed even after a failed
    // write.
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        ::unlink(temp.c_str());
        return Fail(file, std::strerror(savedErrno));
    }
    // mkstemp makes the file private; a text file gets the usual permissions.
    ::chmod(temp.c_str(), 0644);
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        savedErrno = errno;
        ::unlink(temp.c_str());
        return Fail(file, std::strerror(savedErrno));
    }
    return true;
}

}  // namespace

std::optional<std::string> ReadTextFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) return std::nullopt;
    std::string text = buffer.str();
    if (text.starts_with(kBom)) text.erase(0, kBom.size());
    return text;
}

bool WriteTextFile(const std::filesystem::path& file, std::string_view text, bool withByteOrderMark) {
    return Replace(file, withByteOrderMark ? kBom : std::string_view{}, text);
}

bool WriteBinaryFile(const std::filesystem::path& file, std::string_view bytes) {
    return Replace(file, {}, bytes);
}

}  // namespace crypto
