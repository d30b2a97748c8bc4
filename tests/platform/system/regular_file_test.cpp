// Data files are read only where their names lead to regular files: whatever
// else a name leads to is a file that cannot be opened, found at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/system/RegularFile.h"
#include "support/NotAFile.h"
#include "support/TempFolder.h"

namespace {

using platform::FileKind;

FileKind KindOf(NotAFile kind)
{
    switch (kind) {
    case NotAFile::Folder: return FileKind::Folder;
    case NotAFile::Device: return FileKind::Device;
    case NotAFile::Pipe: return FileKind::Pipe;
    case NotAFile::Socket: return FileKind::Socket;
    }
    // Reached only for a value outside the cases. Missing then fails the comparison, since the
    // path was just made and exists.
    return FileKind::Missing;
}

TEST(RegularFile, OnlyARegularFileIsRead)
{
    TempFolder folder{"kel-files"};
    for (NotAFile kind : EVERY_NOT_A_FILE) {
        SCOPED_TRACE(NameOf(kind));
        const std::string path = folder.File(std::string(NameOf(kind)) + ".3ds");
        ASSERT_TRUE(MakeNotAFile(path, kind));
        EXPECT_EQ(platform::KindOfFile(path.c_str()), KindOf(kind));
        // Starts non-empty so that the check below proves a failed read empties the buffer.
        std::vector<char> bytes{'x'};
        // Opening a pipe for reading normally blocks until a writer comes, so this must return
        // without waiting for one.
        EXPECT_FALSE(platform::ReadRegularFile(path.c_str(), &bytes));
        EXPECT_TRUE(bytes.empty());
    }

    const std::string gone = folder.File("gone.3ds");
    // The link itself exists but its target was never created: the kind is that of what the name
    // leads to, so both names are Missing.
    std::filesystem::create_symlink(gone, folder.File("dangling.3ds"));
    for (const std::string& path : {gone, folder.File("dangling.3ds")}) {
        EXPECT_EQ(platform::KindOfFile(path.c_str()), FileKind::Missing) << path;
        std::vector<char> bytes;
        EXPECT_FALSE(platform::ReadRegularFile(path.c_str(), &bytes)) << path;
    }
    EXPECT_EQ(platform::KindOfFile(nullptr), FileKind::Missing);
}

TEST(RegularFile, AFileOrALinkToOneIsReadWhole)
{
    TempFolder folder{"kel-files"};
    std::vector<char> content(200000);
    // 7 is odd, so the pattern runs through all 256 byte values, zero and line ends included,
    // before it repeats: a read that stops at or translates one of them would not match.
    for (std::size_t i = 0; i < content.size(); ++i)
        content[i] = char(i * 7);
    const std::string path = folder.Write("model.3ds", content);
    std::filesystem::create_symlink(path, folder.File("link.3ds"));
    const std::string empty = folder.Write("empty.ase", std::string());

    for (const std::string& name : {path, folder.File("link.3ds")}) {
        EXPECT_EQ(platform::KindOfFile(name.c_str()), FileKind::Regular) << name;
        std::vector<char> bytes;
        ASSERT_TRUE(platform::ReadRegularFile(name.c_str(), &bytes)) << name;
        EXPECT_EQ(bytes, content) << name;
    }
    std::vector<char> bytes{'x'};
    EXPECT_EQ(platform::KindOfFile(empty.c_str()), FileKind::Regular);
    // Both an empty file and a failed read leave bytes empty; only the return value tells them
    // apart.
    EXPECT_TRUE(platform::ReadRegularFile(empty.c_str(), &bytes));
    EXPECT_TRUE(bytes.empty());
}

}  // namespace
