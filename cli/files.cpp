// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/files.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kavelo::cli {

// Opens what write then fills and closes; commit last renames it over the target, so a regular
// file keeps its old contents until then. Returns 0 or the errno of the failed open.
int WholeFile::begin(std::string name) {
    targetName = std::move(name);
    struct stat there {};
    const bool exists = ::stat(targetName.c_str(), &there) == 0;
    // A device or pipe is written in place, since a rename would replace it with a regular file.
    // partName stays empty, which tells commit and the destructor there is nothing to rename or
    // remove.
    if (exists && !S_ISREG(there.st_mode)) {
        fd = ::open(targetName.c_str(), O_WRONLY | O_CLOEXEC);
        return fd < 0 ? errno : 0;
    }
    // A hidden name beside the target: the same directory, so the rename
    // neither copies nor crosses file systems.
    const auto slash = targetName.rfind('/');
    const std::string dir = slash == std::string::npos ? "" : targetName.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? targetName : targetName.substr(slash + 1);
    std::string pattern = dir + '.' + base + ".part-XXXXXX";
    std::vector<char> path(pattern.begin(), pattern.end());
    path.push_back('\0');
    fd = ::mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0) return errno;
    partName = path.data();
    // mkostemp creates the file for its owner alone, so the target's permission bits are copied; a
    // new file gets 0666 less the umask, for example 0644 under 022.
    mode_t mode = there.st_mode & 07777;
    if (!exists) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd, mode);
    return 0;
}

int WholeFile::write(std::string_view contents) {
    int why = 0;
    // One call may take only part of the contents, and EINTR just tries again.
    while (!contents.empty() && why == 0) {
        const ssize_t n = ::write(fd, contents.data(), contents.size());
        if (n > 0)
            contents.remove_prefix(static_cast<std::size_t>(n));
        else if (n < 0 && errno != EINTR)
            why = errno;
    }
    // A file system that only finds out on closing (NFS, quotas) says so here.
    if (::close(fd) != 0 && why == 0) why = errno;
    fd = -1;
    return why;
}

int WholeFile::commit() {
    // On failure committed stays false, so the destructor removes the part file.
    if (partName.empty() || ::rename(partName.c_str(), targetName.c_str()) == 0) {
        committed = true;
        return 0;
    }
    return errno;
}

WholeFile::WholeFile(WholeFile&& other) noexcept
    : targetName(std::move(other.targetName)), partName(std::move(other.partName)), fd(other.fd),
      committed(other.committed) {
    // Leaves the source's destructor nothing to close or unlink.
    other.fd = -1;
    other.partName.clear();
}

WholeFile::~WholeFile() {
    if (fd >= 0) ::close(fd);
    if (!committed && !partName.empty()) ::unlink(partName.c_str());
}

} // namespace kavelo::cli
