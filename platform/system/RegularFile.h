#pragma once
/// @file
/// Data files are read only when their names lead to regular files. A folder,
/// a device, a pipe or a socket under a model's or a module's name would
/// otherwise stall the read (a pipe without a writer), never end it (a link to
/// /dev/zero), or report a size that is no size at all (a folder), so each of
/// them counts as a file that cannot be opened.
#include <vector>

/// The platform layer: what the toolkit and the hardware renderers stand on in
/// place of the desktop, display, 3-D, input and sound interfaces. Only this
/// layer and the hardware renderer back-ends see SDL and OpenGL.
namespace platform {

/// What a file name leads to, as KindOfFile finds it.
enum class FileKind {
    Missing,  ///< nothing, or a regular file that cannot be opened for reading
    Regular,  ///< a regular file that can be read
    Folder,   ///< a directory
    Device,   ///< a character or block device
    Pipe,     ///< a named pipe (FIFO)
    Socket    ///< a Unix domain socket
};

/// What the name leads to, links followed. A regular file that cannot be
/// opened for reading counts as Missing, as a name that leads nowhere does.
FileKind KindOfFile(const char* fileName);

/// The whole of a regular file. False, with `bytes` empty, when the name does
/// not lead to a regular file that can be read. No more is read, nor asked of
/// memory, than the size the file had when it was opened.
bool ReadRegularFile(const char* fileName, std::vector<char>* bytes);

}  // namespace platform
