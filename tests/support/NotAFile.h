#pragma once
// Names that lead to something other than a regular file, as a user's folder
// may hold them under a data file's name: a folder, a device (a link to
// /dev/zero, which reads for ever), a pipe with no writer (whose open waits)
// and a socket.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

enum class NotAFile { Folder, Device, Pipe, Socket };

constexpr NotAFile EVERY_NOT_A_FILE[] = {NotAFile::Folder, NotAFile::Device, NotAFile::Pipe, NotAFile::Socket};

inline const char* NameOf(NotAFile kind)
{
    switch (kind) {
    case NotAFile::Folder: return "folder";
    case NotAFile::Device: return "device";
    case NotAFile::Pipe: return "pipe";
    case NotAFile::Socket: return "socket";
    }
    return "";
}

// Makes one at `path`; false when it cannot be made here.
inline bool MakeNotAFile(const std::string& path, NotAFile kind)
{
    std::error_code error;
    switch (kind) {
    case NotAFile::Folder: return std::filesystem::create_directory(path, error);
    case NotAFile::Device: std::filesystem::create_symlink("/dev/zero", path, error); return !error;
    case NotAFile::Pipe: return mkfifo(path.c_str(), 0600) == 0;
    case NotAFile::Socket: {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (path.size() >= sizeof address.sun_path)
            return false;
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        const bool bound = fd >= 0 && bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        if (fd >= 0)
            close(fd);
        return bound;
    }
    }
    return false;
}
