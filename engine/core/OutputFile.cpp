/*
 * Replaces a file as a whole: the target is checked, the bytes go to a uniquely named file beside
 * it, and a rename puts that in place. A system call that fails after the temporary file exists
 * removes it and throws with the system's error text.
 */
#include "engine/core/OutputFile.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace skipper {

namespace {
[[noreturn]] void failed(const std::string&, int err) { throw std::runtime_error(std::strerror(err)); }
}  // namespace

void OutputFile::checkTarget(const std::string& path) {
    struct stat info {};
    // lstat looks at a symbolic link itself, where stat would report the file behind it.
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) return;
        failed(path, errno);
    }
    const mode_t type = info.st_mode & S_IFMT;
    if (type == S_IFREG) return;
    const char* what = type == S_IFLNK                      ? "a symbolic link"
                       : type == S_IFDIR                    ? "a folder"
                       : type == S_IFIFO                    ? "a FIFO"
                       : type == S_IFCHR || type == S_IFBLK ? "a device"
                       : type == S_IFSOCK                   ? "a socket"
                                                            : "not a regular file";
    throw std::runtime_error(std::string("it is ") + what + "; only a new file or a regular file is written");
}

void OutputFile::write(const std::string& path, std::string_view bytes) {
    checkTarget(path);
    // A fresh name that nobody else can have put there (a link planted at a fixed name would be followed).
    std::string partial = path + ".partial-XXXXXX";
    // mkostemp fills in the X's inside partial, so the later unlink and rename use the real name.
    const int fd = ::mkostemp(partial.data(), O_CLOEXEC);
    if (fd < 0) failed(path, errno);
    auto give_up = [&](int err) {
        ::close(fd);
        ::unlink(partial.c_str());
        // Throws, so give_up does not return; err was passed in before close and unlink could
        // change errno.
        failed(path, err);
    };
    // mkostemp creates the file for its owner alone; this lets others read it.
    if (::fchmod(fd, 0644) != 0) give_up(errno);
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A write that returns 0 sets no errno, so EIO is reported instead.
        if (n <= 0) give_up(n < 0 ? errno : EIO);
        done += size_t(n);
    }
    // Synced before the rename, so the name does not come to stand for data that is not yet on
    // disk.
    if (::fsync(fd) != 0) give_up(errno);
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(partial.c_str());
        failed(path, err);
    }
    if (::rename(partial.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(partial.c_str());
        failed(path, err);
    }
}

}  // namespace skipper
