#include "filesave/kept_attributes.h"

#if !defined(_WIN32)

#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

#ifdef __linux__
#include <sys/xattr.h>
#endif

namespace halvane {
namespace {

#ifdef __linux__
// The bytes of an attribute list or value, read into a buffer that grows as needed.
template <typename Read> bool ReadGrowing(std::vector<char>& buffer, Read read)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        const ssize_t size = read(buffer.data(), buffer.size());
        if (size >= 0) {
            buffer.resize(static_cast<std::size_t>(size));
            return true;
        }
        if (errno != ERANGE) {
            return false;
        }
        const ssize_t needed = read(nullptr, 0);
        if (needed < 0) {
            return false;
        }
        buffer.resize(static_cast<std::size_t>(needed) + 64);
    }
    return false;
}

bool KeepExtendedAttributes(int oldFd, int newFd)
{
    // An O_PATH descriptor has no f*xattr calls, but its /proc name does.
    const std::string oldPath = "/proc/self/fd/" + std::to_string(oldFd);
    std::vector<char> names(1024);
    if (!ReadGrowing(
            names, [&](char* data, std::size_t size) { return ::listxattr(oldPath.c_str(), data, size); })) {
        return errno == ENOTSUP; // a file system without attributes has none to lose
    }
    std::vector<char> value(256);
    for (std::size_t at = 0; at < names.size();) {
        const std::string name(names.data() + at);
        at += name.size() + 1;
        if (!ReadGrowing(value, [&](char* data, std::size_t size) {
                return ::getxattr(oldPath.c_str(), name.c_str(), data, size);
            })) {
            if (errno == ENODATA) {
                continue; // removed meanwhile
            }
            return false;
        }
        if (::fsetxattr(newFd, name.c_str(), value.data(), value.size(), 0) != 0) {
            return false;
        }
    }
    return true;
}
#endif

} // namespace

bool KeepAttributes([[maybe_unused]] int oldFd, const struct stat& old, int newFd)
{
    struct stat created { };
    if (::fstat(newFd, &created) != 0) {
        return false;
    }
    // Owner and group first: changing them clears the set-id bits that the mode then restores.
    if ((created.st_uid != old.st_uid || created.st_gid != old.st_gid)
        && ::fchown(newFd, old.st_uid, old.st_gid) != 0) {
        return false;
    }
    if (::fchmod(newFd, old.st_mode & 07777) != 0) {
        return false;
    }
#ifdef __linux__
    return KeepExtendedAttributes(oldFd, newFd);
#else
    return true;
#endif
}

} // namespace halvane

#endif
