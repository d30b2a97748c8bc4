#pragma once
// A folder of one test's own under the system's temporary folder ($TMPDIR, or
// /tmp), removed with everything in it when the object goes: at the end of the
// test, whether it passed or failed. A process that ends through exit() (a
// fatal error, the child of a death test) skips the destructors of objects on
// the stack, so the folders it made are also removed as it exits. The
// benchmarks use it for their pictures too.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

// Writes a container of chars or bytes to a file; false when it cannot be
// written whole.
template <class Bytes>
bool WriteBytes(const std::string& path, const Bytes& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = bytes.size() == 0 || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

// The whole of a file, byte for byte; empty when it cannot be read.
inline std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class TempFolder {
public:
    // The folder is named prefix-XXXXXX, the Xs made unique.
    explicit TempFolder(const std::string& prefix = "kel")
    {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data()))
            throw std::system_error(errno, std::generic_category(), "cannot make a folder like " + pattern);
        path_ = pattern;
        Open().insert(Key());
    }

    ~TempFolder()
    {
        Open().erase(Key());
        Remove(path_);
    }

    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

    // The full name of a file in the folder.
    std::string File(const std::string& name) const { return (path_ / name).string(); }

    // Writes a file in the folder and gives its full name.
    template <class Bytes>
    std::string Write(const std::string& name, const Bytes& bytes) const
    {
        const std::string path = File(name);
        WriteBytes(path, bytes);
        return path;
    }
    // The same for bytes written out in braces.
    std::string Write(const std::string& name, const std::vector<unsigned char>& bytes) const
    {
        return Write<std::vector<unsigned char>>(name, bytes);
    }

private:
    // A forked death-test child inherits its parent's list, and must leave
    // the parent's folders alone: each folder is known with its maker's pid.
    using Entry = std::pair<pid_t, std::filesystem::path>;

    struct Registry {
        std::set<Entry> folders;
        ~Registry()
        {
            for (const Entry& entry : folders)
                if (entry.first == ::getpid())
                    Remove(entry.second);
        }
    };

    static std::set<Entry>& Open()
    {
        static Registry registry;
        return registry.folders;
    }

    static void Remove(const std::filesystem::path& path)
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }

    Entry Key() const { return {::getpid(), path_}; }

    std::filesystem::path path_;
};
