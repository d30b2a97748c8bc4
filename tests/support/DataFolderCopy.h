#pragma once
// The generated data folder as links in a folder of the test's own, so that a
// test can take one file away or put damaged bytes in its place without
// touching the folder every other test reads.
#include <filesystem>
#include <string>
#include <system_error>

#include "support/TempFolder.h"

class DataFolderCopy : public TempFolder {
public:
    explicit DataFolderCopy(const std::filesystem::path& data) : TempFolder("kel-data")
    {
        for (const auto& entry : std::filesystem::directory_iterator(data))
            std::filesystem::create_symlink(entry.path(), Path() / entry.path().filename());
    }

    void Remove(const std::string& name) const
    {
        std::error_code ignored;
        std::filesystem::remove(Path() / name, ignored);
    }

    // The file becomes a file of its own with these bytes.
    template <class Bytes>
    void Replace(const std::string& name, const Bytes& bytes) const
    {
        Remove(name);
        Write(name, bytes);
    }
};
