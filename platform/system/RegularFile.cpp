#include "platform/system/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace platform {
namespace {

FileKind KindOfMode(mode_t mode)
{
    if (S_ISREG(mode))
        return FileKind::Regular;
    if (S_ISDIR(mode))
        return FileKind::Folder;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return FileKind::Device;
    if (S_ISFIFO(mode))
        return FileKind::Pipe;
    if (S_ISSOCK(mode))
        return FileKind::Socket;
    return FileKind::Missing;
}

// Opens a regular file for reading, or gives -1. The name is looked at before
// it is opened, since opening a device may do something by itself and opening
// a pipe waits for a writer; what was opened is looked at again, in case the
// name was changed in between (O_NONBLOCK keeps that open from waiting).
int OpenRegular(const char* fileName, off_t* size)
{
    struct stat named {};
    if (fileName == nullptr || stat(fileName, &named) != 0 || !S_ISREG(named.st_mode))
        return -1;
    const int fd = open(fileName, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat opened {};
    if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        close(fd);
        return -1;
    }
    *size = opened.st_size;
    return fd;
}

}  // namespace

FileKind KindOfFile(const char* fileName)
{
    struct stat named {};
    if (fileName == nullptr || stat(fileName, &named) != 0)
        return FileKind::Missing;
    if (!S_ISREG(named.st_mode))
        return KindOfMode(named.st_mode);
    off_t size = 0;
    const int fd = OpenRegular(fileName, &size);
    if (fd < 0)
        return FileKind::Missing;
    close(fd);
    return FileKind::Regular;
}

bool ReadRegularFile(const char* fileName, std::vector<char>* bytes)
{
    bytes->clear();
    off_t size = 0;
    const int fd = OpenRegular(fileName, &size);
    if (fd < 0)
        return false;
    bytes->resize(static_cast<std::size_t>(size));
    std::size_t got = 0;
    bool failed = false;
    while (got < bytes->size()) {
        const ssize_t n = read(fd, bytes->data() + got, bytes->size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            failed = true;
        if (n <= 0)
            break;  // the file was cut short while it was read: what is there is the file
        got += static_cast<std::size_t>(n);
    }
    close(fd);
    bytes->resize(failed ? 0 : got);
    return !failed;
}

}  // namespace platform
