#include "filesave/kept_attributes.h"

#if !defined(_WIN32)

#include <unistd.h>

#include <algorithm>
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

// The names in a list of attributes, as listxattr gives it.
std::vector<std::string> NamesIn(const std::vector<char>& list)
{
    std::vector<std::string> names;
    for (std::size_t at = 0; at < list.size();) {
        names.emplace_back(list.data() + at);
        at += names.back().size() + 1;
    }
    return names;
}

// Exactly the old file's attributes: the new file may have taken others from its folder, such
// as a default access control list that would open it to more people than the old one was.
bool KeepExtendedAttributes(int oldFd, int newFd)
{
    // An O_PATH descriptor has no f*xattr calls, but its /proc name does.
    const std::string oldPath = "/proc/self/fd/" + std::to_string(oldFd);
    std::vector<char> oldList(1024);
    if (!ReadGrowing(oldList,
            [&](char* data, std::size_t size) { return ::listxattr(oldPath.c_str(), data, size); })) {
        if (errno != ENOTSUP) {
            return false;
        }
        oldList.clear(); // a file system without attributes has none to lose
    }
    const std::vector<std::string> oldNames = NamesIn(oldList);
    std::vector<char> newList(1024);
    if (!ReadGrowing(
            newList, [&](char* data, std::size_t size) { return ::flistxattr(newFd, data, size); })) {
        return errno == ENOTSUP;
    }
    for (const std::string& name : NamesIn(newList)) {
        if (std::find(oldNames.begin(), oldNames.end(), name) == oldNames.end()
            && ::fremovexattr(newFd, name.c_str()) != 0) {
            return false;
        }
    }
    std::vector<char> value(256);
    for (const std::string& name : oldNames) {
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
#ifdef __linux__
    if (!KeepExtendedAttributes(oldFd, newFd)) {
        return false;
    }
#endif
    // Last: it also sets the access control list's mask to the old mode's group bits.
    return ::fchmod(newFd, old.st_mode & 07777) == 0;
}

} // namespace halvane

#endif
