#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Small BMP files written for the tests, in the test's temporary folder.
namespace bmpfiles {

inline std::string TempPath(const std::string& name)
{
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/kel_" + std::to_string(::getpid()) + "_" + name;
}

inline void Put32(std::vector<unsigned char>& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

// An 8-bit file with the 40-byte header and a full palette; `rows` bottom
// row first, each `width` bytes. Palette entry i is (blue, green, red) =
// palette[i] or i, i, i.
inline std::vector<unsigned char> Bmp8(int width, int height, const std::vector<unsigned char>& rows,
                                       int bitsPerPixel = 8)
{
    std::vector<unsigned char> b(1078, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 10, 1078);
    Put32(b, 14, 40);
    Put32(b, 18, static_cast<std::uint32_t>(width));
    Put32(b, 22, static_cast<std::uint32_t>(height));
    b[26] = 1;
    b[28] = static_cast<unsigned char>(bitsPerPixel);
    for (int i = 0; i < 256; ++i)
        b[54 + 4 * i] = b[55 + 4 * i] = b[56 + 4 * i] = static_cast<unsigned char>(i);
    b.insert(b.end(), rows.begin(), rows.end());
    Put32(b, 2, static_cast<std::uint32_t>(b.size()));
    return b;
}

inline std::string Write(const std::string& name, const std::vector<unsigned char>& bytes)
{
    const std::string path = TempPath(name);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!bytes.empty())
        std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return path;
}

}  // namespace bmpfiles
