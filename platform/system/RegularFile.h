#pragma once
// Data files are read only when their names lead to regular files. A folder,
// a device, a pipe or a socket under a model's or a module's name would
// otherwise stall the read (a pipe without a writer), never end it (a link to
// /dev/zero), or report a size that is no size at all (a folder), so each of
// them counts as a file that cannot be opened.
#include <vector>

namespace platform {

enum class FileKind { Missing, Regular, Folder, Device, Pipe, Socket };

// What the name leads to, links followed. A regular file that cannot be
// opened for reading counts as Missing, as a name that leads nowhere does.
FileKind KindOfFile(const char* fileName);

// The whole of a regular file. False, with `bytes` empty, when the name does
// not lead to a regular file that can be read. No more is read, nor asked of
// memory, than the size the file had when it was opened.
bool ReadRegularFile(const char* fileName, std::vector<char>* bytes);

}  // namespace platform
